#include "dxf/reader/DxfModel.h"

#include <cstdlib>

TColor DxfDisplayColor(int colorNumber) {
    // RGB values of the table, stored 0x00BBGGRR.
    static constexpr TColor kTable[13] = {
        0x000000, // 0 black
        0x0000FF, // 1 red
        0x00FFFF, // 2 yellow
        0x00FF00, // 3 green
        0xFFFF00, // 4 cyan
        0xFF0000, // 5 blue
        0x800080, // 6 purple
        0x000000, // 7 black (white in DXF, drawn on a white page)
        0x008080, // 8 olive
        0xFF00FF, // 9 magenta
        0x808000, // 10 teal
        0x808080, // 11 grey
        0x808080, // 12 grey
    };
    const long n = std::labs(static_cast<long>(colorNumber));
    return kTable[n % 13];
}

const char* DXF_Entity::ClassName() const {
    switch (Kind) {
    case TDxfKind::Point: return "Point_";
    case TDxfKind::Text: return "Text_";
    case TDxfKind::Attrib: return "Attrib_";
    case TDxfKind::Attdef: return "Attdef_";
    case TDxfKind::Insert: return "Insert_";
    case TDxfKind::Line: return "Line_";
    case TDxfKind::Circle: return "Circle_";
    case TDxfKind::Arc: return "Arc_";
    case TDxfKind::Polyline: return "Polyline_";
    case TDxfKind::Face3D: return "Face3D_";
    case TDxfKind::Solid: return "Solid_";
    case TDxfKind::PolygonMesh: return "Polygon_mesh_";
    case TDxfKind::PolyfaceMesh: return "Polyface_mesh_";
    case TDxfKind::Block: return "Block_";
    case TDxfKind::LwPolyline: return "LwPolyline_";
    case TDxfKind::Ellipse: return "Ellipse_";
    case TDxfKind::Spline: return "Spline_";
    case TDxfKind::MText: return "MText_";
    }
    return "DXF_Entity";
}

Entity_List& DXF_Layer::ListOf(const QString& className) {
    for (const auto& list : FLists)
        if (list->ClassName() == className) return *list;
    FLists.push_back(std::make_unique<Entity_List>(className, this));
    return *FLists.back();
}

DXF_Entity* DXF_Layer::Add(std::unique_ptr<DXF_Entity> entity) {
    if (entity->ColorNumber == 0 || entity->ColorNumber == 256) entity->SetColorNumber(FColorNumber);
    Entity_List*& byKind = FByKind[static_cast<std::size_t>(entity->Kind)];
    if (!byKind) byKind = &ListOf(QString::fromLatin1(entity->ClassName()));
    Entity_List& list = *byKind;
    list.Entities().push_back(std::move(entity));
    return list.Entities().back().get();
}

DXF_Layer* DXF_Object::FindLayer(const QString& name) const { return FLayerIndex.value(name, nullptr); }

DXF_Layer& DXF_Object::LayerNamed(const QString& name) {
    if (DXF_Layer* layer = FindLayer(name)) return *layer;
    FLayers.push_back(std::make_unique<DXF_Layer>(name));
    FLayerIndex.insert(name, FLayers.back().get());
    return *FLayers.back();
}

const Block_* DXF_Object::FindBlock(const QString& name) const { return FBlockIndex.value(name, nullptr); }

Block_* DXF_Object::AddBlock(std::unique_ptr<Block_> block) {
    Block_* added = block.get();
    if (!FBlockIndex.contains(added->Name)) FBlockIndex.insert(added->Name, added);
    DXF_Layer& zero = LayerNamed(QStringLiteral("0"));
    Entity_List& list = zero.ListOf(QStringLiteral("Block_"));
    list.Entities().push_back(std::move(block));
    return added;
}

int DXF_Object::EntityCount() const {
    int n = 0;
    for (const auto& layer : FLayers)
        for (const auto& list : layer->Lists())
            if (list->ClassName() != QLatin1String("Block_")) n += static_cast<int>(list->Entities().size());
    return n;
}

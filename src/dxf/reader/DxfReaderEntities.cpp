// The entities of a DXF file: every group of an entity goes into a scratch
// record first, then the entity of the record's kind is built from it.
#include "dxf/reader/DxfReader.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double kDegree = std::numbers::pi / 180.0;
} // namespace

struct DXF_Reader::TScratch {
    QString Text, Name, Prompt;
    std::string Layer;
    TDxfVector P[4];
    bool Has[4] = {false, false, false, false};
    double Elevation = 0, Thickness = 0;
    double Real[4] = {0, 0, 0, 0}; // 40–43
    bool HasReal[4] = {false, false, false, false};
    double Angle[2] = {0, 0};      // 50–51, degrees
    int Color = 256;
    int AttribsFollow = 0;
    int Int[5] = {0, 0, 0, 0, 0}; // 70–74
    TDxfVector Extrusion{0, 0, 1};
    // Later polylines list their vertices as repeated 10/20 groups.
    std::vector<TDxfVertex>* Vertices = nullptr;
    bool TooManyVertices = false;
};

void DXF_Reader::ReadScratch(TScratch& s) {
    for (;;) {
        const int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) return;
        if (code == 0) {
            FReader.PushBack();
            return;
        }
        if (s.Vertices && (code == 10 || code == 20 || code == 42)) {
            if (code == 10) {
                if (static_cast<int>(s.Vertices->size()) >= LwPolyline_::kMaxVertices) {
                    s.TooManyVertices = true;
                    continue;
                }
                s.Vertices->push_back({});
                s.Vertices->back().P.X = FReader.Real();
            } else if (!s.Vertices->empty() && !s.TooManyVertices) {
                (code == 20 ? s.Vertices->back().P.Y : s.Vertices->back().Bulge) = FReader.Real();
            }
            continue;
        }
        switch (code) {
        case 1: s.Text = FReader.Text(); break;
        case 2: s.Name = FReader.Text().trimmed(); break;
        case 3: s.Prompt = FReader.Text(); break;
        case 8: s.Layer.assign(FReader.Trimmed()); break;
        case 10: case 11: case 12: case 13:
            s.P[code - 10].X = FReader.Real();
            s.Has[code - 10] = true;
            break;
        case 20: case 21: case 22: case 23: s.P[code - 20].Y = FReader.Real(); break;
        case 30: case 31: case 32: case 33: s.P[code - 30].Z = FReader.Real(); break;
        case 38: s.Elevation = FReader.Real(); break;
        case 39: s.Thickness = FReader.Real(); break;
        case 40: case 41: case 42: case 43:
            s.Real[code - 40] = FReader.Real();
            s.HasReal[code - 40] = true;
            break;
        case 50: case 51: s.Angle[code - 50] = FReader.Real(); break;
        case 62: s.Color = FReader.Integer(); break;
        case 66: s.AttribsFollow = FReader.Integer(); break;
        case 70: case 71: case 72: case 73: case 74: s.Int[code - 70] = FReader.Integer(); break;
        case 210: s.Extrusion.X = FReader.Real(); break;
        case 220: s.Extrusion.Y = FReader.Real(); break;
        case 230: s.Extrusion.Z = FReader.Real(); break;
        default: break; // handles, subclass markers, owners, extended data, …
        }
    }
}

namespace {

void Common(DXF_Entity& e, const auto& s, bool ocs) {
    e.SetColorNumber(s.Color);
    if (!ocs) return;
    const TDxfVector n = NormalisedExtrusion(s.Extrusion);
    if (n.X != 0 || n.Y != 0 || n.Z != 1) e.Ocs = TDxfMatrix::Ocs(n);
}

template <typename T>
void FillText(T& t, const auto& s) {
    t.P = s.P[0];
    t.HorzJustify = s.Int[2];
    // The alignment point counts only for a text that is not left-aligned on the base line.
    t.Align = (s.Has[1] && (s.Int[2] != 0 || s.Int[3] != 0)) ? s.P[1] : s.P[0];
    t.Height = s.Real[0];
    t.Text = s.Text;
}

} // namespace

std::unique_ptr<DXF_Entity> DXF_Reader::ReadEntity(DXF_Object& object, std::string_view name, std::string& layer,
                                                   bool& skipped) {
    TScratch s;
    if (name == "LWPOLYLINE") {
        auto e = std::make_unique<LwPolyline_>();
        s.Vertices = &e->Vertices;
        ReadScratch(s);
        layer = s.Layer;
        if (s.TooManyVertices)
            throw DXF_read_exception(QStringLiteral("Polyline contained more than %1 vertices").arg(LwPolyline_::kMaxVertices),
                                     FReader.Line());
        Common(*e, s, true);
        e->Closed = (s.Int[0] & 1) != 0;
        for (TDxfVertex& v : e->Vertices) v.P.Z = s.Elevation;
        return e;
    }
    if (name == "SPLINE") return ReadSpline(layer);
    if (name == "MTEXT") return ReadMText(layer);
    const bool listed = name == "POINT" || name == "INSERT" || name == "TEXT" || name == "LINE" ||
                        name == "POLYLINE" || name == "3DFACE" || name == "SOLID" || name == "CIRCLE" ||
                        name == "ARC" || name == "ATTDEF" || name == "ATTRIB" || name == "ELLIPSE";
    if (!listed) {
        SkipEntityGroups();
        // Stray parts of a sequence belong to an entity already counted.
        skipped = !(name == "VERTEX" || name == "SEQEND");
        return nullptr;
    }
    ReadScratch(s);
    layer = s.Layer;
    if (name == "LINE") {
        auto e = std::make_unique<Line_>();
        Common(*e, s, false);
        e->P = s.P[0];
        e->P2 = s.P[1];
        return e;
    }
    if (name == "POINT") {
        auto e = std::make_unique<Point_>();
        Common(*e, s, false);
        e->P = s.P[0];
        return e;
    }
    if (name == "CIRCLE" || name == "ARC") {
        std::unique_ptr<Circle_> e;
        if (name == "ARC") {
            auto arc = std::make_unique<Arc_>();
            arc->Start = s.Angle[0] * kDegree;
            arc->End = s.Angle[1] * kDegree;
            e = std::move(arc);
        } else {
            e = std::make_unique<Circle_>();
        }
        Common(*e, s, true);
        e->P = s.P[0];
        e->Radius = s.Real[0];
        return e;
    }
    if (name == "TEXT") {
        auto e = std::make_unique<Text_>();
        Common(*e, s, true);
        FillText(*e, s);
        return e;
    }
    if (name == "ATTRIB" || name == "ATTDEF") {
        std::unique_ptr<Attrib_> e;
        if (name == "ATTDEF") {
            auto def = std::make_unique<Attdef_>();
            def->Prompt = s.Prompt;
            e = std::move(def);
        } else {
            e = std::make_unique<Attrib_>();
        }
        Common(*e, s, true);
        FillText(*e, s);
        e->Tag = s.Name;
        e->Flags = s.Int[0];
        return e;
    }
    if (name == "3DFACE" || name == "SOLID") {
        std::unique_ptr<Face3D_> e;
        if (name == "SOLID") {
            auto solid = std::make_unique<Solid_>();
            solid->Thickness = s.Thickness;
            e = std::move(solid);
        } else {
            e = std::make_unique<Face3D_>();
        }
        const bool solid = name == "SOLID";
        Common(*e, s, solid);
        // A solid's corners 3 and 4 are listed crosswise: its outline runs 1, 2, 4, 3.
        const int order[4] = {0, 1, solid ? 3 : 2, solid ? 2 : 3};
        const bool triangle = s.P[2].X == s.P[3].X && s.P[2].Y == s.P[3].Y && s.P[2].Z == s.P[3].Z;
        for (int i = 0; i < 4; ++i) {
            if (triangle && order[i] == 3) continue;
            e->Vertices.push_back({s.P[order[i]], 0});
        }
        e->Closed = true;
        return e;
    }
    if (name == "ELLIPSE") {
        auto e = std::make_unique<Ellipse_>();
        Common(*e, s, false);
        e->Centre = s.P[0];
        e->Major = s.P[1];
        e->Normal = NormalisedExtrusion(s.Extrusion);
        e->Ratio = s.HasReal[0] ? s.Real[0] : 1;
        e->Start = s.Real[1];
        e->End = s.HasReal[2] ? s.Real[2] : 2 * std::numbers::pi;
        return e;
    }
    if (name == "POLYLINE") return ReadPolyline(s);
    return ReadInsert(object, s);
}

std::unique_ptr<DXF_Entity> DXF_Reader::ReadPolyline(TScratch& head) {
    const int flags = head.Int[0];
    std::unique_ptr<Polyline_> e;
    Polygon_mesh_* mesh = nullptr;
    Polyface_mesh_* face = nullptr;
    if (flags & 16) {
        auto m = std::make_unique<Polygon_mesh_>();
        m->M = head.Int[1];
        m->N = head.Int[2];
        m->ClosedM = (flags & 1) != 0;
        m->ClosedN = (flags & 32) != 0;
        mesh = m.get();
        e = std::move(m);
    } else if (flags & 64) {
        auto f = std::make_unique<Polyface_mesh_>();
        face = f.get();
        e = std::move(f);
    } else {
        e = std::make_unique<Polyline_>();
        e->Closed = (flags & 1) != 0;
    }
    // 3D polylines and meshes are in world coordinates, 2D polylines in their own.
    Common(*e, head, !(flags & (8 | 16 | 64)));
    bool meshValid = true;
    bool tooMany = false;
    bool tooManyFaces = false;
    for (;;) {
        int code = FReader.Next();
        if (code == TDxfGroupReader::kEnd) break;
        if (code != 0) continue;
        if (FReader.Is("SEQEND")) {
            SkipEntityGroups();
            break;
        }
        if (!FReader.Is("VERTEX")) { // a polyline without its SEQEND
            FReader.PushBack();
            break;
        }
        TScratch v;
        ReadScratch(v);
        const int vflags = v.Int[0];
        const TDxfVector p{v.P[0].X, v.P[0].Y, (flags & (8 | 16 | 64)) ? v.P[0].Z : head.P[0].Z};
        if (face) {
            if ((vflags & 128) && (vflags & 64)) {
                if (static_cast<int>(face->Vertices.size()) >= Polyline_::kMaxVertices) tooMany = true;
                else face->Vertices.push_back({p, 0});
            } else if (vflags & 128) {
                if (static_cast<int>(face->Faces.size()) >= Polyface_mesh_::kMaxFaces) {
                    tooManyFaces = true;
                    continue;
                }
                std::array<int, 4> corners{-1, -1, -1, -1};
                for (int i = 0; i < 4; ++i) {
                    const int n = std::abs(v.Int[1 + i]);
                    if (n == 0) break;
                    corners[static_cast<std::size_t>(i)] = n - 1;
                }
                face->Faces.push_back(corners);
            }
            continue;
        }
        if (mesh && !(vflags & 64)) meshValid = false;
        if (static_cast<int>(e->Vertices.size()) >= Polyline_::kMaxVertices) {
            tooMany = true;
            continue;
        }
        e->Vertices.push_back({p, v.Real[2]});
    }
    if (tooMany)
        throw DXF_read_exception(QStringLiteral("Polyline contained more than %1 vertices").arg(Polyline_::kMaxVertices),
                                 FReader.Line());
    if (tooManyFaces)
        throw DXF_read_exception(
            QStringLiteral("Polyface mesh contained more than %1 faces").arg(Polyface_mesh_::kMaxFaces),
            FReader.Line());
    if (mesh && (!meshValid || static_cast<long long>(mesh->M) * mesh->N != static_cast<long long>(mesh->Vertices.size())))
        return nullptr; // a damaged mesh is dropped
    return e;
}

std::unique_ptr<DXF_Entity> DXF_Reader::ReadInsert(DXF_Object& object, TScratch& head) {
    auto e = std::make_unique<Insert_>();
    Common(*e, head, true);
    e->BlockName = head.Name;
    e->P = head.P[0];
    e->ScaleX = head.Real[1] != 0 ? head.Real[1] : 1;
    e->ScaleY = head.Real[2] != 0 ? head.Real[2] : 1;
    e->ScaleZ = head.Real[3] != 0 ? head.Real[3] : 1;
    e->Rotation = head.Angle[0];
    if (head.AttribsFollow == 1) {
        for (;;) {
            const int code = FReader.Next();
            if (code == TDxfGroupReader::kEnd) break;
            if (code != 0) continue;
            if (FReader.Is("SEQEND")) {
                SkipEntityGroups();
                break;
            }
            if (!FReader.Is("ATTRIB")) {
                FReader.PushBack();
                break;
            }
            if (static_cast<int>(e->Attribs.size()) >= Insert_::kMaxAttribs) {
                const long line = FReader.Line();
                SkipSequence();
                throw DXF_read_exception(QStringLiteral("This version only handles %1 ATTRIBs").arg(Insert_::kMaxAttribs),
                                         line);
            }
            TScratch a;
            ReadScratch(a);
            auto attrib = std::make_unique<Attrib_>();
            Common(*attrib, a, true);
            FillText(*attrib, a);
            attrib->Tag = a.Name;
            attrib->Flags = a.Int[0];
            if (attrib->ColorNumber == 0 || attrib->ColorNumber == 256) {
                DXF_Layer& layer = object.LayerNamed(a.Layer.empty() ? QStringLiteral("0") : DxfDecodeText(a.Layer));
                attrib->SetColorNumber(layer.ColorNumber());
            }
            e->Attribs.push_back(std::move(attrib));
        }
    }
    e->Block = object.FindBlock(e->BlockName);
    if (!e->Block && FInBlocks) {
        FPending.push_back(e.get());
        return e;
    }
    if (!e->Block)
        throw DXF_read_exception(QStringLiteral("Cannot reference an undefined BLOCK\n\n(File may not have been saved with BLOCKs)\n"),
                                 FReader.Line());
    return e;
}

#pragma once
// The DXF file in memory: layers holding one entity list per entity class,
// the block definitions (on layer "0" in the list "Block_"), the extents.
// Entities keep their own coordinates; an entity with an extrusion direction
// other than (0, 0, 1) carries the matrix of its object coordinate system.

#include "dxf/reader/DxfMatrix.h"
#include "platform/Canvas.h"

#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DXF_Layer;
struct Block_;

enum class TDxfKind : std::uint8_t {
    Point, Text, Attrib, Attdef, Insert, Line, Circle, Arc, Polyline, Face3D, Solid, PolygonMesh, PolyfaceMesh,
    Block, LwPolyline, Ellipse, Spline, MText
};

// The display colour of a DXF colour number (n mod 13 of a fixed table).
TColor DxfDisplayColor(int colorNumber);

struct DXF_Entity {
    explicit DXF_Entity(TDxfKind kind) : Kind(kind) {}
    virtual ~DXF_Entity() = default;
    DXF_Entity(const DXF_Entity&) = delete;
    DXF_Entity& operator=(const DXF_Entity&) = delete;

    const char* ClassName() const;
    void SetColorNumber(int number) {
        ColorNumber = number;
        Color = DxfDisplayColor(number);
    }

    TDxfKind Kind;
    int ColorNumber = 256;
    TColor Color = 0;
    std::optional<TDxfMatrix> Ocs;
};

struct Point_ : DXF_Entity {
    explicit Point_(TDxfKind kind = TDxfKind::Point) : DXF_Entity(kind) {}
    TDxfVector P;
};

struct Text_ : Point_ {
    explicit Text_(TDxfKind kind = TDxfKind::Text) : Point_(kind) {}
    TDxfVector Align;
    double Height = 0;
    int HorzJustify = 0;
    QString Text;
};

struct Attrib_ : Text_ {
    explicit Attrib_(TDxfKind kind = TDxfKind::Attrib) : Text_(kind) {}
    QString Tag;
    int Flags = 0;
    bool Invisible() const { return (Flags & 1) != 0; }
};

struct Attdef_ : Attrib_ {
    Attdef_() : Attrib_(TDxfKind::Attdef) {}
    QString Prompt;
};

struct Insert_ : Point_ {
    static constexpr int kMaxAttribs = 16;
    Insert_() : Point_(TDxfKind::Insert) {}
    QString BlockName;
    double ScaleX = 1, ScaleY = 1, ScaleZ = 1;
    double Rotation = 0; // degrees
    std::vector<std::unique_ptr<Attrib_>> Attribs;
    const Block_* Block = nullptr;
};

struct Line_ : Point_ {
    Line_() : Point_(TDxfKind::Line) {}
    TDxfVector P2;
};

struct Circle_ : Point_ {
    explicit Circle_(TDxfKind kind = TDxfKind::Circle) : Point_(kind) {}
    double Radius = 0;
};

struct Arc_ : Circle_ {
    Arc_() : Circle_(TDxfKind::Arc) {}
    double Start = 0, End = 0; // radians
};

// A node of a polyline; Bulge is the tangent of a quarter of the arc's angle
// to the next node (0: straight).
struct TDxfVertex {
    TDxfVector P;
    double Bulge = 0;
};

struct Polyline_ : DXF_Entity {
    static constexpr int kMaxVertices = 8192;
    explicit Polyline_(TDxfKind kind = TDxfKind::Polyline) : DXF_Entity(kind) {}
    std::vector<TDxfVertex> Vertices;
    bool Closed = false;
};

struct Face3D_ : Polyline_ {
    explicit Face3D_(TDxfKind kind = TDxfKind::Face3D) : Polyline_(kind) {}
};

struct Solid_ : Face3D_ {
    Solid_() : Face3D_(TDxfKind::Solid) {}
    double Thickness = 0;
};

struct Polygon_mesh_ : Polyline_ {
    Polygon_mesh_() : Polyline_(TDxfKind::PolygonMesh) {}
    int M = 0, N = 0;
    bool ClosedM = false, ClosedN = false;
};

struct Polyface_mesh_ : Polyline_ {
    static constexpr int kMaxFaces = 4096;
    Polyface_mesh_() : Polyline_(TDxfKind::PolyfaceMesh) {}
    // 0-based vertex indexes; −1 marks an unused corner.
    std::vector<std::array<int, 4>> Faces;
};

// A polyline of later releases: its bulges become arc segments. Its
// vertices stand in the one record, so it may hold more of them than the
// vertex sequence of a POLYLINE: our own export writes what the drawing
// draws, such as plots of many thousand points.
struct LwPolyline_ : Polyline_ {
    static constexpr int kMaxVertices = 1 << 18;
    LwPolyline_() : Polyline_(TDxfKind::LwPolyline) {}
};

// An ellipse or elliptical arc of later releases, in world coordinates.
struct Ellipse_ : DXF_Entity {
    Ellipse_() : DXF_Entity(TDxfKind::Ellipse) {}
    TDxfVector Centre;
    TDxfVector Major; // end of the major axis, relative to the centre
    TDxfVector Normal{0, 0, 1};
    double Ratio = 1;
    double Start = 0, End = 0; // parameters in radians
};

// A B-spline curve of later releases, in world coordinates: the degree, the
// knots, the control points with their weights (none: all 1) and, for a
// curve given only by the points it passes, the fit points.
struct Spline_ : DXF_Entity {
    // As many as a polyline of later releases may have (Bézier paths of many pieces).
    static constexpr int kMaxControlPoints = LwPolyline_::kMaxVertices;
    Spline_() : DXF_Entity(TDxfKind::Spline) {}
    int Degree = 3;
    int Flags = 0; // 1 closed, 2 periodic, 4 rational, 8 planar
    bool Closed() const { return (Flags & 1) != 0; }
    std::vector<double> Knots;
    std::vector<TDxfVector> Controls;
    std::vector<double> Weights;
    std::vector<TDxfVector> Fits;
};

// A paragraph text of later releases: the text as it stands in the file, its
// inline formatting codes included (bytes of groups 3 and 1, in order).
struct MText_ : DXF_Entity {
    static constexpr std::size_t kMaxTextBytes = 256 * 1024;
    MText_() : DXF_Entity(TDxfKind::MText) {}
    TDxfVector P;             // insertion point (world)
    TDxfVector Direction;     // text direction (world), when given
    bool HasDirection = false;
    double Height = 0;
    double RotationDeg = 0;   // used without a direction
    double LineSpacing = 1;   // factor of the usual spacing
    int Attachment = 1;       // 1…9: top/middle/bottom × left/centre/right
    TDxfVector Normal{0, 0, 1};
    std::string Raw;
};

class Entity_List {
public:
    Entity_List(const QString& className, DXF_Layer* layer) : FClassName(className), FLayer(layer) {}
    const QString& ClassName() const { return FClassName; }
    DXF_Layer* Layer() const { return FLayer; }
    std::vector<std::unique_ptr<DXF_Entity>>& Entities() { return FEntities; }
    const std::vector<std::unique_ptr<DXF_Entity>>& Entities() const { return FEntities; }

private:
    QString FClassName;
    DXF_Layer* FLayer;
    std::vector<std::unique_ptr<DXF_Entity>> FEntities;
};

class DXF_Layer {
public:
    explicit DXF_Layer(const QString& name) : FName(name) {}
    const QString& Name() const { return FName; }
    int ColorNumber() const { return FColorNumber; }
    void SetColorNumber(int number) { FColorNumber = number; }
    // Files the entity in the list of its class; BYBLOCK and BYLAYER take the layer's colour.
    DXF_Entity* Add(std::unique_ptr<DXF_Entity> entity);
    // The list of a class, made on first use.
    Entity_List& ListOf(const QString& className);
    const std::vector<std::unique_ptr<Entity_List>>& Lists() const { return FLists; }

private:
    QString FName;
    int FColorNumber = 7;
    std::vector<std::unique_ptr<Entity_List>> FLists;
    // The list of each entity kind once it exists.
    std::array<Entity_List*, 18> FByKind{};
};

struct Block_ : DXF_Entity {
    Block_() : DXF_Entity(TDxfKind::Block) {}
    QString Name;
    TDxfVector Base;
    // The block's entities in file order, each with the layer it names.
    struct TMember {
        DXF_Layer* Layer;
        std::unique_ptr<DXF_Entity> Entity;
    };
    std::vector<TMember> Entities;
    // Entities of the block that the import cannot show.
    int Skipped = 0;
};

class DXF_Object {
public:
    QString FileName;
    bool HasExtents = false;
    TDxfVector ExtMin, ExtMax;
    // Entities of the file that the import cannot show.
    int Skipped = 0;

    const std::vector<std::unique_ptr<DXF_Layer>>& Layers() const { return FLayers; }
    DXF_Layer* FindLayer(const QString& name) const;
    DXF_Layer& LayerNamed(const QString& name);
    // A block filed so far, or none.
    const Block_* FindBlock(const QString& name) const;
    Block_* AddBlock(std::unique_ptr<Block_> block);
    int EntityCount() const;

private:
    std::vector<std::unique_ptr<DXF_Layer>> FLayers;
    QHash<QString, DXF_Layer*> FLayerIndex;
    QHash<QString, Block_*> FBlockIndex;
};

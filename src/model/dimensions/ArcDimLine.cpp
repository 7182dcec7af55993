/*
 * Implements the arc angle dimension: a class record whose rubber band is a bare arc at the click,
 * and whose commit turns a finished TArc rubber band into a persistent dimension whose guides
 * reach the centre. Draw prepares the arc, fills a TArcDimensionDrawing and lets the engine draw
 * it; for persistent figures the engine hands back the hit region, which HitTest and GetBounds add
 * to the arc's own. Label, font, pop-up and drag edits mostly end in FreeRegion and FChanged, so
 * the next Draw builds the region again. The record adds the text fields, the guide length, the
 * text flags and two setting bytes to the arc's record.
 */
#include "model/dimensions/ArcDimLine.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureConstants.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RoundAttributes.h"
#include "model/geometry/Geometry.h"

#include <algorithm>
#include <cmath>

using namespace FigureValues;

namespace {
// Font height, bold, italic, auto text.
constexpr TDimensionTextTags kAngleTextTags{230, 100, 101, 102};
// Record tags of the three settings; SaveToStream writes them and SetProperty matches them, so a
// changed tag leaves older records' values to TArc::SetProperty.
constexpr std::uint8_t kTagGuideLength = 231;
constexpr std::uint8_t kTagDrawGuides = 103;
constexpr std::uint8_t kTagArcPosition = 104;

// Pop-up items relative to FPopupTag.
namespace Item {
// Offsets added to FPopupTag; kPopupItemCount (5) must cover offsets 0 … 4 so the next figure's
// tags start after them.
constexpr int DrawGuides = 0;
constexpr int InnerArc = 1;
constexpr int OuterArc = 2;
constexpr int Invert = 3;
constexpr int AutoText = 4;
} // namespace Item

// Booleans are stored as one byte; SetProperty reads only 1 back as true.
std::uint8_t Flag(bool value) { return value ? 1 : 0; }
} // namespace

// --- class ---

const TFigureClass& TArcDimLine::StaticClass() {
    // A function-local static: the class record is built once, on the first call.
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TArcDimLine>(QStringLiteral("TArcDimLine"), static_cast<int>(TShapeKind::Custom));
        // The rubber band is a non-persistent figure with zero radius and angles at the click,
        // drawn green and one pixel wide.
        c.CreateRubber = [](const TFigureClass&, double x, double y) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TArcDimLine> rubber =
                As<TArcDimLine>(NewFigure(TArcDimLine::StaticClass(), nullptr, nullptr, false));
            rubber->SetArc(DoublePoint(x, y), 0, 0, 0);
            rubber->FPenColor = kRubberGreen;
            rubber->FPenWidth = 1;
            return rubber;
        };
        c.Commit = &TArcDimLine::CommitArcDimension;
        return c;
    }();
    return cls;
}

const TFigureClass& TArcDimLine::Class() const { return StaticClass(); }

std::unique_ptr<TFigure> TArcDimLine::CommitArcDimension(TFigureDocument* document, TLayer* layer,
                                                         TFigure* rubber) {
    // Only an arc rubber band gives an angle dimension; any other figure commits nothing.
    const auto* source = dynamic_cast<const TArc*>(rubber);
    if (!source) return nullptr;
    const TFigureDefaults defaults = DefaultsOf(document);
    std::unique_ptr<TArcDimLine> dimension = As<TArcDimLine>(NewFigure(StaticClass(), layer, document, true));
    dimension->SetArc(source->Centre(), source->Radius(), source->StartAngle(), source->EndAngle());
    // The committed points also become the original points.
    dimension->FOrgPoints = dimension->FPoints;
    // With the guide length equal to the radius, the guides' inner end r − FGuideLength lies at
    // the centre.
    dimension->FGuideLength = dimension->FRadius;
    dimension->FPenColor = defaults.PenColor;
    return dimension;
}

void TArcDimLine::Initialize() {
    TArc::Initialize();
    ResetText(QStringLiteral("°"));
    FDrawGuides = true;
    FGuideLength = 10.0;
    FArcPosition = 0;
    FPenColor = 0;
    FPenWidth = 1;
    FPenStyle = static_cast<int>(TPenStyle::psSolid);
}

QString TArcDimLine::GetTypeName() const { return QStringLiteral("ArcDimLine"); }

void TArcDimLine::CreateDimensions() { ClearDimensions(); }

// --- text and editing ---

QString TArcDimLine::DimensionText() const {
    // FormatDimensionAngle turns the start and end angles into the sweep; ShownText chooses
    // between that and the label according to persistence.
    return ShownText(FPersistent, [this] { return FormatDimensionAngle(FStartAngle, FEndAngle); });
}

bool TArcDimLine::EditLabel() {
    // A cancelled dialog leaves the figure and its region untouched.
    if (!AskLabel()) return false;
    FChanged = true;
    // The region is dropped so the next Draw covers the new text.
    FreeRegion();
    return true;
}

void TArcDimLine::Edit() { EditLabel(); }

void TArcDimLine::SetFontAttribute(int kind, const QString& text, bool flag, int, double size) {
    if (!ApplyFont(kind, text, flag, size)) return;
    FChanged = true;
    FreeRegion();
}

// --- drawing and hit test ---

void TArcDimLine::Draw(TFigureEngine& engine, bool grayed) {
    PrepareArc();
    // Points 2 and 3 are the ends of the dimension arc drawn now.
    SyncArcPoints();
    TArcDimensionDrawing d;
    d.Centre = Centre();
    d.Radius = std::abs(FRadius);
    d.StartAngle = FStartAngle;
    d.EndAngle = FEndAngle;
    // Hidden guides are drawn as guides of length 0.
    d.GuideLength = FDrawGuides ? FGuideLength : 0;
    d.ArcPosition = FArcPosition;
    PutText(d, DimensionText(), grayed);
    d.PenColor = RoundPenColor(*this, grayed);
    d.Persistent = FPersistent;
    // A rubber band or ghost draws without a region.
    if (!FPersistent) {
        engine.DrawArcDimension(d, nullptr);
        return;
    }
    // The region must cover the text drawn now; a different text makes the engine build it anew.
    if (TextChangedTo(d.Text)) FRegion.reset();
    const bool hadRegion = FRegion != nullptr;
    engine.DrawArcDimension(d, &FRegion);
    // A newly built region changes the bounds, which NoteChange reports.
    if (!hadRegion && FRegion) NoteChange();
}

// A point hits on the arc itself or anywhere in the region of text and guides.
bool TArcDimLine::HitTest(double x, double y) { return TArc::HitTest(x, y) || HitRegion(x, y); }

void TArcDimLine::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    TArc::GetBounds(maxX, maxY, minX, minY);
    // The text and the guides reach beyond the arc.
    double rMaxX = 0, rMaxY = 0, rMinX = 0, rMinY = 0;
    // Without a region (never drawn persistently, or freed) the bounds are the arc's alone.
    if (!GetRegionBounds(rMaxX, rMaxY, rMinX, rMinY)) return;
    maxX = std::max(maxX, rMaxX);
    maxY = std::max(maxY, rMaxY);
    minX = std::min(minX, rMinX);
    minY = std::min(minY, rMinY);
}

// --- handles ---

void TArcDimLine::AddHandles() {
    TArc::AddHandles();
    const double r = std::abs(FRadius);
    // No guide handle when guides are hidden or the radius is 0.
    if (!FDrawGuides || r == 0) return;
    // The handle sits at the guides' inner end on the middle angle: radius 50 and guide length 10
    // put it 40 from the centre.
    const double inner = r - FGuideLength;
    const TDoublePoint p = EllipsePoint(Centre(), inner, inner, 0, MiddleArcAngle());
    AddSizedHandle(kArcHandleKind, kGuideHandleIndex, p, 2, kHandleRed, HandleShape::RotateArrow);
}

void TArcDimLine::DragDimensionHandle(TArcDimLine& target, const TModPoint& handle, double x, double y) {
    // The guide handle sets the length from the pointer's distance to the centre: radius 50 and a
    // pointer 30 from the centre give a length of 20.
    if (handle.Kind == kArcHandleKind && handle.Index == kGuideHandleIndex) {
        const TDoublePoint c = target.Centre();
        target.FGuideLength = std::abs(target.FRadius) - std::hypot(x - c.X, y - c.Y);
        target.FreeRegion();
        return;
    }
    // Every other handle is one of the arc's and is moved as such.
    DragHandle(target, handle, x, y);
}

std::unique_ptr<TFigure> TArcDimLine::CreateGhost() const {
    // The ghost copies geometry, guide settings and rotation centre but not the text, and draws
    // green as a non-persistent figure.
    std::unique_ptr<TArcDimLine> ghost = As<TArcDimLine>(NewFigure(StaticClass(), nullptr, nullptr, false));
    ghost->SetArc(Centre(), FRadius, FStartAngle, FEndAngle);
    ghost->FDrawGuides = FDrawGuides;
    ghost->FGuideLength = FGuideLength;
    ghost->FArcPosition = FArcPosition;
    ghost->FRotCentre = FRotCentre;
    ghost->FPenColor = kRubberGreen;
    ghost->FPenWidth = 1;
    return ghost;
}

void TArcDimLine::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    // A ghost that is no arc dimension is dragged the plain arc's way.
    auto* target = dynamic_cast<TArcDimLine*>(ghost);
    if (!target) {
        TArc::GhostDrag(handle, x, y, ghost);
        return;
    }
    // Without a handle, or when the ghost is this figure itself, nothing moves.
    if (!handle || ghost == this) return;
    DragDimensionHandle(*target, *handle, x, y);
}

void TArcDimLine::ApplyDrag(TModPoint* handle, int, double x, double y, TFigure*) {
    if (!handle) return;
    // The final drag is applied to the figure itself, after the same preparation Draw does.
    PrepareArc();
    DragDimensionHandle(*this, *handle, x, y);
    FreeRegion();
    FChanged = true;
}

std::unique_ptr<TFigure> TArcDimLine::Clone() const {
    // TArc::Clone copies the arc; the text part and the guide settings are added, and the copy's
    // region is freed so it builds its own.
    std::unique_ptr<TArcDimLine> copy = As<TArcDimLine>(TArc::Clone());
    CopyTextTo(*copy);
    copy->FDrawGuides = FDrawGuides;
    copy->FGuideLength = FGuideLength;
    copy->FArcPosition = FArcPosition;
    copy->FreeRegion();
    return copy;
}

// --- pop-up items ---

void TArcDimLine::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    // The first tag is kept so PopupItemClicked can turn a clicked tag back into an offset.
    FPopupTag = nextTag;
    const int t = nextTag;
    menu.AddItem(QStringLiteral("Hilfslinie zeichnen"), t + Item::DrawGuides, FDrawGuides);
    menu.BeginSubMenu(QStringLiteral("Dim Position"));
    // The two positions act as a choice: FArcPosition 0 checks the inner item, 1 the outer.
    menu.AddItem(QStringLiteral("innen bogen"), t + Item::InnerArc, FArcPosition == 0);
    menu.AddItem(QStringLiteral("Aussenbogen"), t + Item::OuterArc, FArcPosition == 1);
    menu.EndSubMenu();
    menu.AddItem(QStringLiteral("Bogen invertieren"), t + Item::Invert);
    menu.AddItem(QStringLiteral("AutoText"), t + Item::AutoText, FAutoText);
    nextTag += kPopupItemCount;
}

void TArcDimLine::PopupItemClicked(int tag) {
    // Tags outside this figure's five items return without marking a change.
    switch (tag - FPopupTag) {
    case Item::DrawGuides: FDrawGuides = !FDrawGuides; break;
    case Item::InnerArc: FArcPosition = 0; break;
    case Item::OuterArc: FArcPosition = 1; break;
    case Item::Invert: InvertArc(); break;
    case Item::AutoText: FAutoText = !FAutoText; break;
    default: return;
    }
    FreeRegion();
    FChanged = true;
}

// --- record ---

void TArcDimLine::SaveToStream(TStream& stream) const {
    // The arc's record first, then text fields, guide length, text flags, and the two setting
    // bytes.
    TArc::SaveToStream(stream);
    SaveTextFields(stream, kAngleTextTags);
    WriteTaggedDouble(kTagGuideLength, stream, FGuideLength);
    SaveTextFlags(stream, kAngleTextTags);
    WriteTaggedByte(kTagDrawGuides, stream, Flag(FDrawGuides));
    WriteTaggedByte(kTagArcPosition, stream, FArcPosition);
}

void TArcDimLine::SetProperty(const TTaggedItem& item) {
    // Text properties are tried first, through the angle dimension's own tags.
    if (ReadTextProperty(item, kAngleTextTags)) return;
    switch (item.Kind) {
    case TTagPayload::Double:
        if (item.Tag == kTagGuideLength) {
            FGuideLength = item.AsDouble();
            return;
        }
        break;
    case TTagPayload::Byte:
        switch (item.Tag) {
        case kTagDrawGuides: FDrawGuides = item.AsByte() == 1; return;
        case kTagArcPosition: FArcPosition = item.AsByte(); return;
        default: break;
        }
        break;
    default:
        break;
    }
    // Items not matched here, such as the arc's geometry, go to the arc.
    TArc::SetProperty(item);
}

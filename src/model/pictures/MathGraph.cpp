// The function plot: class, creation, formula, origin, zoom, handles, pop-up
// items and the stored record. Drawing is in MathGraphDraw.cpp.
#include "model/pictures/MathGraph.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureCast.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Geometry.h"
#include "platform/UiServices.h"

#include <cmath>

namespace {

// The plot's own items after the rectangle's.
constexpr std::uint8_t kTagBrushStyle = 90;
// Byte tags 90 … 94 and Int32 tag 20 also occur among the rectangle's items; IsSharedTag and
// ReadExtra sort these out.
constexpr std::uint8_t kTagAxisStyle = 91;
constexpr std::uint8_t kTagFrameStyle = 92;
constexpr std::uint8_t kTagScaleMarks = 93;
constexpr std::uint8_t kTagBrushColor = 20;
constexpr std::uint8_t kTagAxisColor = 21;
constexpr std::uint8_t kTagFrameColor = 22;
constexpr std::uint8_t kTagAxisWidth = 23;
constexpr std::uint8_t kTagFrameWidth = 24;
// Stores the unit times ten as an integer: 125 reads back as 12.5.
constexpr std::uint8_t kTagUnitTenths = 25; // older records
constexpr std::uint8_t kTagLabelColor = 26;
constexpr std::uint8_t kTagLabelStep = 27;
constexpr std::uint8_t kTagUnit = 220;
constexpr std::uint8_t kTagExpression = 180;
// The rectangle's last item.
constexpr std::uint8_t kTagRectangleEnd = 94;

// Each zoom step adds or takes 30 from FUnit; zooming out never goes below 10, so 35 becomes 10
// and not 5.
constexpr double kZoomStep = 30.0;
constexpr double kSmallestZoomedUnit = 10.0;

const QString kEditCaption = QStringLiteral("Math  Graph Source");
const QString kEditPrompt = QStringLiteral("Zeichenfunktion ausführen.Benutzen Sie x als Variable");

// Tags the rectangle's items and the plot's items both use.
bool IsSharedTag(const TTaggedItem& item) {
    // Tag 94, the rectangle's end mark, counts as shared too.
    if (item.Kind == TTagPayload::Byte) return item.Tag >= kTagBrushStyle && item.Tag <= kTagRectangleEnd;
    return item.Kind == TTagPayload::Int32 && item.Tag == kTagBrushColor;
}

// The frame, axes and numbers of a new plot take the pen.
void TakePen(TMathGraph& plot) {
    // Called only when a plot is created (by Commit and by Create); a loaded plot takes these
    // values from its record.
    plot.FFrameColor = plot.FPenColor;
    plot.FFrameStyle = plot.FPenStyle;
    plot.FFrameWidth = plot.FPenWidth;
    plot.FAxisColor = plot.FPenColor;
    plot.FAxisStyle = plot.FPenStyle;
    plot.FAxisWidth = plot.FPenWidth;
    plot.FLabelColor = plot.FPenColor;
}

} // namespace

// --- class ---

const TFigureClass& TMathGraph::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TMathGraph>(QStringLiteral("TMathGraph"), static_cast<int>(TShapeKind::Quad));
        // The plot is dragged out with the rectangle's rubber and committed as a rectangle, then
        // given the pen and a centred origin.
        c.CreateRubber = &TRectangle::CreateRectangleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TMathGraph> plot =
                FigureValues::As<TMathGraph>(CommitRectangle(TMathGraph::StaticClass(), document, layer, rubber));
            // A commit that yields no plot gives null.
            if (!plot) return nullptr;
            TakePen(*plot);
            plot->CentreOrigin();
            return plot;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TMathGraph::Class() const {
    return StaticClass();
}

std::unique_ptr<TMathGraph> TMathGraph::Create(int penWidth, TColor penColor, int penStyle, TColor brushColor,
                                               int brushStyle, TFigureDocument* document, bool persistent,
                                               TLayer* layer, double x1, double y1, double x2, double y2) {
    std::unique_ptr<TMathGraph> plot =
        FigureValues::As<TMathGraph>(NewFigure(StaticClass(), layer, document, persistent));
    plot->FPenWidth = penWidth;
    plot->FPenColor = penColor;
    plot->FPenStyle = penStyle;
    plot->FBrushColor = brushColor;
    plot->FBrushStyle = brushStyle;
    // P1 (x1, y1), P2 (x2, y1), P3 (x2, y2), P4 (x1, y2); the corners come before CentreOrigin,
    // which takes the midpoint of P1 and P3.
    plot->SetCorners({DoublePoint(x1, y1), DoublePoint(x2, y1), DoublePoint(x2, y2), DoublePoint(x1, y2)});
    TakePen(*plot);
    plot->CentreOrigin();
    return plot;
}

void TMathGraph::Initialize() {
    TRectangle::Initialize();
    // The fifth point is the plot's origin.
    FPointCount = 5;
    CompileExpression();
}

QString TMathGraph::GetTypeName() const {
    return QStringLiteral("MathGraph");
}

// --- formula ---

void TMathGraph::CompileExpression() {
    // Latin-1 keeps one byte per character, so the parser's messages quote
    // the formula as typed; other characters do not parse anyway.
    try {
        // The formula is kept even when it fails to parse; the parser's message goes into
        // FParserMessage, which is empty after a successful parse.
        FParser.SetExpression(FExpression.toLatin1().toStdString());
        FParserMessage.clear();
    } catch (const EMathParserError& error) {
        FParserMessage = QString::fromLatin1(error.what());
    }
}

QString TMathGraph::SetExpression(const QString& expression) {
    FExpression = expression;
    CompileExpression();
    FChanged = true;
    NoteChange();
    // The message returned lets Edit show why the formula was refused.
    return FParserMessage;
}

bool TMathGraph::Evaluate(double x, double& y) {
    // Nothing is plotted when the formula failed to parse or has no operations.
    if (!ExpressionCompiles() || FParser.Operations().empty()) return false;
    FParser.X = x;
    return FParser.Evaluate(y);
}

void TMathGraph::Edit() {
    QString value = FExpression;
    // Cancelling the input leaves the formula as it was.
    if (!UiServices().InputText(kEditCaption, kEditPrompt, value)) return;
    const QString error = SetExpression(value);
    if (!error.isEmpty()) {
        QString shown = error;
        // Line breaks in the parser's message are changed to '\n' for the message box.
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        UiServices().MessageBox(shown, kEditCaption, TMessageKind::Error);
    }
}

// --- origin and zoom ---

void TMathGraph::CentreOrigin() {
    // Midpoint of the opposite corners P1 and P3.
    const TDoublePoint centre = MidPoint(GetPoint(1), GetPoint(3));
    FPointCount = std::max(FPointCount, 5);
    SetPoint(5, centre);
    SetOrgPoint(5, centre);
    // While set, box drags carry the origin along to the new centre (see ApplyDrag).
    FOriginCentred = true;
    RefreshHandles();
    NoteChange();
}

void TMathGraph::ZoomIn() {
    // Zooming in has no upper limit.
    FUnit += kZoomStep;
    NoteChange();
}

void TMathGraph::ZoomOut() {
    FUnit -= kZoomStep;
    if (FUnit < kSmallestZoomedUnit) FUnit = kSmallestZoomedUnit;
    NoteChange();
}

// --- handles ---

void TMathGraph::AddHandles() {
    TRectangle::AddHandles();
    const TDoublePoint origin = GetPoint(5);
    // The size is set only when NewHandle returns a handle.
    if (TModPoint* handle = NewHandle(kOriginHandleKind, kOriginHandleIndex, origin.X, origin.Y,
                                      kOriginHandleColor, HandleShape::RotateArrow))
        handle->Size = kOriginHandleSize;
}

void TMathGraph::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    // The origin handle moves only the origin: the box stays as it is.
    if (handle && handle->Index == kOriginHandleIndex) return;
    TRectangle::GhostDrag(handle, x, y, ghost);
}

void TMathGraph::ApplyDrag(TModPoint* handle, int flags, double x, double y, TFigure* ghost) {
    if (!handle) return;
    // Dragging the origin sets both the point and its original and unpins it from the centre.
    if (handle->Index == kOriginHandleIndex) {
        SetPoint(5, DoublePoint(x, y));
        SetOrgPoint(5, DoublePoint(x, y));
        FOriginCentred = false;
        FreeRegion();
        FChanged = true;
        return;
    }
    TRectangle::ApplyDrag(handle, flags, x, y, ghost);
    // A centred origin follows the box to its new centre; a placed origin keeps its world
    // position.
    if (FOriginCentred) {
        const TDoublePoint centre = MidPoint(GetPoint(1), GetPoint(3));
        SetPoint(5, centre);
        SetOrgPoint(5, centre);
    }
}

// --- copies ---

std::unique_ptr<TFigure> TMathGraph::Clone() const {
    // The stored record carries everything but the two switches it does not store.
    std::unique_ptr<TMathGraph> copy = FigureValues::As<TMathGraph>(TFigure::Clone());
    copy->FOriginCentred = FOriginCentred;
    copy->FPiAxis = FPiAxis;
    return copy;
}

// Plots give no offset figure.
std::unique_ptr<TFigure> TMathGraph::CreateOffsetFigure(double) {
    return nullptr;
}

// --- pop-up items ---

void TMathGraph::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    // The first tag is remembered so that PopupItemClicked can find the three items; nextTag moves
    // on by kPopupItemCount.
    FPopupTag = nextTag;
    menu.AddItem(QStringLiteral("Orginal zentrieren"), nextTag + 0);
    menu.AddItem(QStringLiteral("Zoom In"), nextTag + 1);
    menu.AddItem(QStringLiteral("Zoom Out"), nextTag + 2);
    nextTag += kPopupItemCount;
}

void TMathGraph::PopupItemClicked(int tag) {
    // Tags outside the plot's items are ignored and leave FChanged as it was.
    switch (tag - FPopupTag) {
    case 0: CentreOrigin(); break;
    case 1: ZoomIn(); break;
    case 2: ZoomOut(); break;
    default: return;
    }
    FChanged = true;
}

// --- stored record ---

void TMathGraph::SaveToStream(TStream& stream) const {
    TRectangle::SaveToStream(stream);
    // This second tag 90, written after the rectangle's items, is how ReadExtra tells where the
    // plot's own items begin. A brush style of −1 is written as 0xFF and read back as −1.
    WriteTaggedByte(kTagBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedByte(kTagAxisStyle, stream, static_cast<std::uint8_t>(FAxisStyle));
    WriteTaggedByte(kTagFrameStyle, stream, static_cast<std::uint8_t>(FFrameStyle));
    WriteTaggedByte(kTagScaleMarks, stream, FScaleMarks);
    WriteTaggedInt(kTagBrushColor, stream, FBrushColor);
    WriteTaggedInt(kTagAxisColor, stream, FAxisColor);
    WriteTaggedInt(kTagFrameColor, stream, FFrameColor);
    WriteTaggedInt(kTagAxisWidth, stream, FAxisWidth);
    WriteTaggedInt(kTagFrameWidth, stream, FFrameWidth);
    // The unit is written as a double under tag 220; tag 25 is only read.
    WriteTaggedDouble(kTagUnit, stream, FUnit);
    WriteTaggedInt(kTagLabelColor, stream, FLabelColor);
    WriteTaggedInt(kTagLabelStep, stream, FLabelStep);
    WriteTaggedStr(kTagExpression, stream, FExpression);
}

bool TMathGraph::SetPlotProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::Byte: {
        const std::uint8_t value = item.AsByte();
        switch (item.Tag) {
        case kTagBrushStyle: FBrushStyle = value == 0xFF ? -1 : value; return true;
        case kTagAxisStyle: FAxisStyle = value; return true;
        case kTagFrameStyle: FFrameStyle = value; return true;
        case kTagScaleMarks: FScaleMarks = value; return true;
        default: return false;
        }
    }
    case TTagPayload::Int32: {
        const std::int32_t value = item.AsInt();
        switch (item.Tag) {
        case kTagBrushColor: FBrushColor = value; return true;
        case kTagAxisColor: FAxisColor = value; return true;
        case kTagFrameColor: FFrameColor = value; return true;
        case kTagAxisWidth: FAxisWidth = value; return true;
        case kTagFrameWidth: FFrameWidth = value; return true;
        case kTagUnitTenths: FUnit = value / 10.0; return true;
        case kTagLabelColor: FLabelColor = value; return true;
        case kTagLabelStep: FLabelStep = value; return true;
        default: return false;
        }
    }
    case TTagPayload::Double:
        if (item.Tag != kTagUnit) return false;
        FUnit = item.AsDouble();
        return true;
    case TTagPayload::String:
        if (item.Tag != kTagExpression) return false;
        FExpression = item.AsString();
        return true;
    default:
        return false;
    }
}

void TMathGraph::SetProperty(const TTaggedItem& item) {
    // Shared tags always go to the rectangle here, since only ReadExtra knows their place in the
    // record; plot tags the plot does not take go there as well.
    if (IsSharedTag(item) || !SetPlotProperty(item)) TRectangle::SetProperty(item);
}

void TMathGraph::ReadExtra(TStream& stream) {
    // The rectangle's items come first and end with its tag 94; tags 90 … 93
    // and 20 after that (or a second tag 90) are the plot's own.
    bool plotItems = false;
    bool brushStyleSeen = false;
    TTaggedItem item;
    while (ReadTaggedItem(stream, item)) {
        // Tags that are not shared go straight to the plot; any the plot does not take are
        // dropped.
        if (!IsSharedTag(item)) {
            SetPlotProperty(item);
            continue;
        }
        // A second tag 90 starts the plot's items even where no tag 94 came before it.
        if (item.Kind == TTagPayload::Byte && item.Tag == kTagBrushStyle) {
            if (brushStyleSeen) plotItems = true;
            brushStyleSeen = true;
        }
        if (plotItems) {
            SetPlotProperty(item);
        } else {
            TRectangle::SetProperty(item);
            // Everything shared after the rectangle's tag 94 belongs to the plot: in 90, …, 94,
            // 90, 91, the last 90 and 91 set the plot's brush and axis styles.
            if (item.Kind == TTagPayload::Byte && item.Tag == kTagRectangleEnd) plotItems = true;
        }
    }
    // A record without an origin gets one at the centre; a stored origin away
    // from the centre was placed by the user and stays where it is.
    const TDoublePoint centre = MidPoint(GetPoint(1), GetPoint(3));
    // An older record without a fifth point gets its origin at the centre, and the original points
    // are synced with it.
    if (FPointCount < 5) {
        FPointCount = 5;
        SetPoint(5, centre);
        FOrgPoints = FPoints;
    }
    const TDoublePoint origin = GetPoint(5);
    // The tolerance grows with the centre's size: a centre at (500, 300) allows 8e-7.
    const double tolerance = 1e-9 * std::max(1.0, std::abs(centre.X) + std::abs(centre.Y));
    FOriginCentred = std::abs(origin.X - centre.X) <= tolerance && std::abs(origin.Y - centre.Y) <= tolerance;
    // Loading sets FExpression directly, so the formula is compiled once the whole record is read.
    CompileExpression();
}

/*
 * Implements three point markers sharing one point. MakePointClass builds each class's figure
 * class record, wiring in CreatePointRubber for the drawing preview and a Commit that copies the
 * rubber's point and radius into a new persistent figure; for TUserVertex the committed point also
 * gets the document's user figure name. TVertex draws four short lines through its point and hits
 * a small square around it; TCircleVertex adds a radius, a circle and cross hairs outside it;
 * TUserVertex lets OfferUserDraw and OfferUserHitTest decide first and falls back to TVertex.
 */
#include "model/figures/Vertex.h"
#include "model/figures/Pattern.h"

#include "model/figures/FigureConstants.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/geometry/Geometry.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

using namespace FigureValues;

namespace {
// Line colour of TVertex when not grayed, and the default pen colour of TCircleVertex.
constexpr TColor kVertexRed = 0x0000FF;
constexpr std::uint8_t kPointHandleKind = 0;

// Shared by the Create functions: the point is set first and then copied to FOrgPoints, so both
// hold the same point.
template <typename T> std::unique_ptr<T> CreatePoint(TLayer* layer, TFigureDocument* document, bool persistent,
                                                     double x, double y) {
    std::unique_ptr<T> point = As<T>(NewFigure(T::StaticClass(), layer, document, persistent));
    point->SetPoint(1, DoublePoint(x, y));
    point->FOrgPoints = point->FPoints;
    return point;
}
} // namespace

// --- class-level operations ---

std::unique_ptr<TFigure> TVertex::CreatePointRubber(const TFigureClass& cls, double x, double y) {
    // The rubber has no layer or document and is not persistent.
    std::unique_ptr<TFigure> rubber = NewFigure(cls, nullptr, nullptr, false);
    rubber->SetPoint(1, DoublePoint(x, y));
    rubber->FOrgPoints = rubber->FPoints;
    return rubber;
}

std::unique_ptr<TFigure> TVertex::CommitPoint(const TFigureClass& cls, TFigureDocument* document, TLayer* layer,
                                              TFigure* rubber) {
    if (!rubber) return nullptr;
    // Only point 1 and FRadius come from the rubber; the other attributes stay as NewFigure and
    // Initialize set them.
    std::unique_ptr<TFigure> point = NewFigure(cls, layer, document, true);
    point->SetPoint(1, rubber->GetPoint(1));
    point->FOrgPoints = point->FPoints;
    point->FRadius = rubber->FRadius;
    return point;
}

template <typename T> TFigureClass TVertex::MakePointClass(const QString& name) {
    TFigureClass c = MakeFigureClass<T>(name, static_cast<int>(TShapeKind::Custom));
    c.CreateRubber = &TVertex::CreatePointRubber;
    c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) {
        std::unique_ptr<TFigure> point = CommitPoint(T::StaticClass(), document, layer, rubber);
        // is_same_v is decided at compile time, so only the TUserVertex class's Commit names the
        // point, and only when a document exists.
        if (point && document && std::is_same_v<T, TUserVertex>) point->FCName = document->UserFigureName();
        return point;
    };
    return c;
}

// --- TVertex ---

const TFigureClass& TVertex::StaticClass() {
    static const TFigureClass cls = MakePointClass<TVertex>(QStringLiteral("TVertex"));
    return cls;
}

const TFigureClass& TVertex::Class() const { return StaticClass(); }

std::unique_ptr<TVertex> TVertex::Create(TLayer* layer, TFigureDocument* document, bool persistent, double x,
                                         double y) {
    return CreatePoint<TVertex>(layer, document, persistent, x, y);
}

void TVertex::Initialize() {
    TFigure::Initialize();
    // Every point marker holds exactly one point.
    FPointCount = 1;
}

QString TVertex::GetTypeName() const { return QStringLiteral("Vertex"); }

TColor TVertex::DrawColor(bool grayed) const {
    if (grayed) return TLayer::kGrayColor;
    // kLayerColor means the layer's pen colour; without a layer the colour is 0.
    if (FPenColor == kLayerColor) return FLayer ? FLayer->PenColor : 0;
    return FPenColor;
}

void TVertex::Draw(TFigureEngine& engine, bool grayed) {
    // Persistent figures draw in copy mode; temporary ones draw in XOR mode, so drawing them twice
    // erases them.
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    // TVertex ignores FPenColor: its lines are always red or, when grayed, gray.
    engine.SetPen(grayed ? TLayer::kGrayColor : kVertexRed, 1, TPenStyle::psSolid);
    const TDoublePoint p = GetPoint(1);
    const double s = kMarkSize;
    // With p = (5,5) and s = 1 the lines run (4,5)–(6,5), (5,4)–(5,6), (4,4)–(6,6) and
    // (4,6)–(6,4).
    engine.DrawLine(OffsetX(p, -s), OffsetX(p, s));
    engine.DrawLine(OffsetY(p, -s), OffsetY(p, s));
    engine.DrawLine(OffsetXY(p, -s, -s), OffsetXY(p, s, s));
    engine.DrawLine(OffsetXY(p, -s, s), OffsetXY(p, s, -s));
}

std::uint8_t TVertex::HandleShapeOfPoint() const { return kPlusShape; }

void TVertex::AddHandles() {
    const TDoublePoint p = GetPoint(1);
    NewHandle(kPointHandleKind, 1, p.X, p.Y, kHandleBlue, HandleShapeOfPoint());
}

bool TVertex::HitTest(double x, double y) {
    if (TFigure::HitTest(x, y)) return true;
    const TDoublePoint p = GetPoint(1);
    // The square is open: a click exactly kMarkSize away on either axis misses.
    return std::abs(x - p.X) < kMarkSize && std::abs(y - p.Y) < kMarkSize;
}

void TVertex::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const TDoublePoint p = GetPoint(1);
    maxX = p.X + kMarkSize;
    maxY = p.Y + kMarkSize;
    minX = p.X - kMarkSize;
    minY = p.Y - kMarkSize;
}

std::unique_ptr<TFigure> TVertex::Clone() const {
    // The clone is persistent whatever the source was, and Class() makes subclasses clone as their
    // own class.
    std::unique_ptr<TFigure> copy = NewFigure(Class(), FLayer, FDrawing, true);
    CopyFigureState(*this, *copy);
    return copy;
}

void TVertex::CollectVectors(std::vector<TVectorObject>& list, const TDoublePoint& origin) {
    const TDoublePoint p = GetPoint(1);
    // The point is stored relative to origin.
    list.push_back({TVectorObject::Point, {DoublePoint(p.X - origin.X, p.Y - origin.Y)}});
}

bool TVertex::RubberClick(int clickNo, double x, double y) {
    // Any click number of 1 or more moves the point and is accepted; 0 or less is refused.
    if (clickNo < 1) return false;
    SetPoint(1, DoublePoint(x, y));
    return true;
}

// --- TCircleVertex ---

const TFigureClass& TCircleVertex::StaticClass() {
    static const TFigureClass cls = MakePointClass<TCircleVertex>(QStringLiteral("TCircleVertex"));
    return cls;
}

const TFigureClass& TCircleVertex::Class() const { return StaticClass(); }

std::unique_ptr<TCircleVertex> TCircleVertex::Create(TLayer* layer, TFigureDocument* document, bool persistent,
                                                     double x, double y) {
    return CreatePoint<TCircleVertex>(layer, document, persistent, x, y);
}

void TCircleVertex::Initialize() {
    TVertex::Initialize();
    FRadius = kDefaultRadius;
    FPenColor = kVertexRed;
    FRegionHit = true;
}

QString TCircleVertex::GetTypeName() const { return QStringLiteral("CircleVertex"); }

std::uint8_t TCircleVertex::HandleShapeOfPoint() const { return HandleShape::Square; }

void TCircleVertex::Draw(TFigureEngine& engine, bool grayed) {
    engine.SetPenMode(FPersistent ? TPenMode::pmCopy : TPenMode::pmXor);
    const TColor color = DrawColor(grayed);
    // A pen width of 0 or less is drawn as 1.
    const int width = std::max(1, FPenWidth);
    const TDoublePoint c = GetPoint(1);
    const double r = FRadius;
    engine.PaintCircle(c, r, color, TPenStyle::psSolid, width, TBrushStyle::bsClear, color, FRegion);
    engine.SetPen(color, width, TPenStyle::psSolid);
    // Each arm runs from kMarkSize to r + kMarkSize off the centre: with r = 4 it spans 1 to 5,
    // crossing the circle and leaving the centre open.
    const double near = kMarkSize;
    const double far = r + kMarkSize;
    engine.DrawLine(OffsetX(c, near), OffsetX(c, far));
    engine.DrawLine(OffsetX(c, -near), OffsetX(c, -far));
    engine.DrawLine(OffsetY(c, near), OffsetY(c, far));
    engine.DrawLine(OffsetY(c, -near), OffsetY(c, -far));
}

void TCircleVertex::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    const TDoublePoint p = GetPoint(1);
    // The margin reaches the arm ends: r = 4 gives 5 on each side.
    const double margin = FRadius + kMarkSize;
    maxX = p.X + margin;
    maxY = p.Y + margin;
    minX = p.X - margin;
    minY = p.Y - margin;
}

// --- TUserVertex ---

const TFigureClass& TUserVertex::StaticClass() {
    static const TFigureClass cls = MakePointClass<TUserVertex>(QStringLiteral("TUserVertex"));
    return cls;
}

const TFigureClass& TUserVertex::Class() const { return StaticClass(); }

QString TUserVertex::GetTypeName() const { return QStringLiteral("UserVertext"); }

void TUserVertex::Draw(TFigureEngine& engine, bool grayed) {
    // The star is drawn only when OfferUserDraw reports that it did not draw.
    if (!OfferUserDraw(engine, grayed)) TVertex::Draw(engine, grayed);
}

bool TUserVertex::HitTest(double x, double y) {
    // A value, even false, decides the hit; only an empty result falls back to the TVertex test.
    if (const std::optional<bool> decided = OfferUserHitTest(x, y)) return *decided;
    return TVertex::HitTest(x, y);
}

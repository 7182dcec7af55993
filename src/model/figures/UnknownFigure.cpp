/*
 * Keeps a figure record whose class the program does not know. FromStream and Clone put the raw
 * bytes into FRecord, and ReadBasePart then tries to read the shared base part from a memory
 * stream over those bytes to get the name, layer and points. SaveToStream writes FRecord back byte
 * for byte, and LoadOpaque skips to the end of the stream when the figure is read again, so its
 * own items are never interpreted. The handle, transform and attribute overrides are empty, and
 * bounds, rectangle tests and drawing only act when HasExtent holds.
 */
#include "model/figures/UnknownFigure.h"

#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"

#include <algorithm>

TUnknownFigure::TUnknownFigure(TLayer* layer, TFigureDocument* document, bool persistent)
    : TFigure(layer, document, persistent) {
    // Locked from construction, so moving and modifying are refused for this figure.
    FLockMove = true;
    FLockModify = true;
}

const TFigureClass& TUnknownFigure::StaticClass() {
    static const TFigureClass cls = MakeFigureClass<TUnknownFigure>(QStringLiteral("TUnknownFigure"),
                                                                    static_cast<int>(TShapeKind::Custom));
    return cls;
}

const TFigureClass& TUnknownFigure::Class() const {
    return StaticClass();
}

std::unique_ptr<TUnknownFigure> TUnknownFigure::FromStream(TStream& stream, std::int64_t start,
                                                           const QString& className, TLayer* layer,
                                                           TFigureDocument* document, bool persistent) {
    auto figure = std::make_unique<TUnknownFigure>(layer, document, persistent);
    // FLoading stays set through naming, initialising and reading, and is cleared once the record
    // is in place.
    figure->FLoading = true;
    figure->FStoredClassName = className;
    // Run after FStoredClassName is set, so MakeName can take the stored class name as the shown
    // class.
    figure->MakeName();
    figure->Initialize();
    // Seeks back to the record start so the kept bytes include the class name the caller has read
    // already; Remaining then counts from there to the end.
    stream.Seek(start);
    figure->FRecord = stream.ReadBytes(static_cast<std::size_t>(stream.Remaining()));
    figure->ReadBasePart();
    figure->FLoading = false;
    return figure;
}

void TUnknownFigure::ReadBasePart() {
    TMemoryStream in(FRecord);
    // While set, LoadOpaque returns false instead of skipping to the end of the stream.
    FReadingBase = true;
    try {
        // The record starts with the class name; skipping it leaves the stream at the base part.
        ReadStr(in); // the class name
        LoadBase(in);
        FBaseRead = true;
    } catch (const EStreamError&) {
        // Only the bytes are kept then.
        ClearPoints();
        FName.clear();
        FBaseRead = false;
    }
    FReadingBase = false;
    // Dimensions belong to the class; the record keeps them.
    FHasDimensions = false;
    // Runs after success and failure alike, once the point list is final.
    SyncPointArrays();
}

bool TUnknownFigure::LoadOpaque(TStream& stream) {
    if (FReadingBase) return false;
    // Read again (undo, a group refilling its members): the record is the one
    // the figure wrote, which it still holds.
    stream.Seek(stream.Size());
    return true;
}

void TUnknownFigure::ReadExtra(TStream&) {
    // The class's own items stay in the record.
}

void TUnknownFigure::SaveToStream(TStream& stream) const {
    stream.WriteBytes(FRecord);
}

std::unique_ptr<TFigure> TUnknownFigure::Clone() const {
    // The copy is rebuilt from FRecord through the same steps as FromStream, and is put back on
    // this figure's layer after ReadBasePart, which may take a layer from the record.
    auto copy = std::make_unique<TUnknownFigure>(FLayer, FDrawing, FPersistent);
    copy->FLoading = true;
    copy->FStoredClassName = FStoredClassName;
    copy->MakeName();
    copy->Initialize();
    copy->FRecord = FRecord;
    copy->ReadBasePart();
    copy->FLayer = FLayer;
    copy->FLoading = false;
    return copy;
}

QString TUnknownFigure::GetTypeName() const {
    return QStringLiteral("Unknown");
}

void TUnknownFigure::MakeName() {
    TFigure::MakeName();
    // Shown as the class the record names.
    if (!FStoredClassName.isEmpty()) FClassName = FStoredClassName;
}

void TUnknownFigure::AddHandles() {}

void TUnknownFigure::AddRotateHandles() {}

void TUnknownFigure::ApplyZeroOrigin(TVertZero, THorzZero) {}

void TUnknownFigure::GetBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    if (!HasExtent()) {
        maxX = maxY = minX = minY = 0;
        return;
    }
    // Bounds over points 1 to FPointCount.
    PointBounds(1, FPointCount, maxX, maxY, minX, minY);
}

void TUnknownFigure::UnionBounds(double& maxX, double& maxY, double& minX, double& minY) const {
    if (HasExtent()) TFigure::UnionBounds(maxX, maxY, minX, minY);
}

bool TUnknownFigure::TouchesRect(const TDoubleRect& rect, bool& result) {
    // Set before the test, so without an extent both the return value and result are false.
    result = false;
    return HasExtent() && TFigure::TouchesRect(rect, result);
}

bool TUnknownFigure::HitTest(double, double) {
    return false;
}

void TUnknownFigure::Move(double, double) {}

void TUnknownFigure::Rotate(const TDoublePoint&, double) {}

void TUnknownFigure::Mirror(const TDoublePoint&, const TDoublePoint&) {}

void TUnknownFigure::Scale(const TDoublePoint&, double, double) {}

void TUnknownFigure::SetAttribute(int, int) {}

void TUnknownFigure::SetFontAttribute(int, const QString&, bool, int, double) {}

std::unique_ptr<TFigure> TUnknownFigure::CreateGhost() const {
    return nullptr;
}

void TUnknownFigure::Draw(TFigureEngine& engine, bool grayed) {
    // Nothing is drawn without an extent or while FInCombined is set.
    if (!HasExtent() || FInCombined) return;
    double maxX, maxY, minX, minY;
    GetBounds(maxX, maxY, minX, minY);
    engine.SetPenMode(TPenMode::pmCopy);
    engine.SetPen(grayed ? TLayer::kGrayColor : kFrameColor, 1, TPenStyle::psDot);
    const TDoublePoint corners[] = {DoublePoint(minX, minY), DoublePoint(maxX, minY), DoublePoint(maxX, maxY),
                                    DoublePoint(minX, maxY)};
    // (i + 1) % 4 joins corner 3 back to corner 0, closing the dotted frame.
    for (int i = 0; i < 4; ++i)
        engine.DrawLine(corners[i], corners[(i + 1) % 4]);
}

void TUnknownFigure::DrawExtras(TFigureEngine&) {}

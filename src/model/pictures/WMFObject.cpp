// TWMFObject: creation, drawing, handles, the pop-up item and the stored record.
#include "model/pictures/WMFObject.h"
#include "model/figures/FigureCast.h"
#include "model/figures/FigureConstants.h"
#include "model/pictures/PictureBox.h"

#include "model/PopupMenu.h"
#include "model/figures/FigureClass.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/figures/ModPoint.h"
#include "model/figures/RectangleFrame.h"
#include "model/geometry/Geometry.h"
#include "model/io/TaggedStream.h"
#include "platform/PictureLoader.h"
#include "platform/UiServices.h"

#include <QFileInfo>

using namespace FigureValues;

namespace {

constexpr std::uint8_t kTagFileName = 180;
constexpr std::uint8_t kTagBrushStyle = 90;
constexpr std::uint8_t kTagBrushColor = 20;
constexpr std::uint8_t kTagMetafile = 150;

TMetafileImportHook& ImportHook() {
    static TMetafileImportHook hook = nullptr;
    return hook;
}

std::unique_ptr<TWMFObject> NewMetafilePicture(TFigureDocument* document, bool persistent, TLayer* layer) {
    return As<TWMFObject>(NewFigure(TWMFObject::StaticClass(), layer, document, persistent));
}

} // namespace

void SetMetafileImportHook(TMetafileImportHook hook) { ImportHook() = hook; }
TMetafileImportHook MetafileImportHook() { return ImportHook(); }

// --- class ---

const TFigureClass& TWMFObject::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TWMFObject>(QStringLiteral("TWMFObject"), static_cast<int>(TShapeKind::Quad));
        // The metafile tool: complete after one click; the file comes from the dialog.
        c.CreateRubber = [](const TFigureClass&, double x, double y) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TWMFObject> rubber = NewMetafilePicture(nullptr, false, nullptr);
            SetPictureBox(*rubber, x, y, 0, 0);
            return rubber;
        };
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) -> std::unique_ptr<TFigure> {
            if (!rubber) return nullptr;
            const QString folder = document ? document->DefaultPictureFolder() : QString();
            const QString file = UiServices().OpenFileName(
                QStringLiteral("Metafile einfügen"), QStringLiteral("Windows Metafiles (*.emf *.wmf *.EMF *.WMF)"),
                folder);
            if (file.isEmpty()) return nullptr;
            const TDoublePoint at = rubber->GetPoint(1);
            return CreateForTool(file, document, layer, at.X, at.Y);
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TWMFObject::Class() const { return StaticClass(); }

void TWMFObject::Initialize() {
    TFigure::Initialize();
    FPointCount = 4;
}

QString TWMFObject::GetTypeName() const { return QStringLiteral("WMFObject"); }

bool TWMFObject::RubberClick(int clickNo, double x, double y) {
    if (clickNo < 1) return false;
    SetPictureBox(*this, x, y, 0, 0);
    return true;
}

// --- creation ---

void TWMFObject::SetMetafile(const TMetafile& metafile) {
    FMetafile = metafile;
    FStoredBytes = metafile.StoredBytes();
    FChanged = true;
}

std::unique_ptr<TWMFObject> TWMFObject::CreateFromMetafile(const TMetafile& metafile, TFigureDocument* document,
                                                           bool persistent, TLayer* layer, double x, double y) {
    std::unique_ptr<TWMFObject> picture = NewMetafilePicture(document, persistent, layer);
    picture->SetMetafile(metafile);
    picture->FPenWidth = 1;
    picture->FPenColor = 0;
    PlacePictureBox(*picture, document, x, y, metafile.MMWidth() / 100.0, metafile.MMHeight() / 100.0);
    return picture;
}

std::unique_ptr<TWMFObject> TWMFObject::CreateFromFile(const QString& fileName, TFigureDocument* document,
                                                       bool persistent, TLayer* layer, double x, double y) {
    TMetafile metafile;
    if (!metafile.LoadFromFile(fileName)) {
        UiServices().MessageBox(PictureLoader::InvalidFormatMessage(), QStringLiteral("Bild"), TMessageKind::Error);
        return nullptr;
    }
    std::unique_ptr<TWMFObject> picture = CreateFromMetafile(metafile, document, persistent, layer, x, y);
    picture->FFileName = QFileInfo(fileName).fileName();
    return picture;
}

std::unique_ptr<TFigure> TWMFObject::CreateForTool(const QString& fileName, TFigureDocument* document, TLayer* layer,
                                                   double x, double y) {
    std::unique_ptr<TWMFObject> picture = CreateFromFile(fileName, document, true, layer, x, y);
    if (picture) picture->FDiagonal = true;
    return picture;
}

// --- drawing ---

void TWMFObject::Draw(TFigureEngine& engine, bool grayed) {
    if (grayed || !FPersistent) {
        DrawPictureBox(*this, engine, grayed);
        return;
    }
    TColor penColor = FPenColor;
    if (penColor == kLayerColor) penColor = FLayer ? FLayer->PenColor : 0;
    engine.SetPenMode(TPenMode::pmCopy);
    const TDoublePointArr box = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
    // A brush style never set (negative) fills nothing.
    const TBrushStyle brush = FBrushStyle < 0 ? TBrushStyle::bsClear : BrushStyle();
    if (FMetafile.IsEmpty()) {
        // Stored bytes that do not read as a metafile: the frame alone.
        engine.DrawPolygon(box, penColor, FRegion, brush, FBrushColor, PenStyle(), FPenWidth);
        FChanged = false;
        return;
    }
    // The brush fills the box behind the picture.
    if (brush != TBrushStyle::bsClear)
        engine.DrawPolygon(box, penColor, FRegion, brush, FBrushColor, TPenStyle::psClear, FPenWidth);
    engine.DrawMetafile(FMetafile, {box[0], box[1], box[2], box[3]}, {penColor, FPenWidth, PenStyle()}, FRegion,
                        true, {});
    FChanged = false;
}

// --- hit test, handles and drags ---

bool TWMFObject::HitTest(double x, double y) {
    if (TFigure::HitTest(x, y)) return true;
    const TFigureEngine* engine = FDrawing ? FDrawing->Engine() : nullptr;
    if (!engine || !FRegion) return false;
    const QPoint d = engine->ToPixel(DoublePoint(x, y));
    return FRegion->Contains(d.x(), d.y());
}

void TWMFObject::AddHandles() {
    const TDoublePoint c[4] = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
    for (int i = 0; i < 4; ++i) NewHandle(HandleKind::Corner, 2 * i + 1, c[i].X, c[i].Y, kRed, HandleShape::Square);
    for (int i = 0; i < 4; ++i) {
        const TDoublePoint m = MidPoint(c[i], c[(i + 1) % 4]);
        NewHandle(HandleKind::Corner, 2 * i + 2, m.X, m.Y, kRed, HandleShape::Square);
    }
}

void TWMFObject::GhostDrag(TModPoint* handle, double x, double y, TFigure* ghost) {
    if (!handle || !ghost || ghost == this) return;
    const TDoublePoint c[4] = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
    const TRectangleCorners moved = DragRectangleCorners(c, handle->Index, DoublePoint(x, y), FDiagonal);
    for (int i = 0; i < 4; ++i) ghost->SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    ghost->FreeRegion();
}

void TWMFObject::ApplyDrag(TModPoint* handle, int /*flags*/, double x, double y, TFigure* /*ghost*/) {
    if (!handle) return;
    const TDoublePoint c[4] = {GetPoint(1), GetPoint(2), GetPoint(3), GetPoint(4)};
    const TRectangleCorners moved = DragRectangleCorners(c, handle->Index, DoublePoint(x, y), FDiagonal);
    for (int i = 0; i < 4; ++i) SetPoint(i + 1, moved[static_cast<std::size_t>(i)]);
    FOrgPoints = FPoints;
    FreeRegion();
    FChanged = true;
}

// --- pop-up item ---

void TWMFObject::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    FPopupTag = nextTag;
    menu.AddItem(QStringLiteral("zum bearbeiten clonen"), nextTag);
    nextTag += 1;
}

void TWMFObject::PopupItemClicked(int tag) {
    if (tag != FPopupTag) return;
    if (const TMetafileImportHook hook = MetafileImportHook()) hook(*this);
}

// --- stored record ---

void TWMFObject::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    WriteTaggedStr(kTagFileName, stream, FFileName);
    WriteTaggedByte(kTagBrushStyle, stream, static_cast<std::uint8_t>(FBrushStyle));
    WriteTaggedInt(kTagBrushColor, stream, static_cast<std::int32_t>(FBrushColor));
    WriteTaggedBlob(kTagMetafile, stream, FStoredBytes.data(), static_cast<std::int32_t>(FStoredBytes.size()));
}

void TWMFObject::SetProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::String:
        if (item.Tag == kTagFileName) FFileName = item.AsString();
        break;
    case TTagPayload::Byte:
        if (item.Tag == kTagBrushStyle) FBrushStyle = item.AsByte() == 0xFF ? -1 : item.AsByte();
        break;
    case TTagPayload::Int32:
        if (item.Tag == kTagBrushColor) FBrushColor = static_cast<TColor>(item.AsInt());
        break;
    case TTagPayload::Blob:
        if (item.Tag == kTagMetafile) {
            // Bytes that do not read as a metafile are kept and written back; only the frame is drawn.
            FStoredBytes = item.Data;
            FMetafile = TMetafile();
            TMetafile loaded;
            if (loaded.LoadFromBytes(item.Data)) FMetafile = std::move(loaded);
            FChanged = true;
            FreeRegion();
        }
        break;
    default:
        break;
    }
}

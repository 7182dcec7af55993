// TBMPObject: creation, pixels and flips, clipping, transformations, the
// pop-up items and the stored record.
#include "model/pictures/BMPObject.h"
#include "model/pictures/PictureBox.h"

#include "model/PopupMenu.h"
#include "model/TextHelpers.h"
#include "model/figures/FigureCast.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/Group.h"
#include "model/geometry/Geometry.h"
#include "platform/Bmp.h"
#include "platform/PictureLoader.h"
#include "platform/UiServices.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <numbers>

namespace {

constexpr std::uint8_t kTagFileName = 180;
constexpr std::uint8_t kTagFlipV = 90;
constexpr std::uint8_t kTagFlipH = 91;
constexpr std::uint8_t kTagTransparent = 92;
constexpr std::uint8_t kTagSkew = 93;
constexpr std::uint8_t kTagBitmap = 150;
constexpr std::uint8_t kTagClipFigure = 151;

constexpr int kPopupItemsUnclipped = 4;
constexpr int kPopupItemsClipped = 7;

// How deep clip figure records are being read on this thread.
thread_local int gClipNesting = 0;

struct TNestingGuard {
    TNestingGuard() {
        if (gClipNesting >= TBMPObject::kMaxClipNesting)
            throw EReadError(QStringLiteral("Beschädigter Figurendatensatz: Bildausschnitte zu tief verschachtelt"));
        ++gClipNesting;
    }
    ~TNestingGuard() { --gClipNesting; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;
};

QImage EmptyPicture() {
    QImage image(10, 10, QImage::Format_RGB888);
    image.fill(Qt::white);
    return image;
}

std::unique_ptr<TBMPObject> NewPicture(TFigureDocument* document, bool persistent, TLayer* layer) {
    return FigureValues::As<TBMPObject>(NewFigure(TBMPObject::StaticClass(), layer, document, persistent));
}

} // namespace

namespace {
TMetafilePictureFactory& Factory() {
    static TMetafilePictureFactory factory = nullptr;
    return factory;
}
} // namespace

void SetMetafilePictureFactory(TMetafilePictureFactory factory) { Factory() = factory; }
TMetafilePictureFactory MetafilePictureFactory() { return Factory(); }

TBMPObject::~TBMPObject() = default;

// --- class ---

const TFigureClass& TBMPObject::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TBMPObject>(QStringLiteral("TBMPObject"), static_cast<int>(TShapeKind::Quad));
        // The picture tool: complete after one click; the file comes from the picture dialog.
        c.CreateRubber = [](const TFigureClass&, double x, double y) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TBMPObject> rubber = NewPicture(nullptr, false, nullptr);
            SetPictureBox(*rubber, x, y, 0, 0);
            return rubber;
        };
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) -> std::unique_ptr<TFigure> {
            if (!rubber) return nullptr;
            const QString folder = document ? document->DefaultPictureFolder() : QString();
            const QString file = UiServices().OpenFileName(QStringLiteral("Bild einfügen"),
                                                           PictureLoader::FileFilter(), folder);
            if (file.isEmpty()) return nullptr;
            const TDoublePoint at = rubber->GetPoint(1);
            if (PictureLoader::IsMetafileName(file)) {
                // Metafiles become metafile pictures, made by the metafile module.
                const TMetafilePictureFactory factory = MetafilePictureFactory();
                return factory ? factory(file, document, layer, at.X, at.Y) : nullptr;
            }
            try {
                std::unique_ptr<TBMPObject> picture = CreateFromFile(file, document, true, layer, at.X, at.Y);
                picture->FDiagonal = true;
                return picture;
            } catch (const EStreamError& error) {
                UiServices().MessageBox(error.Message(), QStringLiteral("Bild einfügen"), TMessageKind::Error);
                return nullptr;
            }
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TBMPObject::Class() const { return StaticClass(); }

void TBMPObject::Initialize() {
    TFigure::Initialize();
    FPointCount = 4;
    FClipMode = 2;
}

QString TBMPObject::GetTypeName() const { return QStringLiteral("BMPObject"); }

void TBMPObject::Edit() {}

bool TBMPObject::RubberClick(int clickNo, double x, double y) {
    if (clickNo < 1) return false;
    SetPictureBox(*this, x, y, 0, 0);
    return true;
}

// --- creation ---

std::unique_ptr<TBMPObject> TBMPObject::CreateFromBitmap(const QImage& bitmap, TFigureDocument* document,
                                                         bool persistent, TLayer* layer, double x, double y) {
    std::unique_ptr<TBMPObject> picture = NewPicture(document, persistent, layer);
    picture->SetBitmap(bitmap.isNull() ? EmptyPicture() : bitmap);
    picture->FPenWidth = 1;
    picture->FPenColor = 0;
    PlacePictureBox(*picture, document, x, y, picture->FBitmap.width() / static_cast<double>(kDefaultDpi) * 25.4,
                    picture->FBitmap.height() / static_cast<double>(kDefaultDpi) * 25.4);
    return picture;
}

std::unique_ptr<TBMPObject> TBMPObject::CreateFromFile(const QString& fileName, TFigureDocument* document,
                                                       bool persistent, TLayer* layer, double x, double y) {
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable())
        throw EReadError(QStringLiteral("Die Bilddatei %1 kann nicht gelesen werden.").arg(fileName));
    const PictureLoader::TPicture loaded = PictureLoader::LoadFile(fileName);
    if (loaded.Image.isNull())
        UiServices().MessageBox(PictureLoader::InvalidFormatMessage(), QStringLiteral("Bild"), TMessageKind::Error);
    std::unique_ptr<TBMPObject> picture =
        CreateFromBitmap(loaded.Image.isNull() ? EmptyPicture() : loaded.Image, document, persistent, layer, x, y);
    picture->FFileName = QFileInfo(fileName).fileName();
    int dpi = BitmapFileDPI(fileName);
    if (dpi <= 0) dpi = kDefaultDpi;
    PlacePictureBox(*picture, document, x, y, picture->FBitmap.width() / static_cast<double>(dpi) * 25.4,
                    picture->FBitmap.height() / static_cast<double>(dpi) * 25.4);
    return picture;
}

// --- pixels ---

void TBMPObject::SetBitmap(const QImage& bitmap) {
    FBitmap = bitmap.convertToFormat(QImage::Format_RGB888);
    PixelsChanged();
}

void TBMPObject::PixelsChanged() {
    FBitmapBytes.clear();
    FWorkBitmap = QImage();
    FChanged = true;
    NoteChange();
}

void TBMPObject::FlipVertical() {
    FBitmap = FBitmap.mirrored(false, true);
    FFlipV = !FFlipV;
    PixelsChanged();
}

void TBMPObject::FlipHorizontal() {
    FBitmap = FBitmap.mirrored(true, false);
    FFlipH = !FFlipH;
    PixelsChanged();
}

void TBMPObject::SetTransparent(bool transparent) {
    if (FTransparent == transparent) return;
    FTransparent = transparent;
    FChanged = true;
    NoteChange();
}

void TBMPObject::SetSkew(bool skew) {
    FSkew = skew;
    FChanged = true;
    FreeRegion();
    RefreshHandles();
}

void TBMPObject::SetClipMode(int mode) {
    if (mode < 0 || mode > 2) return;
    FClipMode = mode;
    RefreshHandles();
}

bool TBMPObject::SaveBitmapToFile(const QString& fileName) const {
    const std::vector<std::uint8_t> bytes = FBitmapBytes.empty() ? Bmp::Encode(FBitmap) : FBitmapBytes;
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    // flush() before commit(): commit() alone misses a write error of the last buffered bytes.
    return file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size()) &&
           file.flush() && file.commit();
}

bool TBMPObject::LoadBitmapFromFile(const QString& fileName) {
    const PictureLoader::TPicture loaded = PictureLoader::LoadFile(fileName);
    if (loaded.Image.isNull()) return false;
    SetBitmap(loaded.Image);
    return true;
}

bool TBMPObject::ReplaceFromFile(const QString& fileName) {
    if (!LoadBitmapFromFile(fileName)) return false;
    FFileName = QFileInfo(fileName).fileName();
    FChanged = true;
    FreeRegion();
    return true;
}

// --- clipping ---

void TBMPObject::SetClipFigure(std::unique_ptr<TFigure> figure) {
    FClipFigure = std::move(figure);
    FClipRegion.reset();
    FClipMode = 2;
    FChanged = true;
    FreeRegion();
    RefreshHandles();
}

std::unique_ptr<TFigure> TBMPObject::TakeClipFigure() {
    std::unique_ptr<TFigure> figure = std::move(FClipFigure);
    if (figure && figure->FSelected) figure->Deselect();
    FClipRegion.reset();
    FClipMode = 2;
    FChanged = true;
    FreeRegion();
    RefreshHandles();
    return figure;
}

// --- transformations ---

void TBMPObject::Move(double dx, double dy) {
    if (ActsOnPicture()) TFigure::Move(dx, dy);
    if (ActsOnClip()) FClipFigure->Move(dx, dy);
    FClipRegion.reset();
    FreeRegion();
    FChanged = true;
}

void TBMPObject::Rotate(const TDoublePoint& centre, double angle) {
    if (ActsOnPicture()) TFigure::Rotate(centre, angle);
    if (ActsOnClip()) FClipFigure->Rotate(centre, angle);
    FClipRegion.reset();
    FreeRegion();
    FChanged = true;
}

void TBMPObject::Scale(const TDoublePoint& origin, double sx, double sy) {
    if (ActsOnPicture()) TFigure::Scale(origin, sx, sy);
    if (ActsOnClip()) FClipFigure->Scale(origin, sx, sy);
    FClipRegion.reset();
    FreeRegion();
    FChanged = true;
}

void TBMPObject::Mirror(const TDoublePoint& a, const TDoublePoint& b) {
    if (ActsOnClip()) FClipFigure->Mirror(a, b);
    if (ActsOnPicture()) {
        TFigure::Mirror(a, b);
        // Pixels follow so that the picture never shows upside down.
        const double angle = std::atan2(std::abs(b.Y - a.Y), std::abs(b.X - a.X));
        if (angle <= std::numbers::pi / 4) {
            FlipVertical();
        } else {
            FlipHorizontal();
            for (TDoublePointArr* points : {&FPoints, &FOrgPoints}) {
                if (points->size() < 4) continue;
                std::swap((*points)[0], (*points)[1]);
                std::swap((*points)[2], (*points)[3]);
            }
        }
    }
    FClipRegion.reset();
    FreeRegion();
    FChanged = true;
}

void TBMPObject::FreeRegion() {
    TFigure::FreeRegion();
    FClipRegion.reset();
    // The clip figure's region is drawn anew with the picture (after a zoom, a move).
    if (FClipFigure) FClipFigure->FreeRegion();
}

// --- copies and records ---

std::unique_ptr<TFigure> TBMPObject::Clone() const {
    std::unique_ptr<TFigure> copy = TFigure::Clone();
    if (auto* picture = dynamic_cast<TBMPObject*>(copy.get())) picture->FClipMode = FClipMode;
    return copy;
}

void TBMPObject::SaveToStream(TStream& stream) const {
    TFigure::SaveToStream(stream);
    WriteTaggedStr(kTagFileName, stream, FFileName);
    WriteTaggedByte(kTagFlipV, stream, FFlipV ? 1 : 0);
    WriteTaggedByte(kTagFlipH, stream, FFlipH ? 1 : 0);
    WriteTaggedByte(kTagTransparent, stream, FTransparent ? 1 : 0);
    WriteTaggedByte(kTagSkew, stream, FSkew ? 1 : 0);
    const std::vector<std::uint8_t> bytes = FBitmapBytes.empty() ? Bmp::Encode(FBitmap) : FBitmapBytes;
    WriteTaggedBlob(kTagBitmap, stream, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    if (FClipFigure) {
        TMemoryStream clip;
        FClipFigure->SaveToStream(clip);
        WriteTaggedStream(kTagClipFigure, stream, clip);
    }
}

void TBMPObject::SetProperty(const TTaggedItem& item) {
    switch (item.Kind) {
    case TTagPayload::String:
        if (item.Tag == kTagFileName) FFileName = item.AsString();
        break;
    case TTagPayload::Byte:
        switch (item.Tag) {
        case kTagFlipV: FFlipV = item.AsByte() != 0; break;
        case kTagFlipH: FFlipH = item.AsByte() != 0; break;
        case kTagTransparent: FTransparent = item.AsByte() != 0; break;
        case kTagSkew: FSkew = item.AsByte() != 0; break;
        default: break;
        }
        break;
    case TTagPayload::Blob:
        if (item.Tag == kTagBitmap) {
            // Bytes that do not decode are kept and written back; the box is drawn without pixels.
            const PictureLoader::TPicture picture = PictureLoader::LoadBytes(item.Data);
            FBitmap = picture.Image;
            FWorkBitmap = QImage();
            FBitmapBytes = item.Data;
            FChanged = true;
        } else if (item.Tag == kTagClipFigure) {
            TNestingGuard guard;
            TMemoryStream record(item.Data);
            FClipRegion.reset();
            // Reading a record into this very picture again (undo, redo) reads
            // the clip figure's record into the same clip figure: the history
            // holds on to it by address.
            if (FClipFigure && FLoading && ReadStr(record) == FClipFigure->Class().Name) {
                ReloadClipFigure(record);
                break;
            }
            record.Seek(0);
            FClipFigure = TFigure::CreateFromStream(record, FLayer, FDrawing, FPersistent);
        }
        break;
    default:
        break;
    }
}

void TBMPObject::ReloadClipFigure(TStream& record) {
    TFigure& clip = *FClipFigure;
    auto* group = dynamic_cast<TFigureGrp*>(&clip);
    if (group) group->SetReloadMode(true);
    clip.RemoveDimensions();
    clip.FCustomStream.reset();
    clip.FFillBitmapBytes.clear();
    clip.FFillBitmap = QImage();
    clip.FLoading = true;
    try {
        clip.LoadBase(record);
    } catch (...) {
        clip.FLoading = false;
        if (group) group->SetReloadMode(false);
        throw;
    }
    if (clip.FHasDimensions) clip.CreateDimensions();
    clip.FLoading = false;
    if (group) group->SetReloadMode(false);
    clip.FreeRegion();
}

// --- pop-up items ---

void TBMPObject::AddPopupItems(TPopupMenuBuilder& menu, int& nextTag) {
    FPopupTag = nextTag;
    if (!FClipFigure || FClipMode == 0) {
        menu.AddItem(QStringLiteral("Transparent"), nextTag + 0, FTransparent);
        menu.AddItem(QStringLiteral("vertikal spiegeln"), nextTag + 1);
        menu.AddItem(QStringLiteral("horizontal spiegeln"), nextTag + 2);
        menu.AddItem(QStringLiteral("Bild beschneiden"), nextTag + 3, FSkew);
    }
    if (!FClipFigure) {
        nextTag += kPopupItemsUnclipped;
        return;
    }
    menu.AddItem(QString(), -1);
    menu.AddItem(QStringLiteral("Bild auswählen"), nextTag + 4, FClipMode == 0);
    menu.AddItem(QStringLiteral("Clip auswählen"), nextTag + 5, FClipMode == 1);
    menu.AddItem(QStringLiteral("Gruppe auswählen"), nextTag + 6, FClipMode == 2);
    nextTag += kPopupItemsClipped;
    if (FClipMode == 1) {
        menu.AddItem(QString(), -1);
        FClipFigure->AddPopupItems(menu, nextTag);
    }
}

void TBMPObject::PopupItemClicked(int tag) {
    const int item = tag - FPopupTag;
    switch (item) {
    case 0: SetTransparent(!FTransparent); return;
    case 1: FlipVertical(); return;
    case 2: FlipHorizontal(); return;
    case 3: SetSkew(!FSkew); return;
    default: break;
    }
    if (!FClipFigure) return;
    if (item >= 4 && item <= 6) {
        SetClipMode(item - 4);
        return;
    }
    FClipFigure->PopupItemClicked(tag);
    FClipRegion.reset();
    FChanged = true;
}

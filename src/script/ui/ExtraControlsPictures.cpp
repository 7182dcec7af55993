/*
 * Implements the paint box and image controls. A script draws on a paint box with MoveTo, LineTo,
 * Rectangle and TextOut. Each of these goes through the widget's Draw, which paints into a kept
 * ARGB picture rather than onto the screen. The widget's paintEvent first runs OnPaint, which
 * fires the script's ONPAINT, and then copies the picture to the widget. FPainting ties the two
 * together: Draw calls made during OnPaint do not schedule another repaint. An image control loads
 * and saves files, and its widget keeps the QImage plus a pixmap built from it, masked when
 * Transparent is on.
 */
#include "script/ui/ExtraControlsPictures.h"

#include "platform/Bmp.h"
#include "platform/PictureLoader.h"
#include "script/MacroSource.h"
#include "script/ScriptObjects.h"
#include "script/ui/ExtraControlsCommon.h"

#include <QBitmap>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QSaveFile>
#include <algorithm>

namespace {

// Only ONPAINT is added here; EventType hands every other name to the base class.
const std::pair<const char*, const char*> kExtraPaintBoxEvents[] = {{"ONPAINT", "TNOTIFYEVENT"}};

} // namespace

// --- paint boxes ---

TExtraPaintBoxWidget::TExtraPaintBoxWidget() {
    // The paint box's starting size, before any layout or script resizes it.
    resize(105, 105);
}

QImage& TExtraPaintBoxWidget::Picture() {
    // The picture grows with the control and keeps what is drawn when the
    // control shrinks (it may grow again).
    const QSize size = this->size().expandedTo(QSize(1, 1)).expandedTo(FPicture.size());
    if (FPicture.size() != size) {
        QImage grown(size, QImage::Format_ARGB32_Premultiplied);
        // A size beyond the memory keeps the picture as it is.
        if (grown.isNull() && !FPicture.isNull()) return FPicture;
        // The newly added area starts transparent, so only what scripts draw is opaque.
        grown.fill(Qt::transparent);
        if (!FPicture.isNull()) {
            QPainter copy(&grown);
            copy.drawImage(0, 0, FPicture);
        }
        FPicture = std::move(grown);
    }
    return FPicture;
}

void TExtraPaintBoxWidget::Draw(const std::function<void(QPainter&)>& draw) {
    {
        // The braces end the painter before update() is called. Picture() may also swap FPicture
        // for a larger image, so the painter is opened on the result of that call.
        QPainter painter(&Picture());
        draw(painter);
    }
    // During OnPaint the picture is shown right after the handler.
    if (!FPainting) update();
}

void TExtraPaintBoxWidget::paintEvent(QPaintEvent*) {
    // OnPaint runs script code, which may destroy this widget. The QPointer shows whether it still
    // exists, so no member is touched after it is gone. FPainting also blocks re-entry: a repaint
    // forced from inside the handler shows the picture without running OnPaint again.
    const QPointer<QWidget> alive(this);
    if (OnPaint && !FPainting) {
        FPainting = true;
        OnPaint();
        if (!alive) return;
        FPainting = false;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, Picture());
}

TScriptPaintBox::TScriptPaintBox() : TScriptControl("TPAINTBOX", new TExtraPaintBoxWidget) {
    // The lambda captures the script id, not the object itself. A box already freed by the script
    // is therefore not found, and no event fires.
    Box().OnPaint = [id = ScriptId()] {
        if (auto* box = TScriptObjectTable::Instance().FindAs<TScriptPaintBox>(id)) box->FireEvent("ONPAINT");
    };
}

TExtraPaintBoxWidget& TScriptPaintBox::Box() const {
    return ExtraControls::QtOf<TExtraPaintBoxWidget>(*this);
}

std::string TScriptPaintBox::EventType(std::string_view name) const {
    for (const auto& [event, type] : kExtraPaintBoxEvents)
        if (name == event) return type;
    return TScriptControl::EventType(name);
}

void TScriptPaintBox::MoveTo(std::int32_t x, std::int32_t y) {
    // Only moves the pen; nothing is drawn until LineTo.
    Box().PenPos = QPoint(x, y);
}

void TScriptPaintBox::LineTo(std::int32_t x, std::int32_t y) {
    TExtraPaintBoxWidget& box = Box();
    const QPointF from = box.PenPos;
    const QPointF to(x, y);
    box.Draw([&](QPainter& painter) {
        // Width 0 is Qt's cosmetic pen, one device pixel wide.
        painter.setPen(QPen(QtColor(box.PenColor), 0));
        painter.drawLine(QLineF(from, to));
    });
    // The pen ends at the target point, so successive LineTo calls join into one polyline.
    box.PenPos = QPoint(x, y);
}

void TScriptPaintBox::Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    TExtraPaintBoxWidget& box = Box();
    // In doubles: the corners may lie anywhere in the integer range.
    const qreal left = std::min<qreal>(x1, x2), right = std::max<qreal>(x1, x2);
    const qreal top = std::min<qreal>(y1, y2), bottom = std::max<qreal>(y1, y2);
    // A rectangle less than one pixel wide or high draws nothing. For example, Rectangle(5, 5, 5,
    // 20) has width 0.
    if (right - left < 1 || bottom - top < 1) return;
    box.Draw([&](QPainter& painter) {
        const qreal width = right - left, height = bottom - top;
        painter.fillRect(QRectF(left, top, width, height), QtColor(box.BrushColor));
        // The outline on the outermost pixels of the filled area.
        const QColor pen = QtColor(box.PenColor);
        // The outline is made of one-pixel filled strips, not a pen, so it lands exactly on the
        // filled area's edge. For example, Rectangle(0, 0, 10, 10) puts the top row at y 0, the
        // bottom row at y 9, and the side columns at x 0 and x 9.
        painter.fillRect(QRectF(left, top, width, 1), pen);
        painter.fillRect(QRectF(left, bottom - 1, width, 1), pen);
        painter.fillRect(QRectF(left, top, 1, height), pen);
        painter.fillRect(QRectF(right - 1, top, 1, height), pen);
    });
}

void TScriptPaintBox::TextOut(std::int32_t x, std::int32_t y, const std::string& text) {
    TExtraPaintBoxWidget& box = Box();
    box.Draw([&](QPainter& painter) {
        painter.setFont(box.font());
        // Text uses the widget's font and foreground palette colour, not PenColor.
        painter.setPen(box.palette().color(box.foregroundRole()));
        const QFontMetrics metrics(box.font());
        // The baseline sits one ascent below y, so y is the top of the text.
        painter.drawText(QPointF(x, static_cast<qreal>(y) + metrics.ascent()), ScriptUi::QtText(text));
    });
}

// --- images ---

TExtraImageWidget::TExtraImageWidget() {
    resize(105, 105);
}

void TExtraImageWidget::SetImage(const QImage& image) {
    // The order matters: the pixmap is rebuilt first, then the size fits the new picture, then the
    // widget repaints.
    FImage = image;
    MakePixmap();
    FitToPicture();
    update();
}

void TExtraImageWidget::SetTransparent(bool on) {
    // The mask is part of the pixmap, so switching transparency rebuilds the pixmap.
    FTransparent = on;
    MakePixmap();
    update();
}

void TExtraImageWidget::MakePixmap() {
    FPixmap = QPixmap::fromImage(FImage);
    // The key pixel is at the bottom left, so a mask is only built when the image has pixels.
    if (FTransparent && !FImage.isNull()) {
        const QRgb key = FImage.pixel(0, FImage.height() - 1);
        FPixmap.setMask(QBitmap::fromImage(FImage.createMaskFromColor(key, Qt::MaskInColor)));
    }
}

void TExtraImageWidget::FitToPicture() {
    // An empty picture leaves the size alone, so clearing the picture does not shrink the control.
    if (AutoSize && !FImage.isNull()) resize(FImage.size());
}

void TExtraImageWidget::paintEvent(QPaintEvent*) {
    if (FPixmap.isNull()) return;
    QPainter painter(this);
    // Stretch wins over Center; it fills the whole widget and ignores the picture's aspect ratio.
    // With Center, a picture larger than the widget gets a negative offset and is cut off on both
    // sides. For example, a 140-wide pixmap in a 100-wide widget is drawn at x −20.
    if (Stretch) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), FPixmap);
    } else if (Center) {
        painter.drawPixmap((width() - FPixmap.width()) / 2, (height() - FPixmap.height()) / 2, FPixmap);
    } else {
        painter.drawPixmap(0, 0, FPixmap);
    }
}

TScriptImage::TScriptImage() : TScriptControl("TIMAGE", new TExtraImageWidget) {}

TExtraImageWidget& TScriptImage::View() const {
    return ExtraControls::QtOf<TExtraImageWidget>(*this);
}

void TScriptImage::LoadPicture(const std::string& fileName) {
    TExtraImageWidget& view = View();
    // An empty name clears the picture and its name without touching any file.
    if (fileName.empty()) {
        view.SetImage(QImage());
        FPictureName.clear();
        return;
    }
    // A relative name lies beside the running macro (or the form).
    const PictureLoader::TPicture picture = PictureLoader::LoadFile(MacroFolder::PathOf(fileName));
    // The error is thrown before the view or FPictureName change, so a failed load keeps the old
    // picture.
    if (picture.Image.isNull()) throw EScriptError("Cannot load picture " + fileName);
    view.SetImage(picture.Image);
    FPictureName = fileName;
}

void TScriptImage::SavePicture(const std::string& fileName) const {
    const QImage& image = View().Image();
    const QString name = MacroFolder::PathOf(fileName);
    // The suffix is lower-cased, so "photo.PNG" is written as png.
    const QByteArray suffix = QFileInfo(name).suffix().toLower().toLatin1();
    bool saved = false;
    if (!image.isNull() && !name.isEmpty()) {
        // "bmp", a missing suffix and any suffix Qt cannot write all go through Bmp::Encode. A
        // file named "pic.xyz" therefore gets bitmap bytes.
        if (suffix != "bmp" && QImageWriter::supportedImageFormats().contains(suffix)) {
            saved = image.save(name, suffix.constData());
        } else {
            // Bitmaps the way the program writes them.
            const std::vector<std::uint8_t> bytes = Bmp::Encode(image);
            // QSaveFile writes to a temporary file and only replaces the target on commit, so a
            // failed write leaves any existing file as it was. The && chain stops at the first
            // failed step.
            QSaveFile file(name);
            saved = !bytes.empty() && file.open(QIODevice::WriteOnly) &&
                    file.write(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size()) &&
                    file.commit();
        }
    }
    // An empty picture or an empty path also ends up here as a failure.
    if (!saved) throw EScriptError("Cannot save picture " + fileName);
}

void TScriptImage::SetAutoSize(bool on) {
    // Turning AutoSize on resizes the control at once; turning it off keeps the current size.
    View().AutoSize = on;
    View().FitToPicture();
}

void TScriptImage::SetCenter(bool on) {
    View().Center = on;
    View().update();
}

void TScriptImage::SetStretch(bool on) {
    View().Stretch = on;
    View().update();
}

#include "model/pictures/OLEObject.h"

#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/pictures/BoxFrame.h"
#include "platform/UiServices.h"

#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr std::uint8_t kTagStorage = 150;
constexpr TColor kCrossGray = 0xA0A0A0;

// The label in the middle of the box: ten points, less in a box lower than
// four lines of that size.
constexpr double kLabelPoints = 10;

} // namespace

const TFigureClass& TOLEObject::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c =
            MakeFigureClass<TOLEObject>(QStringLiteral("TOLEObject"), static_cast<int>(TShapeKind::Quad));
        c.CreateRubber = &TRectangle::CreateRectangleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TFigure> box = CommitRectangle(TOLEObject::StaticClass(), document, layer, rubber);
            if (box) MakeBoxUpright(*box, document, *rubber);
            return box;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TOLEObject::Class() const {
    return StaticClass();
}

QString TOLEObject::GetTypeName() const {
    return QStringLiteral("OLEObject");
}

void TOLEObject::SetObjectBytes(std::vector<std::uint8_t> bytes) {
    FStorage = std::move(bytes);
    FHasObject = true;
    NoteChange();
}

void TOLEObject::Edit() {
    UiServices().MessageBox(
        QStringLiteral("Eingebettete Objekte können auf diesem System nicht geöffnet werden. "
                       "Das Objekt bleibt unverändert in der Zeichnung erhalten."),
        QStringLiteral("OLE-Objekt"), TMessageKind::Information);
}

void TOLEObject::Draw(TFigureEngine& engine, bool grayed) {
    if (!FPersistent) {
        TRectangle::Draw(engine, grayed);
        return;
    }
    engine.SetPenMode(TPenMode::pmCopy);
    const TRectangleCorners c = Corners();
    const TColor pen = DrawPenColor(grayed);
    // The cross first, so that the frame lies on top of its ends.
    engine.SetPen(grayed ? pen : kCrossGray, 1, TPenStyle::psSolid);
    engine.DrawLine(c[0], c[2]);
    engine.DrawLine(c[1], c[3]);
    engine.DrawPolygon(TDoublePointArr(c.begin(), c.end()), pen, FRegion, TBrushStyle::bsClear, 0, PenStyle(),
                       FPenWidth);

    TCanvas* canvas = engine.Canvas();
    if (!canvas) return;
    std::optional<TRichTextBox> box = DeviceBox(engine, c[0], c[1], c[3], 0);
    if (!box) return;
    QTextDocument label;
    label.setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    QTextCharFormat format;
    const double boxPoints = box->Height / box->Scale / 20 / 4;
    format.setFontPointSize(std::max(1.0, std::min(kLabelPoints, boxPoints)));
    format.setForeground(ColorToQColor(pen));
    format.setBackground(QColor(Qt::white));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    QTextCursor cursor(&label);
    cursor.setBlockFormat(centred);
    cursor.insertText(QStringLiteral("OLE-Objekt"), format);
    const double height = RichText::Layout(label, box->Width / box->Scale);
    TRichTextOptions options;
    options.OffsetY = (box->Height / box->Scale - height) / 2;
    if (grayed) options.Color = TLayer::kGrayColor;
    RichText::Draw(*canvas, label, *box, options);
}

bool TOLEObject::HitTest(double x, double y) {
    return TRectangle::HitTest(x, y) || HitRegion(x, y);
}

std::unique_ptr<TFigure> TOLEObject::Clone() const {
    std::unique_ptr<TFigure> figure = TRectangle::Clone();
    auto* copy = static_cast<TOLEObject*>(figure.get());
    copy->FStorage = FStorage;
    copy->FHasObject = FHasObject;
    return figure;
}

void TOLEObject::SetProperty(const TTaggedItem& item) {
    if (item.Tag == kTagStorage && item.Kind == TTagPayload::Blob) {
        SetObjectBytes(item.Data);
        return;
    }
    // The rectangle's fill and side flags are kept, so that a record reads
    // and writes back unchanged.
    TRectangle::SetProperty(item);
}

void TOLEObject::SaveToStream(TStream& stream) const {
    TRectangle::SaveToStream(stream);
    if (FHasObject)
        WriteTaggedBlob(kTagStorage, stream, FStorage.data(), static_cast<std::int32_t>(FStorage.size()));
}

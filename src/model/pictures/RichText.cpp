#include "model/pictures/RichText.h"

#include "metafile/EmfRecords.h"
#include "metafile/MetafileRecorder.h"
#include "model/figures/FigureCopy.h"
#include "model/figures/FigureDocument.h"
#include "model/figures/FigureEngine.h"
#include "model/figures/Layer.h"
#include "model/pictures/BoxFrame.h"
#include "platform/Cp1252.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/UiServices.h"

#include <QTextCursor>
#include <cmath>
#include <string_view>

namespace {

constexpr std::uint8_t kTagContent = 150;
constexpr std::uint8_t kTagShowFrame = 91;
constexpr TColor kFrameRed = 0x0000FF;
// The content is rendered at 4 units per millimetre, with 3 units kept free
// between the box and the text.
constexpr double kCacheUnitsPerMM = 4;
constexpr double kCacheMargin = 3;
// Boxes are rendered at most this many units wide or high; a larger box
// stretches its picture.
constexpr double kCacheLimit = 16384;

TRichTextEditor& Editor() {
    static TRichTextEditor editor;
    return editor;
}

std::unique_ptr<QTextDocument> NewContent() {
    auto content = std::make_unique<QTextDocument>();
    content->setDefaultFont(QFont(QStringLiteral("Arial"), 12));
    content->setUndoRedoEnabled(false);
    return content;
}

std::unique_ptr<QTextDocument> CopyOf(const QTextDocument& content) {
    std::unique_ptr<QTextDocument> copy(content.clone());
    copy->setDefaultFont(content.defaultFont());
    copy->setUndoRedoEnabled(false);
    return copy;
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

} // namespace

const TFigureClass& TRichText::StaticClass() {
    static const TFigureClass cls = [] {
        TFigureClass c = MakeFigureClass<TRichText>(QStringLiteral("TRichText"), static_cast<int>(TShapeKind::Quad));
        c.CreateRubber = &TRectangle::CreateRectangleRubber;
        c.Commit = [](TFigureDocument* document, TLayer* layer, TFigure* rubber) -> std::unique_ptr<TFigure> {
            std::unique_ptr<TFigure> box = CommitRectangle(TRichText::StaticClass(), document, layer, rubber);
            if (box) MakeBoxUpright(*box, document, *rubber);
            return box;
        };
        return c;
    }();
    return cls;
}

const TFigureClass& TRichText::Class() const {
    return StaticClass();
}

void TRichText::SetEditor(TRichTextEditor editor) {
    Editor() = std::move(editor);
}

bool TRichText::HasEditor() {
    return static_cast<bool>(Editor());
}

void TRichText::Initialize() {
    TRectangle::Initialize();
    FContent = NewContent();
    QTextCharFormat format;
    format.setFontPointSize(8);
    QTextCursor cursor(FContent.get());
    cursor.setBlockCharFormat(format);
    cursor.insertText(QStringLiteral("Doppelclick zum Bearbeiten"), format);
    FRtf = Bytes(Rtf::Write(*FContent));
    FEdited = false;
    FShowFrame = true;
    FReadError.clear();
}

QString TRichText::GetTypeName() const {
    return QStringLiteral("RichText");
}

QString TRichText::PlainText() const {
    return FContent ? FContent->toPlainText() : QString();
}

// --- content ---

void TRichText::LoadRtf(std::vector<std::uint8_t> bytes) {
    FRtf = std::move(bytes);
    FEdited = false;
    if (!FContent) FContent = NewContent();
    const std::string_view text(reinterpret_cast<const char*>(FRtf.data()), FRtf.size());
    const Rtf::TReadResult result = Rtf::Read(text, *FContent);
    FReadError = result.Error;
    // Content that is no RTF at all is shown as plain text.
    if (!result.Ok() && FContent->isEmpty()) FContent->setPlainText(Cp1252::Decode(text));
    FCacheWidth = 0;
    FreeRegion();
    NoteChange();
}

void TRichText::SetContent(const QTextDocument& content) {
    FContent = CopyOf(content);
    FRtf = Bytes(Rtf::Write(*FContent));
    FEdited = true;
    FReadError.clear();
    FChanged = true;
    FCacheWidth = 0;
    FreeRegion();
    NoteChange();
}

void TRichText::Edit() {
    if (!Editor()) {
        UiServices().MessageBox(QStringLiteral("Der Rich-Text-Editor steht hier nicht zur Verfügung."),
                                QStringLiteral("Rich Text Editor"), TMessageKind::Information);
        return;
    }
    std::unique_ptr<QTextDocument> copy = CopyOf(*FContent);
    if (!Editor()(*copy)) return;
    // Confirming an unchanged text keeps the stored bytes as they are.
    if (Rtf::Write(*copy) == Rtf::Write(*FContent)) return;
    SetContent(*copy);
}

// --- drawing ---

void TRichText::RenderCache(int width, int height, std::optional<TColor> color) {
    constexpr double dotsPerInch = kCacheUnitsPerMM * 25.4;
    TMetafileRecorder recorder(width, height, dotsPerInch, QStringLiteral("RichText"));
    TRichTextBox box;
    box.Width = width;
    box.Height = height;
    box.Scale = dotsPerInch / RichText::kTwipsPerInch;
    box.Margin = kCacheMargin;
    TRichTextOptions options;
    options.Color = color;
    RichText::Draw(recorder, *FContent, box, options);
    FCache = recorder.Finish();
    FCacheWidth = width;
    FCacheHeight = height;
    FCacheColor = color;
}

void TRichText::Draw(TFigureEngine& engine, bool grayed) {
    if (!FPersistent) {
        TRectangle::Draw(engine, grayed);
        return;
    }
    engine.SetPenMode(TPenMode::pmCopy);
    const TRectangleCorners c = Corners();
    if (!FRegion) FRegion = std::make_unique<TDeviceRegion>(engine.PolygonRegion(TDoublePointArr(c.begin(), c.end())));
    if (!engine.Canvas() || !FContent) return;
    const double sideX = std::hypot(c[1].X - c[0].X, c[1].Y - c[0].Y) * kCacheUnitsPerMM + 1;
    const double sideY = std::hypot(c[3].X - c[0].X, c[3].Y - c[0].Y) * kCacheUnitsPerMM + 1;
    if (!(sideX < kCacheLimit) || !(sideY < kCacheLimit)) return;
    const int width = static_cast<int>(std::nearbyint(sideX));
    const int height = static_cast<int>(std::nearbyint(sideY));
    const std::optional<TColor> color = grayed ? std::optional<TColor>(TLayer::kGrayColor) : std::nullopt;
    if (FCacheWidth != width || FCacheHeight != height || FCacheColor != color || FCache.IsEmpty())
        RenderCache(width, height, color);

    // Played record by record: text laid out in advanced mode is played in the
    // mode that turns it with the box, and nothing after the end is played.
    TPlayOptions play;
    play.Filter = [](TPlayedRecord& record) {
        if (record.Type == Emf::EMR_EOF) return TRecordAction::Stop;
        if (record.Type == Emf::EMR_EXTTEXTOUTA || record.Type == Emf::EMR_EXTTEXTOUTW) {
            if (record.Bytes.size() >= 28 && record.Bytes[24] == Emf::GM_ADVANCED && record.Bytes[25] == 0 &&
                record.Bytes[26] == 0 && record.Bytes[27] == 0)
                Emf::SetTextGraphicsMode(record.Bytes, 0);
        }
        return TRecordAction::Play;
    };
    engine.DrawMetafile(FCache, {c[0], c[1], c[2], c[3]}, {DrawPenColor(grayed), FPenWidth, PenStyle()}, FRegion,
                        true, play);
}

void TRichText::DrawExtras(TFigureEngine& engine) {
    TRectangle::DrawExtras(engine);
    if (!FShowFrame) return;
    const TRectangleCorners c = Corners();
    engine.SetPenMode(TPenMode::pmCopy);
    engine.SetPen(kFrameRed, 1, TPenStyle::psDash);
    engine.MoveTo(c[0]);
    for (std::size_t i = 1; i <= 4; ++i)
        engine.LineTo(c[i % 4]);
}

bool TRichText::HitTest(double x, double y) {
    // Anywhere on the text, not only on the outline.
    return TRectangle::HitTest(x, y) || HitRegion(x, y);
}

// --- copies and records ---

std::unique_ptr<TFigure> TRichText::Clone() const {
    std::unique_ptr<TFigure> figure = TRectangle::Clone();
    auto* copy = static_cast<TRichText*>(figure.get());
    copy->FContent = CopyOf(*FContent);
    copy->FRtf = FRtf;
    copy->FEdited = FEdited;
    copy->FReadError = FReadError;
    copy->FShowFrame = FShowFrame;
    return figure;
}

void TRichText::ReadExtra(TStream& stream) {
    FFrameItems = 0;
    TRectangle::ReadExtra(stream);
}

void TRichText::SetProperty(const TTaggedItem& item) {
    if (item.Tag == kTagContent && item.Kind == TTagPayload::Blob) {
        LoadRtf(item.Data);
        return;
    }
    if (item.Tag == kTagShowFrame && item.Kind == TTagPayload::Byte) {
        // The record holds the rectangle's tag 91 (the first side flag)
        // before the box's own: the last one is the frame switch.
        if (FFrameItems++ > 0) FDimSide14 = FShowFrame;
        FShowFrame = item.AsByte() != 0;
        return;
    }
    // The rectangle's fill and side flags are kept as well, so that a
    // record reads and writes back unchanged.
    TRectangle::SetProperty(item);
}

void TRichText::SaveToStream(TStream& stream) const {
    TRectangle::SaveToStream(stream);
    WriteTaggedBlob(kTagContent, stream, FRtf.data(), static_cast<std::int32_t>(FRtf.size()));
    WriteTaggedByte(kTagShowFrame, stream, FShowFrame ? 1 : 0);
}

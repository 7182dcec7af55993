#include "platform/RichTextRender.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <algorithm>
#include <cmath>

namespace RichText {

namespace {

// The device the documents are laid out on: 1440 dots per inch, so that
// layout units are twips and point sizes become whole twips.
QPaintDevice* TwipDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(std::nearbyint(kTwipsPerInch / 0.0254));
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return &device;
}

int Round(double v) {
    return static_cast<int>(std::nearbyint(std::clamp(v, -1e9, 1e9)));
}

TFontSpec FontOf(const QTextCharFormat& format, const QTextDocument& document, const TRichTextOptions& options) {
    const QFont font = format.font();
    TFontSpec spec;
    const QStringList families = format.fontFamilies().toStringList();
    spec.Name = !families.isEmpty() && !families.front().isEmpty() ? families.front() : document.defaultFont().family();
    double points = format.fontPointSize();
    if (points <= 0) points = document.defaultFont().pointSizeF();
    if (points <= 0) points = 12;
    // Twenty twips to the point: the character height in layout units.
    spec.Height = -std::max(1, Round(points * 20));
    spec.Bold = font.weight() >= QFont::DemiBold;
    spec.Italic = font.italic();
    spec.Underline = font.underline();
    spec.StrikeOut = font.strikeOut();
    spec.Color = options.Color ? *options.Color
                               : format.foreground().style() != Qt::NoBrush
                                     ? QColorToColor(format.foreground().color())
                                     : 0;
    return spec;
}

// A stretch of one fragment on one line.
struct TRun {
    int Start; // in the block
    int End;
};

// The pieces a run is drawn in: cut at tabs, and at spaces in justified
// lines (where the layout widens them).
std::vector<TRun> Pieces(const QString& text, TRun run, bool justified) {
    std::vector<TRun> pieces;
    int start = run.Start;
    for (int i = run.Start; i <= run.End; ++i) {
        const bool cut = i == run.End || text[i] == QLatin1Char('\t') || text[i] == QChar::LineSeparator ||
                         (justified && text[i] == QLatin1Char(' '));
        if (!cut) continue;
        if (i > start) pieces.push_back({start, i});
        start = i + 1;
    }
    return pieces;
}

} // namespace

double Layout(QTextDocument& document, double widthTwips) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    if (layout->paintDevice() != TwipDevice()) layout->setPaintDevice(TwipDevice());
    document.setDocumentMargin(0);
    const double width = std::max(1.0, widthTwips);
    if (document.textWidth() != width) document.setTextWidth(width);
    return layout->documentSize().height();
}

void Draw(TCanvas& canvas, QTextDocument& document, const TRichTextBox& box, const TRichTextOptions& options) {
    if (!(box.Scale > 0) || !std::isfinite(box.Scale) || box.Width <= 0 || box.Height <= 0) return;
    const double inner = (box.Width - 2 * box.Margin) / box.Scale;
    Layout(document, inner);
    QAbstractTextDocumentLayout* layout = document.documentLayout();

    canvas.SaveState();
    const QPointF origin = box.Origin + box.Margin * (box.AxisX + box.AxisY);
    TXForm xform;
    xform.M11 = box.AxisX.x() * box.Scale;
    xform.M12 = box.AxisX.y() * box.Scale;
    xform.M21 = box.AxisY.x() * box.Scale;
    xform.M22 = box.AxisY.y() * box.Scale;
    xform.Dx = origin.x();
    xform.Dy = origin.y();
    canvas.SetWorldTransform(xform);
    if (options.Clip) {
        const double m = box.Margin / box.Scale;
        canvas.IntersectClipRect({Round(-m), Round(-m), Round(box.Width / box.Scale - m),
                                  Round(box.Height / box.Scale - m)});
    }
    canvas.SetBackgroundTransparent(true);
    canvas.SetPenMode(TPenMode::pmCopy);
    const double bottom = box.Height / box.Scale;

    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* text = block.layout();
        if (!text) continue;
        const QPointF at = layout->blockBoundingRect(block).topLeft() + QPointF(0, options.OffsetY);
        if (at.y() > bottom) break;
        const QString content = block.text();
        const bool justified = (block.blockFormat().alignment() & Qt::AlignJustify) != 0;
        for (int i = 0; i < text->lineCount(); ++i) {
            const QTextLine line = text->lineAt(i);
            const int lineStart = line.textStart();
            const int lineEnd = lineStart + line.textLength();
            const double baseline = at.y() + line.y() + line.ascent();
            for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (!fragment.isValid()) continue;
                const int fStart = fragment.position() - block.position();
                const TRun run{std::max(fStart, lineStart), std::min(fStart + fragment.length(), lineEnd)};
                if (run.Start >= run.End) continue;
                const QTextCharFormat format = fragment.charFormat();
                if (format.background().style() != Qt::NoBrush) {
                    const double x1 = at.x() + line.cursorToX(run.Start);
                    const double x2 = at.x() + line.cursorToX(run.End);
                    const TColor back = options.Color ? *options.Color : QColorToColor(format.background().color());
                    canvas.FillRect({Round(std::min(x1, x2)), Round(at.y() + line.y()), Round(std::max(x1, x2)),
                                     Round(at.y() + line.y() + line.height())},
                                    {back, TBrushStyle::bsSolid});
                }
                canvas.SetFont(FontOf(format, document, options));
                const int ascent = canvas.TextMetrics().Ascent;
                for (const TRun& piece : Pieces(content, run, justified)) {
                    const double x = at.x() + line.cursorToX(piece.Start);
                    canvas.TextOut(Round(x), Round(baseline) - ascent, content.mid(piece.Start, piece.End - piece.Start));
                }
            }
        }
    }
    canvas.RestoreState();
}

} // namespace RichText

// The state channels of the drawing and what a selection refresh publishes
// into them: the common attributes of the selection, or the defaults.
#include "document/VXDrawing.h"

namespace {
// Channels carry flags as 0 or 1.
int ChannelFlag(bool value) {
    return value ? 1 : 0;
}
} // namespace

// Registers one state engine per channel. The second argument is the numeric state and the last is
// the text. The pen width is stored as width minus 1 to match the channel's 0-based count. The
// text size keeps its default height in the slot that PublishSelectionState later sets with
// SetDouble. Every picture, line and group option starts at 0.
void TVXDrawing::CreateChannels() {
    const QString noText;
    AddEventEngine(DocChannel::FontColor, FFont.Color, 0, noText);
    AddEventEngine(DocChannel::PenColor, FDefaults.PenColor, 0, noText);
    AddEventEngine(DocChannel::BrushColor, FDefaults.BrushColor, 0, noText);
    AddEventEngine(DocChannel::PenStyle, static_cast<int>(FDefaults.PenStyle), 0, noText);
    AddEventEngine(DocChannel::BrushStyle, static_cast<int>(FDefaults.BrushStyle), 0, noText);
    AddEventEngine(DocChannel::RowStyle, static_cast<int>(FDefaults.RowStyle), 0, noText);
    AddEventEngine(DocChannel::PenWidth, FDefaults.PenWidth - 1, 0, noText);
    AddEventEngine(DocChannel::FontName, 0, 0, FFont.Name);
    AddEventEngine(DocChannel::ArcStyle, static_cast<int>(FDefaults.ArcStyle), 0, noText);
    AddEventEngine(DocChannel::FontCharset, CharsetIndex(FFont.Charset), 0, noText);
    AddEventEngine(DocChannel::TextSize, 8, FDefaults.TextHeight, noText);
    AddEventEngine(DocChannel::Bold, ChannelFlag(FFont.Bold), 0, noText);
    AddEventEngine(DocChannel::Italic, ChannelFlag(FFont.Italic), 0, noText);
    AddEventEngine(DocChannel::Underline, ChannelFlag(FFont.Underline), 0, noText);
    AddEventEngine(DocChannel::StrikeOut, ChannelFlag(FFont.StrikeOut), 0, noText);
    AddEventEngine(DocChannel::PolylineClosed, ChannelFlag(FDefaults.PLineClosed), 0, noText);
    AddEventEngine(DocChannel::PictureTransparent, 0, 0, noText);
    AddEventEngine(DocChannel::PictureClipped, 0, 0, noText);
    AddEventEngine(DocChannel::LineBounded, 0, 0, noText);
    AddEventEngine(DocChannel::InvertArc, 0, 0, noText);
    AddEventEngine(DocChannel::MirrorPictures, 0, 0, noText);
    AddEventEngine(DocChannel::WeldPolyline, 0, 0, noText);
    AddEventEngine(DocChannel::SegmentsKind, 0, 0, noText);
    AddEventEngine(DocChannel::Ungroup, 0, 0, noText);
    AddEventEngine(DocChannel::Group, 0, 0, noText);
    AddEventEngine(DocChannel::RulerMode, static_cast<int>(FRulerMode), 0, noText);
    AddEventEngine(DocChannel::Control, ControlId(), 0, noText);
}

// Pushes the selection's common attributes into the channels. Each helper skips a channel id that
// was never registered. numeric replaces only the numeric state and keeps the channel's text and
// double.
void TVXDrawing::PublishSelectionState() {
    auto numeric = [this](int id, int value) {
        if (TEventEngine* channel = Channel(id)) channel->SetState(value, channel->StrVal, channel->DblVal);
    };
    auto value = [this](int id, int v) {
        if (TEventEngine* channel = Channel(id)) channel->SetValue(v);
    };
    auto enabled = [this](int id, bool on) {
        if (TEventEngine* channel = Channel(id)) channel->SetEnabled(on);
    };
    auto enabledValue = [this](int id, int v) {
        if (TEventEngine* channel = Channel(id)) channel->SetEnabledValue(v);
    };

    numeric(DocChannel::BrushStyle, static_cast<int>(GetSlcBrushStyle()));
    numeric(DocChannel::PenStyle, static_cast<int>(GetSlcPenStyle()));
    const int penWidth = GetSlcPenWidth(); // the channel counts from 0
    // The minimum int is passed on unchanged, since subtracting 1 from it would overflow. Any
    // other width w goes out as w - 1; for example, 3 is published as 2.
    numeric(DocChannel::PenWidth, penWidth == std::numeric_limits<int>::min() ? penWidth : penWidth - 1);
    numeric(DocChannel::RowStyle, static_cast<int>(GetSlcRowStyle()));
    numeric(DocChannel::PenColor, GetSlcPenColor());
    numeric(DocChannel::BrushColor, GetSlcBrushColor());
    const TFontSpec font = GetSlcFont();
    numeric(DocChannel::FontColor, font.Color);
    // Only the text changes; the numeric and double parts are written back as they were.
    if (TEventEngine* channel = Channel(DocChannel::FontName))
        channel->SetState(channel->Numval, font.Name, channel->DblVal);
    if (TEventEngine* channel = Channel(DocChannel::TextSize)) {
        const double size = GetSlcFontSize();
        // A size of zero or less is published as 80.0.
        channel->SetDouble(size > 0 ? size : 80.0);
    }
    value(DocChannel::FontCharset, CharsetIndex(font.Charset));
    numeric(DocChannel::Bold, ChannelFlag(font.Bold));
    numeric(DocChannel::Italic, ChannelFlag(font.Italic));
    numeric(DocChannel::Underline, ChannelFlag(font.Underline));
    numeric(DocChannel::StrikeOut, ChannelFlag(font.StrikeOut));
    value(DocChannel::PolylineClosed, ChannelFlag(GetSlcPolylineClosed()));
    // The picture options get the selection's flag only when it holds a picture. Otherwise they
    // are only disabled, and their value stays as it was.
    if (FSelectionCounts.Pictures > 0) {
        enabledValue(DocChannel::PictureTransparent, ChannelFlag(GetSlcImageTransparent()));
        enabledValue(DocChannel::PictureClipped, ChannelFlag(GetSlcImageClipped()));
        enabled(DocChannel::MirrorPictures, true);
    } else {
        enabled(DocChannel::PictureTransparent, false);
        enabled(DocChannel::PictureClipped, false);
        enabled(DocChannel::MirrorPictures, false);
    }
    // Bounding applies to lines and polylines alike, so either kind enables it.
    if (FSelectionCounts.Lines > 0 || FSelectionCounts.Polylines > 0)
        enabledValue(DocChannel::LineBounded, ChannelFlag(GetSlcLineBounded()));
    else
        enabled(DocChannel::LineBounded, false);
    value(DocChannel::ArcStyle, static_cast<int>(GetSlcArcStyle()));
    enabled(DocChannel::InvertArc, FSelectionCounts.Arcs > 0);
    enabled(DocChannel::WeldPolyline, FSelectionCounts.Lines > 0);
    enabled(DocChannel::SegmentsKind, FSelectionCounts.Polylines > 0);
    enabled(DocChannel::Ungroup, FSelectionCounts.Groups > 0);
    // Grouping is offered for any non-empty selection, even a single figure.
    enabled(DocChannel::Group, !FSelection.empty());
}

void TVXDrawing::RefreshHandlesOf(const std::vector<TFigure*>& figures) {
    // One canvas scope covers both the handle refresh of the given figures and the redraw of the
    // selection points of every selected figure.
    TCanvasScope canvas(*this);
    for (TFigure* figure : figures)
        figure->RefreshHandles();
    DrawSelectionPoints();
}

void TVXDrawing::PublishChannel(int channel, int value) {
    // An unknown channel id is ignored, here and in PublishChannelNumber.
    if (TEventEngine* engine = Channel(channel)) engine->SetValue(value);
}

void TVXDrawing::PublishChannelNumber(int channel, double value) {
    if (TEventEngine* engine = Channel(channel)) engine->SetDouble(value);
}

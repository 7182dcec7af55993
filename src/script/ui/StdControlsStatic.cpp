/*
 * Implements the script label, group box and scroll bar over a QLabel, QGroupBox and QScrollBar,
 * each reached by casting the widget the base control holds. Every accessor tolerates a null
 * widget, returning an empty text, false or 0. The label keeps its own AutoSize flag and re-runs
 * FitText after each change to the caption, word wrap or AutoSize; FitText resizes the widget and
 * tells ControlAlign. The scroll bar's Qt valueChanged signal feeds its ONCHANGE relay, so any
 * path that moves the value, including TakeAnswer, fires the script event.
 */
#include "script/ui/StdControlsStatic.h"

#include "script/RtlText.h"
#include "script/ScriptErrors.h"
#include "script/ui/ControlAlign.h"

#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

#include <limits>

namespace {

// Shared error for setters given a value outside the enumeration or range they accept.
[[noreturn]] void InvalidStaticValue() {
    throw EScriptError("Invalid property value");
}

} // namespace

// --- TScriptLabel ---

TScriptLabel::TScriptLabel(std::string className) : TScriptControl(std::move(className), new QLabel) {
    // Top-left alignment matches Alignment 0. Plain text makes markup in a caption show literally.
    // The 65x17 size lasts only while AutoSize is off, because the FitText call below replaces it
    // (AutoSize starts true).
    QLabel* label = Label();
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setTextFormat(Qt::PlainText);
    label->resize(65, 17);
    FitText();
}

QLabel* TScriptLabel::Label() const {
    return static_cast<QLabel*>(Widget());
}

std::string TScriptLabel::Caption() const {
    QLabel* label = Label();
    return label ? ScriptUi::ScriptText(label->text()) : std::string();
}

void TScriptLabel::SetCaption(const std::string& text) {
    if (QLabel* label = Label()) label->setText(ScriptUi::QtText(text));
    FitText();
}

// With AutoSize off the size stays as the script set it. With WordWrap the width is kept and the
// height follows heightForWidth, but is never less than one font line. Otherwise the label takes
// its sizeHint. ControlAlign is told afterwards so that aligned layouts follow the new size.
void TScriptLabel::FitText() {
    QLabel* label = Label();
    if (!label || !FAutoSize) return;
    if (label->wordWrap())
        label->resize(label->width(),
                      std::max(label->heightForWidth(label->width()), label->fontMetrics().height()));
    else
        label->resize(label->sizeHint());
    ControlAlign::ControlChanged(*this);
}

void TScriptLabel::SetAlignment(std::int32_t alignment) {
    // Indexed by the Alignment value. The check below keeps the index within 0..2, and the
    // vertical alignment is always top.
    static const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    if (alignment < 0 || alignment > 2) InvalidStaticValue();
    FAlignment = alignment;
    if (QLabel* label = Label()) label->setAlignment(alignments[alignment] | Qt::AlignTop);
}

void TScriptLabel::SetAutoSize(bool on) {
    FAutoSize = on;
    FitText();
}

// The focus control is held as a QPointer to its widget, so once that widget is destroyed this
// returns null. Otherwise the script control is found again from the widget.
TScriptControl* TScriptLabel::FocusControl() const {
    return FFocusControl ? dynamic_cast<TScriptControl*>(TScriptQtComponent::Of(FFocusControl.data()))
                         : nullptr;
}

void TScriptLabel::SetFocusControl(TScriptControl* control) {
    // A label cannot name itself. A null control clears the buddy.
    if (control == this) InvalidStaticValue();
    FFocusControl = control ? control->Widget() : nullptr;
    if (QLabel* label = Label()) label->setBuddy(FFocusControl.data());
}

void TScriptLabel::SetTransparent(bool on) {
    FTransparent = on;
    // Transparent turns off the label's own background fill, so the parent shows through.
    if (QLabel* label = Label()) label->setAutoFillBackground(!on);
}

bool TScriptLabel::WordWrap() const {
    QLabel* label = Label();
    return label && label->wordWrap();
}

void TScriptLabel::SetWordWrap(bool on) {
    if (QLabel* label = Label()) label->setWordWrap(on);
    FitText();
}

// --- TScriptGroupBox ---

TScriptGroupBox::TScriptGroupBox() : TScriptControl("TGROUPBOX", new QGroupBox) {
    Widget()->resize(185, 105);
}

std::string TScriptGroupBox::Caption() const {
    auto* box = static_cast<QGroupBox*>(Widget());
    return box ? ScriptUi::ScriptText(box->title()) : std::string();
}

void TScriptGroupBox::SetCaption(const std::string& text) {
    if (auto* box = static_cast<QGroupBox*>(Widget())) box->setTitle(ScriptUi::QtText(text));
}

// --- TScriptScrollBar ---

TScriptScrollBar::TScriptScrollBar() : TScriptControl("TSCROLLBAR", new QScrollBar(Qt::Horizontal)) {
    // The bar starts horizontal with a range of 0..100 and both steps set to 1.
    QScrollBar* bar = Bar();
    bar->resize(121, 16);
    bar->setRange(0, 100);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // FSignals is the connection's context, so the connection lasts only as long as this control's
    // FSignals. Any value change fires ONCHANGE, whether it comes from the user, from SetPosition
    // or from a range change that clamps the value.
    QObject::connect(bar, &QScrollBar::valueChanged, &FSignals, [this] { FChange.Fire(*this, "ONCHANGE"); });
}

QScrollBar* TScriptScrollBar::Bar() const {
    return static_cast<QScrollBar*>(Widget());
}

std::string TScriptScrollBar::EventType(std::string_view name) const {
    if (name == "ONCHANGE") return "TNOTIFYEVENT";
    return TScriptControl::EventType(name);
}

void TScriptScrollBar::TakeAnswer(const std::string& value) {
    // Spaces around the number are ignored, so " 5 " gives 5. A non-number raises. SetPosition
    // then applies the bar's own clamping to the range.
    const auto position = ScriptRtl::ParseInteger(ScriptRtl::Trim(value));
    if (!position) throw EScriptError("Invalid answer \"" + value + "\": expected a position");
    SetPosition(*position);
}

std::int32_t TScriptScrollBar::Kind() const {
    QScrollBar* bar = Bar();
    return bar && bar->orientation() == Qt::Vertical ? 1 : 0;
}

void TScriptScrollBar::SetKind(std::int32_t kind) {
    if (kind != 0 && kind != 1) InvalidStaticValue();
    QScrollBar* bar = Bar();
    // An unchanged Kind returns early, so width and height swap only on a real turn; for example,
    // 121x16 horizontal becomes 16x121 vertical.
    if (!bar || kind == Kind()) return;
    bar->setOrientation(kind == 1 ? Qt::Vertical : Qt::Horizontal);
    bar->resize(bar->height(), bar->width());
    ControlAlign::ControlChanged(*this);
}

std::int32_t TScriptScrollBar::LargeChange() const {
    QScrollBar* bar = Bar();
    return bar ? bar->pageStep() : 0;
}

void TScriptScrollBar::SetLargeChange(std::int32_t change) {
    // SmallChange accepts the same 1..32767 range.
    if (change < 1 || change > 32767) InvalidStaticValue();
    if (QScrollBar* bar = Bar()) bar->setPageStep(change);
}

std::int32_t TScriptScrollBar::SmallChange() const {
    QScrollBar* bar = Bar();
    return bar ? bar->singleStep() : 0;
}

void TScriptScrollBar::SetSmallChange(std::int32_t change) {
    if (change < 1 || change > 32767) InvalidStaticValue();
    if (QScrollBar* bar = Bar()) bar->setSingleStep(change);
}

std::int32_t TScriptScrollBar::Max() const {
    QScrollBar* bar = Bar();
    return bar ? bar->maximum() : 0;
}

void TScriptScrollBar::SetMax(std::int32_t max) {
    QScrollBar* bar = Bar();
    if (!bar) return;
    // A Max below Min raises, so setting Max never moves the minimum. A Max equal to Min is
    // allowed.
    if (max < bar->minimum()) throw EScriptError("Scrollbar property out of range");
    bar->setMaximum(max);
}

std::int32_t TScriptScrollBar::Min() const {
    QScrollBar* bar = Bar();
    return bar ? bar->minimum() : 0;
}

void TScriptScrollBar::SetMin(std::int32_t min) {
    QScrollBar* bar = Bar();
    if (!bar) return;
    // Mirrors SetMax: a Min above Max raises, so the maximum is never moved.
    if (min > bar->maximum()) throw EScriptError("Scrollbar property out of range");
    bar->setMinimum(min);
}

std::int32_t TScriptScrollBar::Position() const {
    QScrollBar* bar = Bar();
    return bar ? bar->value() : 0;
}

void TScriptScrollBar::SetPosition(std::int32_t position) {
    // The bar clamps the value to [Min, Max] and emits valueChanged, and with it OnChange, only
    // when the value actually differs.
    if (QScrollBar* bar = Bar()) bar->setValue(position);
}

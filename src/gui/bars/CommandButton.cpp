// The command buttons of the bars.
#include "gui/bars/CommandButton.h"

#include "gui/bars/BarLook.h"

#include <QEnterEvent>
#include <QPainter>
#include <QPointer>

namespace {

// Tools, toggles and members of a radio group keep their down state.
bool IsLatching(const TVexalCommand* command) {
    return dynamic_cast<const TToolCommand*>(command) || dynamic_cast<const TVXToggleCommand*>(command) ||
           (command && command->GroupList);
}

int PlainWidth(const QImage& glyph, const QString& caption) {
    if (!glyph.isNull()) return std::max(22, glyph.width() + 6);
    return std::max(22, BarLook::TextWidth(caption) + 8);
}

} // namespace

// --- TCommandButton ---

TCommandButton::TCommandButton(TCommandInstance& instance, QWidget* parent)
    : QAbstractButton(parent), FGlyph(instance.Glyph), FCaption(instance.Caption) {
    setFont(BarLook::BarFont());
    setToolTip(instance.Caption);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setCheckable(IsLatching(instance.Command));
    setFixedSize(PlainWidth(FGlyph, FCaption), kHeight);
    connect(this, &QAbstractButton::clicked, this, [this] { Run(); });
}

void TCommandButton::Run() {
    TCommandInstance* instance = Instance();
    if (!instance || !instance->Command) return;
    QPointer<TCommandButton> alive(this);
    instance->Command->Execute(instance);
    // The command may not have changed (no drawing control): the button shows
    // the command's state, not the click's.
    if (alive && Instance()) Instance()->ShowState();
}

void TCommandButton::ShowState(const TVexalCommand& command) {
    setEnabled(command.Enabled);
    if (auto* tool = dynamic_cast<const TToolCommand*>(&command))
        setChecked(tool->Active);
    else if (auto* toggle = dynamic_cast<const TVXToggleCommand*>(&command))
        setChecked(toggle->State);
    update();
}

void TCommandButton::enterEvent(QEnterEvent* event) {
    QAbstractButton::enterEvent(event);
    if (TCommandInstance* instance = Instance(); instance && instance->Command) instance->Command->MouseEnter(instance);
    update();
}

void TCommandButton::leaveEvent(QEvent* event) {
    QAbstractButton::leaveEvent(event);
    if (TCommandInstance* instance = Instance(); instance && instance->Command) instance->Command->MouseLeave(instance);
    update();
}

void TCommandButton::PaintFace(QPainter& painter) {
    const QRect box = rect();
    const bool down = isDown() || isChecked();
    if (isChecked() && !isDown() && !underMouse()) painter.fillRect(box.adjusted(1, 1, -1, -1), QColor(230, 230, 230));
    if (down)
        BarLook::DrawEdge(painter, box, false);
    else if (underMouse() && isEnabled())
        BarLook::DrawEdge(painter, box, true);
}

void TCommandButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFace(painter);
    const qreal ratio = devicePixelRatioF();
    BarLook::DrawGlyph(painter, 3, 3, FGlyph, isEnabled(), ratio);
    if (FGlyph.isNull()) BarLook::DrawBarText(painter, 2, height() > 21 ? 4 : 2, FCaption, isEnabled());
}

// --- TColorCommandButton ---

TColorCommandButton::TColorCommandButton(TCommandInstance& instance, QWidget* parent)
    : TCommandButton(instance, parent) {
    setCheckable(false);
    int width = FGlyph.isNull() ? 16 + BarLook::TextWidth(FCaption) + 10 : 38;
    width = std::max(width, 22) + 10;
    setFixedSize(width, kHeight);
}

void TColorCommandButton::ShowState(const TVexalCommand& command) {
    if (auto* color = dynamic_cast<const TVXColorCommand*>(&command)) FColor = color->Color;
    TCommandButton::ShowState(command);
}

QRect TColorCommandButton::SwatchRect() const {
    return FGlyph.isNull() ? QRect(3, 5, 12, 12) : QRect(21, 5, 12, 12);
}

void TColorCommandButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFace(painter);
    BarLook::DrawGlyph(painter, 3, 3, FGlyph, isEnabled(), devicePixelRatioF());
    BarLook::DrawSwatch(painter, SwatchRect(), FColor);
    if (FGlyph.isNull()) BarLook::DrawBarText(painter, 18, height() > 21 ? 4 : 2, FCaption, isEnabled());
    const QRect drop(width() - 12, 2, 12, 18);
    if (underMouse() && isEnabled()) BarLook::DrawEdge(painter, drop.adjusted(0, 0, -1, -1), true);
    BarLook::DrawDropTriangle(painter, drop, isEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80));
}

// --- TOptionsCommandButton ---

TOptionsCommandButton::TOptionsCommandButton(TCommandInstance& instance, QWidget* parent)
    : TCommandButton(instance, parent) {
    setCheckable(false);
    int glyphWidth = 16;
    if (auto* options = dynamic_cast<TVXOptionsCommand*>(instance.Command)) glyphWidth = options->GlyphWidth;
    setFixedSize(glyphWidth + 16, kHeight);
}

void TOptionsCommandButton::ShowState(const TVexalCommand& command) {
    if (auto* options = dynamic_cast<const TVXOptionsCommand*>(&command)) {
        const std::size_t index = options->ItemIndex;
        FPicture = index < options->OptionGlyphs.size() ? options->OptionGlyphs[index] : QImage();
        setToolTip(index < static_cast<std::size_t>(options->Options.size())
                       ? options->Caption + QStringLiteral(": ") + options->Options.at(static_cast<int>(index))
                       : options->Caption);
    }
    TCommandButton::ShowState(command);
}

void TOptionsCommandButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFace(painter);
    BarLook::DrawGlyph(painter, 3, 3, FPicture, isEnabled(), devicePixelRatioF());
    const QRect drop(width() - 12, 2, 12, 18);
    if (underMouse() && isEnabled()) BarLook::DrawEdge(painter, drop.adjusted(0, 0, -1, -1), true);
    BarLook::DrawDropTriangle(painter, drop, isEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80));
}

// --- TListCommandButton ---

TListCommandButton::TListCommandButton(TCommandInstance& instance, QWidget* parent, bool menuBarLook)
    : TCommandButton(instance, parent), FMenuBarLook(menuBarLook) {
    setCheckable(false);
    const int text = BarLook::TextWidth(FCaption);
    if (menuBarLook)
        setFixedSize(text + 8, 18);
    else
        setFixedSize(10 + (FGlyph.isNull() ? 0 : 22) + text + 8, kHeight);
}

void TListCommandButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    PaintFace(painter);
    if (FMenuBarLook) {
        BarLook::DrawBarText(painter, 4, 2, FCaption, isEnabled());
        return;
    }
    int x = 2;
    if (!FGlyph.isNull()) {
        BarLook::DrawGlyph(painter, 3, 3, FGlyph, isEnabled(), devicePixelRatioF());
        x = 24;
    }
    BarLook::DrawBarText(painter, x, height() > 21 ? 4 : 2, FCaption, isEnabled());
    BarLook::DrawDropTriangle(painter, QRect(width() - 10, 2, 8, 18),
                              isEnabled() ? Qt::black : QColor(0x80, 0x80, 0x80));
}

// --- TBarSeparator ---

TBarSeparator::TBarSeparator(QWidget* parent) : QWidget(parent) {
    setFixedSize(10, 10);
}

void TBarSeparator::SetVertical(bool vertical) {
    FVertical = vertical;
    if (vertical)
        setFixedSize(10, TCommandButton::kHeight);
    else
        setFixedSize(TCommandButton::kHeight, 10);
    update();
}

void TBarSeparator::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (FVertical) {
        const int x = width() / 2 - 1;
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(x, 2, x, height() - 3);
        painter.setPen(Qt::white);
        painter.drawLine(x + 1, 2, x + 1, height() - 3);
    } else {
        const int y = height() / 2 - 1;
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawLine(2, y, width() - 3, y);
        painter.setPen(Qt::white);
        painter.drawLine(2, y + 1, width() - 3, y + 1);
    }
}

// The style, font and text size combos.
#include "gui/bars/StyleCombos.h"

#include "gui/bars/BarLook.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalBlocker>
#include <cmath>

namespace {

constexpr int kPictureWidth = 60;
constexpr int kPictureHeight = 14;

QIcon Picture(int index, void (*draw)(int, QPainter&, const QRect&)) {
    const qreal ratio = std::max<qreal>(1.0, qApp ? qApp->devicePixelRatio() : 1.0);
    QPixmap pixmap(static_cast<int>(kPictureWidth * ratio), static_cast<int>(kPictureHeight * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    draw(index, painter, QRect(0, 0, kPictureWidth, kPictureHeight));
    return QIcon(pixmap);
}

void DrawBrushStyle(int index, QPainter& painter, const QRect& area) {
    // Solid, clear, horizontal, vertical, forward and backward diagonal, cross, diagonal cross.
    static constexpr Qt::BrushStyle kStyles[] = {Qt::SolidPattern,   Qt::NoBrush,      Qt::HorPattern,
                                                 Qt::VerPattern,     Qt::FDiagPattern, Qt::BDiagPattern,
                                                 Qt::CrossPattern,   Qt::DiagCrossPattern};
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(Qt::black, kStyles[index]));
    painter.drawRect(area.adjusted(2, 1, -3, -2));
}

void DrawPenStyle(int index, QPainter& painter, const QRect& area) {
    // Solid, dash, dot, dash-dot, dash-dot-dot, clear.
    static constexpr Qt::PenStyle kStyles[] = {Qt::SolidLine,   Qt::DashLine,       Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine, Qt::NoPen};
    painter.setPen(QPen(Qt::black, 1, kStyles[index]));
    const int y = area.center().y();
    painter.drawLine(area.left() + 2, y, area.right() - 2, y);
}

void DrawArrowHead(QPainter& painter, QPoint tip, int direction, bool filled) {
    // 10 × 10: the tip and the two corners ten pixels back.
    QPolygon head;
    head << tip << QPoint(tip.x() - 10 * direction, tip.y() - 5) << QPoint(tip.x() - 10 * direction, tip.y() + 5);
    painter.setBrush(filled ? QBrush(Qt::black) : QBrush(Qt::white));
    painter.drawPolygon(head);
}

void DrawRowStyle(int index, QPainter& painter, const QRect& area) {
    // None, right/left/both solid, right/left/both light.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    const int y = area.center().y();
    const QPoint left(area.left() + 2, y);
    const QPoint right(area.right() - 2, y);
    painter.drawLine(left, right);
    if (index == 0) return;
    const bool filled = index <= 3;
    const int ends = (index - 1) % 3; // 0 right, 1 left, 2 both
    if (ends == 0 || ends == 2) DrawArrowHead(painter, right, 1, filled);
    if (ends == 1 || ends == 2) DrawArrowHead(painter, left, -1, filled);
}

void DrawPenWidth(int index, QPainter& painter, const QRect& area) {
    painter.setPen(QPen(Qt::black, index + 1, Qt::SolidLine, Qt::FlatCap));
    const int y = area.center().y();
    painter.drawLine(area.left() + 2, y, area.right() - 2, y);
}

} // namespace

// --- style combos ---

TStyleCommandCombo::TStyleCommandCombo(TCommandInstance& instance, QWidget* parent, int entries,
                                       void (*draw)(int, QPainter&, const QRect&))
    : QComboBox(parent) {
    setFont(BarLook::BarFont());
    setFixedWidth(90);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(instance.Caption);
    setIconSize(QSize(kPictureWidth, kPictureHeight));
    for (int i = 0; i < entries; ++i) addItem(Picture(i, draw), QString());
    connect(this, &QComboBox::activated, this, [this](int index) {
        TCommandInstance* placement = Instance();
        if (!placement) return;
        if (auto* style = dynamic_cast<TStyleCommand*>(placement->Command)) style->Choose(index);
    });
}

void TStyleCommandCombo::ShowState(const TVexalCommand& command) {
    const QSignalBlocker block(this);
    setEnabled(command.Enabled);
    if (auto* style = dynamic_cast<const TStyleCommand*>(&command))
        setCurrentIndex(style->ItemIndex < count() ? style->ItemIndex : -1);
}

TBSCommandCombo::TBSCommandCombo(TCommandInstance& instance, QWidget* parent)
    : TStyleCommandCombo(instance, parent, 8, DrawBrushStyle) {}
TPSCommandCombo::TPSCommandCombo(TCommandInstance& instance, QWidget* parent)
    : TStyleCommandCombo(instance, parent, 6, DrawPenStyle) {}
TRSCommandCombo::TRSCommandCombo(TCommandInstance& instance, QWidget* parent)
    : TStyleCommandCombo(instance, parent, 7, DrawRowStyle) {}
TPWCommandCombo::TPWCommandCombo(TCommandInstance& instance, QWidget* parent)
    : TStyleCommandCombo(instance, parent, 10, DrawPenWidth) {
    for (int i = 0; i < count(); ++i) setItemText(i, QString::number(i + 1));
}

// --- fonts ---

QStringList ScreenFontNames() {
    QStringList names = QFontDatabase::families();
    names.removeAll(QStringLiteral("Default"));
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

TFontCommandCombo::TFontCommandCombo(TCommandInstance& instance, QWidget* parent) : QComboBox(parent) {
    setFont(BarLook::BarFont());
    setFixedWidth(140);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(instance.Caption);
    setMaxVisibleItems(16);
    addItems(ScreenFontNames());
    connect(this, &QComboBox::activated, this, [this](int index) {
        TCommandInstance* placement = Instance();
        if (!placement) return;
        if (auto* font = dynamic_cast<TVXFontNameCommand*>(placement->Command)) font->Choose(itemText(index));
    });
}

void TFontCommandCombo::ShowState(const TVexalCommand& command) {
    const QSignalBlocker block(this);
    setEnabled(command.Enabled);
    if (auto* font = dynamic_cast<const TVXFontNameCommand*>(&command))
        setCurrentIndex(findText(font->FontName, Qt::MatchExactly));
}

// --- text sizes ---

QStringList TextSizeEntries() {
    QStringList entries;
    for (int size = 4; size <= 15; ++size) entries << QString::number(size);
    for (int size : {20, 22, 24, 28, 30, 36, 38, 40}) entries << QString::number(size);
    return entries;
}

TTextSizeCommandCombo::TTextSizeCommandCombo(TCommandInstance& instance, QWidget* parent) : QComboBox(parent) {
    setFont(BarLook::BarFont());
    setFixedWidth(45);
    setFocusPolicy(Qt::ClickFocus);
    setToolTip(instance.Caption);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    addItems(TextSizeEntries());
    connect(this, &QComboBox::activated, this, [this](int /*index*/) { Take(); });
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { Take(); });
}

void TTextSizeCommandCombo::Take() {
    TCommandInstance* placement = Instance();
    if (!placement) return;
    auto* size = dynamic_cast<TVXTextSizeCommand*>(placement->Command);
    if (!size) return;
    QPointer<TTextSizeCommandCombo> alive(this);
    size->Choose(currentText());
    // Text that is no number leaves the command as it was: show its size again.
    if (alive && Instance()) Instance()->ShowState();
}

void TTextSizeCommandCombo::ShowState(const TVexalCommand& command) {
    const QSignalBlocker block(this);
    setEnabled(command.Enabled);
    if (auto* size = dynamic_cast<const TVXTextSizeCommand*>(&command))
        setEditText(size->TextSize > 0 && std::isfinite(size->TextSize) ? QString::number(size->TextSize)
                                                                          : QString());
}

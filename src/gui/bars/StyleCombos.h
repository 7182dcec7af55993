#pragma once
// The combo boxes of the style, font and text size commands. Each is one
// placement's view; a choice goes to its command.

#include "gui/VexalCommand.h"

#include <QComboBox>

// A fixed list of pictures: the entry index is the style value.
class TStyleCommandCombo : public QComboBox, public TInstanceView {
public:
    void ShowState(const TVexalCommand& command) override;

protected:
    // Fills the entries with pictures drawn by `draw` (entry index, picture).
    TStyleCommandCombo(TCommandInstance& instance, QWidget* parent, int entries,
                       void (*draw)(int index, QPainter& painter, const QRect& area));
};

// Brush styles: eight rectangles, each filled with brush style = index.
class TBSCommandCombo : public TStyleCommandCombo {
public:
    TBSCommandCombo(TCommandInstance& instance, QWidget* parent);
};
// Pen styles: six lines, each drawn with pen style = index.
class TPSCommandCombo : public TStyleCommandCombo {
public:
    TPSCommandCombo(TCommandInstance& instance, QWidget* parent);
};
// Line ends: the seven line-end styles, arrowheads filled ("Solid") or open ("Light").
class TRSCommandCombo : public TStyleCommandCombo {
public:
    TRSCommandCombo(TCommandInstance& instance, QWidget* parent);
};
// Pen widths "1" to "10", each a line of that width.
class TPWCommandCombo : public TStyleCommandCombo {
public:
    TPWCommandCombo(TCommandInstance& instance, QWidget* parent);
};

// The screen fonts, sorted, without "Default"; the choice sets the font name.
class TFontCommandCombo : public QComboBox, public TInstanceView {
public:
    TFontCommandCombo(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;
};

// Text sizes "4" … "15", "20" … "40"; any number may be typed.
class TTextSizeCommandCombo : public QComboBox, public TInstanceView {
public:
    TTextSizeCommandCombo(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;

private:
    void Take();
};

// The entries of the text size combo.
QStringList TextSizeEntries();
// The fonts the font combo lists.
QStringList ScreenFontNames();

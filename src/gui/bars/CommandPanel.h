#pragma once
// The status panel of an info command and the command-line edit of an edit
// command. Both carry the command's number as their "Tag" property.

#include "gui/VexalCommand.h"

#include <QLabel>
#include <QLineEdit>

// 120 × 18, lowered, text left-aligned; clicks do nothing. In the bottom
// dock the bar may let it grow (SetStretch).
class TCommandPanel : public QLabel, public TInstanceView {
public:
    TCommandPanel(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;
    // Grows to the room left in its bar (true) or keeps its own width.
    void SetStretch(bool stretch);

    static constexpr int kWidth = 120;
    static constexpr int kHeight = 18;
};

// 120 wide, monospace; Enter runs the line, Up and Down walk the history.
class TCommandEdit : public QLineEdit, public TInstanceView {
public:
    TCommandEdit(TCommandInstance& instance, QWidget* parent);
    void ShowState(const TVexalCommand& command) override;
    void SetStretch(bool stretch);

    static constexpr int kWidth = 120;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Makes a stretchable control (panel or edit) grow or keep its width; false
// for any other widget.
bool SetControlStretch(QWidget* control, bool stretch);

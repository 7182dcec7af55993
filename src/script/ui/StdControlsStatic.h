#pragma once
// Controls of scripts that show rather than take input: TLabel (QLabel) and
// TGroupBox (QGroupBox, a control that holds others); and TScrollBar
// (QScrollBar), whose position scripts read.

#include "script/ui/StdControlsCommon.h"

#include <QObject>
#include <QPointer>

class QGroupBox;
class QLabel;
class QScrollBar;

class TScriptLabel : public TScriptControl {
public:
    // TLABEL or TCUSTOMLABEL.
    explicit TScriptLabel(std::string className = "TLABEL");

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;

    // taLeftJustify 0, taRightJustify 1, taCenter 2.
    std::int32_t Alignment() const { return FAlignment; }
    void SetAlignment(std::int32_t alignment);
    // The label takes the size of its text (with WordWrap: the height for
    // its width).
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool on);
    // The control that gets the focus for the label's accelerator key.
    TScriptControl* FocusControl() const;
    void SetFocusControl(TScriptControl* control);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool on);
    bool WordWrap() const;
    void SetWordWrap(bool on);

    QLabel* Label() const;

private:
    void FitText();

    std::int32_t FAlignment = 0;
    bool FAutoSize = true;
    bool FTransparent = false;
    QPointer<QWidget> FFocusControl;
};

class TScriptGroupBox : public TScriptControl {
public:
    TScriptGroupBox();
    // The title.
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
};

class TScriptScrollBar : public TScriptControl {
public:
    TScriptScrollBar();

    std::string EventType(std::string_view name) const override;
    // A position: the bar moves there (OnChange).
    void TakeAnswer(const std::string& value) override;

    // sbHorizontal 0, sbVertical 1; turning the bar swaps width and height.
    std::int32_t Kind() const;
    void SetKind(std::int32_t kind);
    std::int32_t LargeChange() const;
    void SetLargeChange(std::int32_t change);
    std::int32_t SmallChange() const;
    void SetSmallChange(std::int32_t change);
    // Min may not exceed Max ("Scrollbar property out of range"); the
    // position stays between them.
    std::int32_t Max() const;
    void SetMax(std::int32_t max);
    std::int32_t Min() const;
    void SetMin(std::int32_t min);
    std::int32_t Position() const;
    void SetPosition(std::int32_t position);

    QScrollBar* Bar() const;

private:
    StdControls::TEventRelay FChange;
    QObject FSignals;
};

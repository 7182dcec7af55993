#pragma once
// Edits of scripts: TEdit on a QLineEdit and TMemo on a QPlainTextEdit,
// with what both share as TCustomEdit (selection, clipboard, Modified,
// ReadOnly) and the memo's lines as a TStrings that is the memo itself.

#include "script/ui/StdControlsCommon.h"

#include <QObject>
#include <memory>

class QLineEdit;
class QPlainTextEdit;

class TScriptCustomEdit : public TScriptControl {
public:
    TScriptCustomEdit(std::string className, QWidget* widget)
        : TScriptControl(std::move(className), widget) {}

    virtual void Clear() = 0;
    virtual void ClearSelection() = 0;
    virtual void CopyToClipboard() = 0;
    virtual void CutToClipboard() = 0;
    virtual void PasteFromClipboard() = 0;
    virtual void SelectAll() = 0;
    virtual bool Modified() const = 0;
    virtual void SetModified(bool on) = 0;
    virtual bool ReadOnly() const = 0;
    virtual void SetReadOnly(bool on) = 0;
    // Positions and lengths count characters as scripts see the text (a
    // memo's line break is CR LF: two).
    virtual std::int32_t SelStart() const = 0;
    virtual std::int32_t SelLength() const = 0;
    // Setting SelStart empties the selection; SelLength selects from
    // SelStart. Beyond the end means up to the end; negative values raise.
    virtual void SetSelStart(std::int32_t start) = 0;
    virtual void SetSelLength(std::int32_t length) = 0;
    virtual std::string SelText() const = 0;
    virtual void SetSelText(const std::string& text) = 0;

    // ONCHANGE: the text was changed by the user or a script.
    std::string EventType(std::string_view name) const override;

protected:
    // Connected to the widget's text-change signal.
    void TextChanged() { FChange.Fire(*this, "ONCHANGE"); }
    // The context of the widget's signals: they end with this object.
    QObject FSignals;

private:
    StdControls::TEventRelay FChange;
};

class TScriptEdit : public TScriptCustomEdit {
public:
    TScriptEdit();

    std::string Caption() const override;
    void SetCaption(const std::string& text) override;

    void Clear() override;
    void ClearSelection() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void SelectAll() override;
    bool Modified() const override;
    void SetModified(bool on) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool on) override;
    std::int32_t SelStart() const override;
    std::int32_t SelLength() const override;
    void SetSelStart(std::int32_t start) override;
    void SetSelLength(std::int32_t length) override;
    std::string SelText() const override;
    void SetSelText(const std::string& text) override;

    // Selects the whole text when the edit is entered with the keyboard.
    bool AutoSelect() const;
    void SetAutoSelect(bool on);
    // The height follows the font.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool on);
    // ecNormal 0, ecUpperCase 1, ecLowerCase 2: what is typed or set is
    // converted.
    std::int32_t CharCase() const { return FCharCase; }
    void SetCharCase(std::int32_t charCase);
    // 0: no limit.
    std::int32_t MaxLength() const { return FMaxLength; }
    void SetMaxLength(std::int32_t length);
    // One character shown for each typed; "" (or #0) shows the text.
    std::string PasswordChar() const { return FPasswordChar; }
    void SetPasswordChar(const std::string& character);
    bool HideSelection() const { return FHideSelection; }
    void SetHideSelection(bool on) { FHideSelection = on; }
    // bsNone 0, bsSingle 1: the frame.
    std::int32_t BorderStyle() const;
    void SetBorderStyle(std::int32_t style);

private:
    class TEditWidget;
    QLineEdit* Edit() const;
    QString Cased(const QString& text) const;

    bool FAutoSize = true;
    std::int32_t FCharCase = 0;
    std::int32_t FMaxLength = 0;
    std::string FPasswordChar;
    bool FHideSelection = true;
};

class TScriptMemo : public TScriptCustomEdit {
public:
    TScriptMemo();
    ~TScriptMemo() override;

    // The text with CR LF line breaks.
    std::string Caption() const override;
    void SetCaption(const std::string& text) override;
    // An answer's "\n" is a line break.
    void TakeAnswer(const std::string& value) override;

    void Clear() override;
    void ClearSelection() override;
    void CopyToClipboard() override;
    void CutToClipboard() override;
    void PasteFromClipboard() override;
    void SelectAll() override;
    bool Modified() const override;
    void SetModified(bool on) override;
    bool ReadOnly() const override;
    void SetReadOnly(bool on) override;
    std::int32_t SelStart() const override;
    std::int32_t SelLength() const override;
    void SetSelStart(std::int32_t start) override;
    void SetSelLength(std::int32_t length) override;
    std::string SelText() const override;
    void SetSelText(const std::string& text) override;

    // The lines: a TStrings that is the memo (owned by the memo).
    TScriptStrings& Lines();
    // taLeftJustify 0, taRightJustify 1, taCenter 2.
    std::int32_t Alignment() const { return FAlignment; }
    void SetAlignment(std::int32_t alignment);
    // ssNone 0, ssHorizontal 1, ssVertical 2, ssBoth 3.
    std::int32_t ScrollBars() const { return FScrollBars; }
    void SetScrollBars(std::int32_t bars);
    // Without WantReturns, Return goes to the form (its default button);
    // Ctrl+Return still breaks the line.
    bool WantReturns() const;
    void SetWantReturns(bool on);
    // Without WantTabs, Tab moves the focus on.
    bool WantTabs() const;
    void SetWantTabs(bool on);
    bool WordWrap() const;
    void SetWordWrap(bool on);

    QPlainTextEdit* Memo() const;

private:
    class TMemoWidget;
    class TMemoLines;
    std::unique_ptr<TMemoLines> FLines;
    std::int32_t FAlignment = 0;
    std::int32_t FScrollBars = 0;
};

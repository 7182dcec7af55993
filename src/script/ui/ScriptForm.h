#pragma once
// Forms of scripts: windows that macros build from a form file or control by
// control. A form closes the way its script says (OnCloseQuery, OnClose
// with its action), shows modally with a modal result, and in runs without
// a window takes its input from the list of answers.

#include "script/ui/ScriptControl.h"

#include <QWidget>
#include <memory>

class TMacroPrompts;
class THalComp;

// Close actions (caNone … caMinimize) and modal results as scripts see them.
namespace CloseAction {
constexpr std::int32_t caNone = 0, caHide = 1, caFree = 2, caMinimize = 3;
}

class TScriptForm : public TScriptControl {
public:
    // A hidden form owned by the component `ownerId` (0: none). `className`
    // is TFORM or TDATAMODULE.
    explicit TScriptForm(std::string className = "TFORM");
    ~TScriptForm() override;

    bool IsWindow() const override { return true; }
    std::string EventType(std::string_view name) const override;
    void SetVisible(bool visible) override;

    // Shows the form and waits until it is closed or given a modal result;
    // returns the modal result. With a list of answers the form takes its
    // input from there instead (see PlayAnswers).
    std::int32_t ShowModal();
    // Asks the script (OnCloseQuery, OnClose) and does what the close action
    // says. Returns whether the form was closed.
    bool Close();
    // Whether OnCloseQuery lets the form close (True without handler).
    bool CloseQuery();
    // Frees the form once control is back in the event loop.
    void Release();

    std::int32_t ModalResult() const { return FModalResult; }
    void SetModalResult(std::int32_t result);
    bool Modal() const { return FModal; }

    // Without an OnClose handler a closed form is freed instead of hidden
    // (forms that RunForm loads).
    void SetFreeOnClose(bool on) { FFreeOnClose = on; }

    // The script component that runs the form's handlers (RunForm's).
    void SetScript(std::shared_ptr<THalComp> script) { FScript = std::move(script); }
    const std::shared_ptr<THalComp>& Script() const { return FScript; }

    // Runs the form on answers while it is open: each answer line is
    // "Name=Value" (the value goes into the form's component Name, as
    // TScriptControl::TakeAnswer says), "Name" (the component is clicked) or
    // empty (the form is closed as by its window's close button).
    void PlayAnswers(TMacroPrompts& prompts);

    // Form properties kept for scripts.
    std::int32_t BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(std::int32_t style);
    std::int32_t FormStyle() const { return FFormStyle; }
    void SetFormStyle(std::int32_t style);
    std::int32_t Position() const { return FPosition; }
    void SetPosition(std::int32_t position);
    std::int32_t WindowState() const;
    void SetWindowState(std::int32_t state);
    bool KeyPreview() const { return FKeyPreview; }
    void SetKeyPreview(bool on) { FKeyPreview = on; }
    std::int32_t BorderIcons() const { return FBorderIcons; }
    void SetBorderIcons(std::int32_t icons);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool on) { FAutoScroll = on; }
    const std::string& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& file) { FHelpFile = file; }
    // The resolution the form was designed at (96 unless a form file says).
    std::int32_t PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(std::int32_t dpi);
    // How Print scales the form's picture: poNone 0, poProportional 1,
    // poPrintToFit 2.
    std::int32_t PrintScale() const { return FPrintScale; }
    void SetPrintScale(std::int32_t scale);
    bool Scaled() const { return FScaled; }
    void SetScaled(bool on) { FScaled = on; }

    // The live forms in the order they were made (Screen.Forms).
    static const std::vector<TScriptForm*>& Forms();

private:
    class TCloseFilter;
    QPointer<TCloseFilter> FCloseFilter;
    std::shared_ptr<THalComp> FScript;
    std::int32_t FModalResult = 0;
    bool FModal = false;
    bool FFreeOnClose = false;
    bool FClosing = false;
    bool FReleased = false;
    std::int32_t FBorderStyle = 2; // bsSizeable
    std::int32_t FFormStyle = 0;
    std::int32_t FPosition = 0;
    bool FKeyPreview = false;
    std::int32_t FBorderIcons = 7; // system menu, minimize, maximize
    bool FAutoScroll = true;
    std::string FHelpFile;
    std::int32_t FPixelsPerInch = 96;
    std::int32_t FPrintScale = 1; // poProportional
    bool FScaled = true;
};

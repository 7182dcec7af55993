#pragma once
// Screen and Application as scripts see them: one object each for the whole
// process (the host objects every run knows by those names). Scripts cannot
// free them.

#include "script/RtlStrings.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TScriptForm;

class TScriptScreen : public TScriptComponent {
public:
    TScriptScreen();
    ~TScriptScreen() override;
    std::string ScriptClassName() const override { return "TSCREEN"; }

    // The forms of scripts (not their data modules) in the order they were
    // made.
    static std::vector<TScriptForm*> Forms();
    static std::int32_t DataModuleCount();

    // The families of the installed fonts, read on first use.
    TScriptStringList& Fonts();

    // crDefault 0 shows each window's own cursor; others (crHourglass -11 …)
    // show over every window of the program until set back.
    std::int32_t Cursor() const { return FCursor; }
    void SetCursor(std::int32_t cursor);

private:
    std::unique_ptr<TScriptStringList> FFonts;
    std::int32_t FCursor = 0;
    bool FOverride = false;
};

class TScriptApplication : public TScriptComponent {
public:
    TScriptApplication();
    ~TScriptApplication() override;
    std::string ScriptClassName() const override { return "TAPPLICATION"; }

    // Closes the program's windows once control is back in the event loop;
    // each window asks about unsaved work first, so a drawing is never lost.
    // Terminated stays set unless a window refused to close.
    void Terminate();
    bool Terminated() const { return FTerminated; }
    // The program's shown windows: minimized, restored, the active one (or
    // the first) raised.
    void Minimize();
    void Restore();
    void BringToFront();
    // Handles what is waiting in the event loop, or what comes within a
    // moment.
    void HandleMessage();

    // A message box with the Windows MB_ flags (buttons in the low four
    // bits, the icon in bits 4 … 7); the button's number (IDOK 1 … IDNO 7).
    static std::int32_t MessageBox(const QString& text, const QString& caption, std::int32_t flags);

    std::string Title() const;
    void SetTitle(const std::string& title) {
        FTitle = title;
        FTitleSet = true;
    }
    std::string Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    std::string HelpFile() const { return FHelpFile; }
    void SetHelpFile(const std::string& file) { FHelpFile = file; }
    std::int32_t HintPause() const { return FHintPause; }
    void SetHintPause(std::int32_t ms);
    std::int32_t HintHidePause() const { return FHintHidePause; }
    void SetHintHidePause(std::int32_t ms);
    // Tooltips of the whole program on or off.
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool on);

private:
    class THintFilter;
    std::unique_ptr<THintFilter> FHintFilter;
    bool FTerminated = false;
    std::string FTitle;
    bool FTitleSet = false;
    std::string FHint;
    std::string FHelpFile;
    std::int32_t FHintPause = 500;
    std::int32_t FHintHidePause = 2500;
    bool FShowHint = true;
};

namespace ScriptUi {

// The ids of the process's Screen and Application objects.
std::int32_t ScreenObject();
std::int32_t ApplicationObject();

TScriptScreen& Screen();
TScriptApplication& Application();

} // namespace ScriptUi

/*
 * Implements the process-wide Screen and Application objects of scripts on top of Qt. Screen
 * splits the shared list from TScriptForm::Forms into forms and data modules, lists font families
 * on first use, and turns script cursor numbers into one application override cursor. Application
 * acts on the program's shown top-level windows, puts Terminate off until the event loop runs
 * again, switches tooltips off with an application-wide event filter, and hands MessageBox to the
 * current macro prompts. Methods that change windows, cursors or filters return early when there
 * is no Qt application of the kind they need.
 */
#include "script/ui/ScriptScreen.h"

#include "script/ScriptErrors.h"
#include "script/ui/MacroPrompts.h"
#include "script/ui/ScriptControl.h"
#include "script/ui/ScriptForm.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFontDatabase>
#include <QTimer>
#include <QToolTip>
#include <algorithm>

namespace {

// Cursor numbers of scripts (crNone -1 … crSizeAll -22) as Qt cursors.
std::optional<Qt::CursorShape> ScreenCursorShape(std::int32_t cursor) {
    // Linear search over the 22 pairs. 0 (crDefault) and any number outside -1 … -22 give nullopt,
    // and some numbers share a Qt shape: -11 and -17 both give WaitCursor.
    static const std::pair<std::int32_t, Qt::CursorShape> shapes[] = {
        {-1, Qt::BlankCursor},      {-2, Qt::ArrowCursor},      {-3, Qt::CrossCursor},
        {-4, Qt::IBeamCursor},      {-5, Qt::SizeAllCursor},    {-6, Qt::SizeBDiagCursor},
        {-7, Qt::SizeVerCursor},    {-8, Qt::SizeFDiagCursor},  {-9, Qt::SizeHorCursor},
        {-10, Qt::UpArrowCursor},   {-11, Qt::WaitCursor},      {-12, Qt::DragMoveCursor},
        {-13, Qt::ForbiddenCursor}, {-14, Qt::SplitHCursor},    {-15, Qt::SplitVCursor},
        {-16, Qt::DragCopyCursor},  {-17, Qt::WaitCursor},      {-18, Qt::ForbiddenCursor},
        {-19, Qt::BusyCursor},      {-20, Qt::WhatsThisCursor}, {-21, Qt::PointingHandCursor},
        {-22, Qt::SizeAllCursor},
    };
    for (const auto& [number, shape] : shapes)
        if (number == cursor) return shape;
    return std::nullopt;
}

// A data module is a form whose script class is TDATAMODULE. Screen lists forms and counts data
// modules separately.
bool IsDataModule(const TScriptForm* form) {
    return form->ScriptClassName() == "TDATAMODULE";
}

// The program's top-level windows that are shown.
std::vector<QWidget*> ProgramWindows() {
    std::vector<QWidget*> windows;
    // Without a QApplication the list stays empty, so Minimize, Restore and BringToFront do
    // nothing. Only visible plain windows and dialogs count, so popups, tooltips and hidden
    // windows are left out.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return windows;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog))
            windows.push_back(widget);
    return windows;
}

} // namespace

// Keeps tooltips away while Application.ShowHint is False.
class TScriptApplication::THintFilter : public QObject {
public:
    // While it is installed on the application, every ToolTip event is swallowed and all other
    // events pass on.
    bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::ToolTip; }
};

// --- TScriptScreen ---

TScriptScreen::TScriptScreen() = default;

TScriptScreen::~TScriptScreen() = default;

std::vector<TScriptForm*> TScriptScreen::Forms() {
    std::vector<TScriptForm*> forms;
    // Keeps the order of TScriptForm::Forms and leaves out data modules.
    for (TScriptForm* form : TScriptForm::Forms())
        if (!IsDataModule(form)) forms.push_back(form);
    return forms;
}

std::int32_t TScriptScreen::DataModuleCount() {
    const auto& forms = TScriptForm::Forms();
    return static_cast<std::int32_t>(std::count_if(forms.begin(), forms.end(), IsDataModule));
}

TScriptStringList& TScriptScreen::Fonts() {
    // The families are read once and cached for the life of the Screen object, which is never
    // freed, so fonts installed later do not show up.
    if (!FFonts) {
        FFonts = std::make_unique<TScriptStringList>();
        for (const QString& family : QFontDatabase::families())
            FFonts->Add(ScriptUi::ScriptText(family));
    }
    return *FFonts;
}

void TScriptScreen::SetCursor(std::int32_t cursor) {
    const std::optional<Qt::CursorShape> shape = ScreenCursorShape(cursor);
    // 0 is accepted although it has no shape, and any other unknown number raises before anything
    // changes. The value is stored even without a GUI, so the property still reads back.
    if (cursor != 0 && !shape) throw EScriptError("Invalid property value");
    FCursor = cursor;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    // Qt stacks override cursors. Popping the one this object pushed before pushing the new one
    // keeps at most one entry of its own on the stack, and setting 0 only pops.
    if (FOverride) QGuiApplication::restoreOverrideCursor();
    FOverride = cursor != 0;
    if (FOverride) QGuiApplication::setOverrideCursor(QCursor(*shape));
}

// --- TScriptApplication ---

TScriptApplication::TScriptApplication() : FHintFilter(std::make_unique<THintFilter>()) {}

// Takes the hint filter off the application before FHintFilter is destroyed, in case
// SetShowHint(False) left it installed.
TScriptApplication::~TScriptApplication() {
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeEventFilter(FHintFilter.get());
}

void TScriptApplication::Terminate() {
    // Set at once, so a script sees Terminated as True straight away. The queued call clears it
    // again if windows survive.
    FTerminated = true;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!application) return;
    // Not now: the script that asks runs inside one of the windows.
    QMetaObject::invokeMethod(
        application,
        [this] {
            // closeAllWindows sends each window a close event. A window that ignores it stays
            // visible and is still found by ProgramWindows.
            QApplication::closeAllWindows();
            // A window that kept its unsaved work keeps the program running.
            if (!ProgramWindows().empty()) FTerminated = false;
        },
        Qt::QueuedConnection);
}

void TScriptApplication::Minimize() {
    for (QWidget* window : ProgramWindows())
        window->showMinimized();
}

void TScriptApplication::Restore() {
    for (QWidget* window : ProgramWindows())
        if (window->windowState() & Qt::WindowMinimized)
            window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
}

void TScriptApplication::BringToFront() {
    const std::vector<QWidget*> windows = ProgramWindows();
    if (windows.empty()) return;
    // The active window is raised if there is one, otherwise the first shown window in
    // topLevelWidgets order.
    QWidget* window = QApplication::activeWindow() ? QApplication::activeWindow() : windows.front();
    window->raise();
    window->activateWindow();
}

void TScriptApplication::HandleMessage() {
    if (!QCoreApplication::instance()) return;
    // One round of the event loop; waits for an event, but not for long.
    QTimer wake;
    // The single-shot timer posts an event after 50 ms, so WaitForMoreEvents returns even when
    // nothing else arrives. The timer dies with this call.
    wake.setSingleShot(true);
    wake.start(50);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

std::int32_t TScriptApplication::MessageBox(const QString& text, const QString& caption, std::int32_t flags) {
    // MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO,
    // MB_RETRYCANCEL as sets of mbYes 0 … mbIgnore 6.
    static const TMacroButtons buttonSets[] = {
        1u << 2,
        (1u << 2) | (1u << 3),
        (1u << 4) | (1u << 5) | (1u << 6),
        (1u << 0) | (1u << 1) | (1u << 3),
        (1u << 0) | (1u << 1),
        (1u << 5) | (1u << 3),
    };
    // No icon, MB_ICONHAND, MB_ICONQUESTION, MB_ICONEXCLAMATION,
    // MB_ICONASTERISK as mtCustom, mtError, mtConfirmation, mtWarning,
    // mtInformation.
    static const std::int32_t types[] = {4, 1, 3, 0, 2};
    // Flags 0x34 give buttons 4, the mbYes and mbNo set, and icon 3, types[3] = 0 (mtWarning).
    // Buttons from 6 up or an icon from 5 up raise, and bits above 7 are ignored.
    const std::int32_t buttons = flags & 0xF;
    const std::int32_t icon = (flags >> 4) & 0xF;
    if (buttons >= static_cast<std::int32_t>(std::size(buttonSets)) ||
        icon >= static_cast<std::int32_t>(std::size(types)))
        throw EScriptError("Invalid message box flags: " + std::to_string(flags));
    // The modal results mrOk 1 … mrNo 7 are the numbers IDOK … IDNO.
    return MacroPrompts::Current().CustomMessage(text, types[icon], buttonSets[buttons], caption,
                                                 std::nullopt);
}

std::string TScriptApplication::Title() const {
    if (FTitleSet) return FTitle;
    return ScriptUi::ScriptText(QCoreApplication::instance() ? QGuiApplication::applicationDisplayName()
                                                             : QString());
}

void TScriptApplication::SetHintPause(std::int32_t ms) {
    // Negative values raise and zero is accepted. The value is only stored for scripts to read
    // back.
    if (ms < 0) throw EScriptError("Invalid property value");
    FHintPause = ms;
}

void TScriptApplication::SetHintHidePause(std::int32_t ms) {
    if (ms < 0) throw EScriptError("Invalid property value");
    FHintHidePause = ms;
}

void TScriptApplication::SetShowHint(bool on) {
    FShowHint = on;
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) return;
    // On removes the filter. Off installs it and also hides a tooltip that is already showing.
    if (on) {
        application->removeEventFilter(FHintFilter.get());
    } else {
        application->installEventFilter(FHintFilter.get());
        QToolTip::hideText();
    }
}

namespace ScriptUi {

TScriptScreen& Screen() {
    // Lives as long as the process; scripts hold its id in every run.
    static TScriptScreen* screen = new TScriptScreen;
    // Allocated once on first call and never deleted, so the object and its script id stay valid
    // until the process ends.
    return *screen;
}

TScriptApplication& Application() {
    static TScriptApplication* application = new TScriptApplication;
    return *application;
}

std::int32_t ScreenObject() {
    // Scripts reach Screen by this id.
    return Screen().ScriptId();
}

std::int32_t ApplicationObject() {
    return Application().ScriptId();
}

} // namespace ScriptUi

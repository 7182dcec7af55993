#pragma once
// The drawing as macros see it: the drawing control's named constants,
// properties, procedures and functions registered with the script runtime.
// Each entry converts its script arguments and calls the same host function
// plug-ins call; figures and layers reach a script as 32-bit ids that are
// checked on every use (a stale, foreign or wrong-class id gives the empty
// result, as a wrong handle does for plug-ins).

#include <QPointer>
#include <string>
#include <vector>

class TVexal;

namespace MacroBindings {

// Registers the drawing entries (and the message and input dialogs macros
// use) with the script runtime; later calls do nothing.
void Register();

// The drawing's entries by kind, in the order they are registered (for
// tools that call them all).
struct TEntryNames {
    std::vector<std::string> Properties;
    std::vector<std::string> Procedures;
    std::vector<std::string> Functions;
};
const TEntryNames& EntryNames();

// The drawing control the entries act on; null while no macro runs on one.
// An entry called without one raises "No drawing is bound to the macro".
TVexal* Current();

// Makes a control the current one for the life of the scope; the previous
// one comes back afterwards, also when the macro failed, so that a macro run
// from another keeps the outer drawing.
class TScope {
public:
    explicit TScope(TVexal* control);
    ~TScope();
    TScope(const TScope&) = delete;
    TScope& operator=(const TScope&) = delete;

private:
    QPointer<TVexal> FPrevious;
};

} // namespace MacroBindings

#pragma once
// What the standard controls of scripts share: events raised from Qt
// signals, the values of the list of answers, and the sorted insertion of
// list items.

#include "script/RtlStrings.h"
#include "script/ui/ScriptControl.h"

#include <exception>
#include <string>
#include <string_view>

class QAbstractScrollArea;
class QEvent;

namespace StdControls {

// Runs one event of a control from a Qt signal of its widget. The event
// does not start itself again while it runs (an OnChange handler that sets
// the text again ends there). An error of the handler leaves the signal
// without crossing Qt: it comes out of the member call of the script that
// made the widget emit (see RunMember), or is reported when none did.
class TEventRelay {
public:
    void Fire(TScriptQtComponent& component, std::string_view name);

private:
    bool FRunning = false;
};

// Runs a member call of a script on a control; errors that handlers raised
// while it ran come out of it afterwards.
void BeginMember();
void EndMember(bool failed);
template <typename F> void RunMember(F&& member) {
    BeginMember();
    try {
        member();
    } catch (...) {
        EndMember(true);
        throw;
    }
    EndMember(false);
}


// A yes/no answer: 1/0, True/False, Ja/Nein (any case).
bool AnswerFlag(const std::string& answer);
// The item an answer names: "#N" for index N, otherwise the item's text
// (any case). Raises when there is none.
std::int32_t AnswerIndex(const TScriptStrings& items, const std::string& answer);

// Where a text goes into a sorted list: after the items equal to it, in the
// dictionary order of AnsiCompareText.
std::int32_t SortedPosition(const TScriptStrings& items, std::string_view text);

// Windows line breaks (CR LF) for scripts, Qt's (LF) for the widgets.
std::string WithCrLf(const QString& text);
QString WithLf(const std::string& text);

} // namespace StdControls

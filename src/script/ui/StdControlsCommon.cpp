/*
 * Carries errors raised by script event handlers out of Qt signal callbacks and back to the script
 * member call that made the widget emit, and parses answer strings into flags and list indices.
 * TEventRelay::Fire runs a handler at most once at a time. When a member call is running, Fire
 * stores the handler's first error in that call's slot on the HandlerErrors stack. BeginMember
 * pushes a slot and EndMember pops it and rethrows, so the two must always be paired, as RunMember
 * does. Sorted insertion positions and CR LF/LF conversion are shared with the list and edit
 * controls.
 */
#include "script/ui/StdControlsCommon.h"

#include "script/RtlObjects.h"
#include "script/RtlText.h"
#include "script/ScriptErrors.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QtDebug>

#include <vector>

namespace StdControls {
namespace {

// One slot per member call running (they nest: a handler a member call
// started calls members itself) for the first error of a handler it started.
std::vector<std::exception_ptr>& HandlerErrors() {
    // A function-local static, so the stack exists before its first use. It is shared by every
    // relay, and slots are pushed and popped only in BeginMember/EndMember order.
    static std::vector<std::exception_ptr> errors;
    return errors;
}

} // namespace

void TEventRelay::Fire(TScriptQtComponent& component, std::string_view name) {
    // A nested fire while the handler still runs, or a component with no handler for this event,
    // does nothing and touches no error slot.
    if (FRunning || !component.HasHandler(name)) return;
    FRunning = true;
    // Taken before the handler runs, because the handler may destroy the component and with it
    // this relay and its FRunning.
    const ScriptUi::TAliveCheck alive(component);
    std::exception_ptr error;
    try {
        component.FireEvent(name);
    } catch (...) {
        error = std::current_exception();
    }
    // The relay belongs to the component: untouched once that is gone.
    if (alive) FRunning = false;
    if (!error) return;
    // Inside a member call only the first handler error of that call is kept and later ones are
    // dropped. Fire then returns normally, so the exception never unwinds through Qt.
    if (!HandlerErrors().empty()) {
        if (!HandlerErrors().back()) HandlerErrors().back() = error;
        return;
    }
    // With no member call running there is nothing to throw to, so the error is only logged, with
    // its message when it is a std::exception.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        qWarning("Script event %s failed: %s", std::string(name).c_str(), e.what());
    } catch (...) {
        qWarning("Script event %s failed", std::string(name).c_str());
    }
}

void BeginMember() {
    HandlerErrors().emplace_back();
}

void EndMember(bool failed) {
    // Read before popping: the slot stays a null pointer unless a handler failed during this
    // member call.
    const std::exception_ptr error = HandlerErrors().back();
    HandlerErrors().pop_back();
    // A member that failed itself reports its own error.
    if (error && !failed) std::rethrow_exception(error);
}

bool AnswerFlag(const std::string& answer) {
    // Blanks around the answer and letter case are ignored, e.g. " true " and "ja" give true,
    // while "2" raises.
    const std::string text = ScriptRtl::Trim(answer);
    for (const char* yes : {"1", "True", "Ja"})
        if (ScriptRtl::SameText(text, yes)) return true;
    for (const char* no : {"0", "False", "Nein"})
        if (ScriptRtl::SameText(text, no)) return false;
    throw EScriptError("Invalid answer \"" + answer + "\": expected 1, 0, True, False, Ja or Nein");
}

std::int32_t AnswerIndex(const TScriptStrings& items, const std::string& answer) {
    // A lone "#", or "#" followed by something that is not an integer, falls through to the text
    // lookup. E.g. "#2" in a list of 3 gives 2, and "#3" raises.
    if (answer.size() > 1 && answer[0] == '#') {
        if (const auto index = ScriptRtl::ParseInteger(std::string_view(answer).substr(1))) {
            if (*index < 0 || *index >= items.Count())
                throw EScriptError(ScriptRtl::Message("List index out of bounds (%d)", *index));
            return *index;
        }
    }
    // When several items match regardless of case, the first one wins.
    for (std::int32_t i = 0; i < items.Count(); ++i)
        if (ScriptRtl::AnsiSameText(items.Get(i), answer)) return i;
    throw EScriptError("Invalid answer \"" + answer + "\": no such item");
}

std::int32_t SortedPosition(const TScriptStrings& items, std::string_view text) {
    // Upper-bound binary search; the items must already be in AnsiCompareText order. E.g. items A,
    // B, B, C and text "b": middle 2 (B <= b) gives low 3, then middle 3 (C > b) gives high 3, so
    // the result is 3, after both B's.
    std::int32_t low = 0, high = items.Count();
    while (low < high) {
        const std::int32_t middle = low + (high - low) / 2;
        if (ScriptRtl::AnsiCompareText(items.Get(middle), text) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

std::string WithCrLf(const QString& text) {
    QString crlf = text;
    crlf.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return ScriptUi::ScriptText(crlf);
}

QString WithLf(const std::string& text) {
    // CR LF pairs are replaced first, so the lone-CR pass only sees bare CRs. In the other order,
    // CR LF would become two breaks.
    QString lf = ScriptUi::QtText(text);
    lf.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lf.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lf;
}

} // namespace StdControls

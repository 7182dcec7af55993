#pragma once
// What every exported host function needs: the bound drawing control, the
// checks of the handles a plug-in passes, the host's copies of texts it
// returns, and the guard that turns any failure into the empty result. No
// C++ type and no exception crosses to a plug-in.

#include "keldra_plugin.h"

#include <QString>
#include <functional>
#include <string>
#include <type_traits>

class TFigure;
class TLayer;
class TVexal;

namespace PluginHost {

// The control every function acts on; null while none is bound or after it
// was destroyed.
TVexal* Bound();
void Bind(TVexal* control);

// The figure behind a handle: a live figure of the bound control's drawing
// that is not deleted (a group's members count); null otherwise.
TFigure* Figure(VXFIGURE handle);
template <class T> T* FigureAs(VXFIGURE handle) { return dynamic_cast<T*>(Figure(handle)); }
// The layer behind a handle: one of the bound drawing's layers; null otherwise.
TLayer* Layer(VXLAYER handle);
// A figure's handle as plug-ins see it (null for none).
inline VXFIGURE HandleOf(const TFigure* figure) { return const_cast<TFigure*>(figure); }

// A text from a plug-in (UTF-8; null reads as empty).
QString FromUtf8(const char* text);
// Keeps the text in the caller's slot and returns it; valid until the slot
// is written again.
const char* Keep(std::string& slot, const QString& text);

// Runs `body` on the bound control; the empty result when none is bound or
// when anything inside fails.
template <class R, class F> R Guard(R empty, F&& body) noexcept {
    TVexal* control = Bound();
    if (!control) return empty;
    try {
        return body(*control);
    } catch (...) {
        return empty;
    }
}
template <class F> void Run(F&& body) noexcept {
    TVexal* control = Bound();
    if (!control) return;
    try {
        body(*control);
    } catch (...) {
    }
}

// Where the messages of plug-ins (vxPrintMessage) go besides the status bar:
// the program's message area. None by default.
void SetMessageSink(std::function<void(const QString& text)> sink);
void Message(const QString& text);

// Bool results are 0 or 1.
inline unsigned char AsBool(bool value) { return value ? 1 : 0; }

} // namespace PluginHost

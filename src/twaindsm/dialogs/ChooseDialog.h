// The dialog "Quelle wählen" in which the user picks a source, its
// information box and the credits box. The dialogs do their work through
// their message functions (the exports ChooseDlgProc, AboutDlgProc,
// WGDlgProc and InfoHook), which other programs may call too.
#pragma once

#include "twaindsm/Dsm.h"

#include <cstdint>
#include <string>
#include <vector>

namespace acq {

enum class EChooseEnd { Chosen, Cancelled, Other };

struct TChooseResult {
    EChooseEnd end = EChooseEnd::Other;
    std::string name; // the chosen source's ProductName
};

// Shows "Quelle wählen" modally with the entries (the default one selected)
// and waits for the user. Without a user interface the end is Other.
TChooseResult RunChooseDialog(TW_POSTTARGET* window, const std::vector<TSourceEntry>& entries,
                              const std::string& defaultName, bool debugNames);

// The text of an entry in the list.
std::string EntryText(const TSourceEntry& entry, bool debugNames);
// The name an entry's text stands for (the debug suffix taken off).
std::string NameOfEntryText(const std::string& text, bool debugNames);

// The message functions behind the exports.
std::intptr_t ChooseMessage(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t AboutMessage(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t CreditsMessage(void* dialog, std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam);
std::intptr_t InfoHookMessage(std::int32_t code, std::uintptr_t wParam, std::intptr_t lParam);

} // namespace acq

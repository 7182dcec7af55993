// The manager's profile: section [Twain] of acqmgr.ini in the user's
// configuration folder. "Standardquelle" is the .ds file of the default
// source, "Standardgeraet" its device when the file offers several, and
// "Debug Mode" the debug flags (read only).
#pragma once

#include <string>

namespace acq {

struct TDefaultSource {
    std::string path;
    std::string device;
};

TDefaultSource ReadDefaultSource();
void WriteDefaultSource(const TDefaultSource& source);
int ReadDebugMode();

} // namespace acq

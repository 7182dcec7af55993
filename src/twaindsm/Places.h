// Where the manager keeps and finds its files on Linux.
#pragma once

#include <string>

namespace acq {

// The temporary folder: $TMPDIR when set and not empty, else /tmp.
std::string TempFolder();
// The profile acqmgr.ini in $XDG_CONFIG_HOME, else ~/.config.
std::string ProfilePath();
// The source root: $ACQMGR_SOURCE_ROOT when set, else the folder "twain"
// beside this library. Never ends in '/' (except the root folder itself).
std::string SourceRoot();
// The library's own file name (for the log's lines).
std::string ModuleFileName();

} // namespace acq

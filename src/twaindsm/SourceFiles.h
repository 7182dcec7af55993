// Finding the *.ds files below the source root.
#pragma once

#include <string>
#include <vector>

namespace acq {

inline constexpr int kSourceFolderDepth = 20;

// Every file whose name ends in ".ds" (in any case) below root, in name
// order folder by folder; names beginning with "." are skipped, and folders
// deeper than kSourceFolderDepth below root are not entered. *failed is set
// when root cannot be read.
std::vector<std::string> FindSourceFiles(const std::string& root, bool* failed);

// path lies inside root.
bool InsideRoot(const std::string& path, const std::string& root);

} // namespace acq

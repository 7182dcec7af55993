// The identity counter Twain001.Mtx in the temporary folder: every
// application and source that the manager of any process meets gets the next
// number as its Id. The counter runs from 1 to 65535 and starts again at 1.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace acq {

// The next Id from the counter file in folder; nullopt (with a log line) when
// the file cannot be opened or locked or holds no number.
std::optional<std::uint32_t> NextIdentity(const std::string& folder);

// What is written back after handing out n.
std::uint32_t CounterAfter(std::uint64_t n);

} // namespace acq

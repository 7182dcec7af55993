#pragma once
// Old-style (16-bit) Windows metafiles, with or without the placeable
// header, converted into enhanced-metafile records so that the player and
// every enumerating caller see one record vocabulary.

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace Wmf {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;

bool LooksLikeWmf(std::span<const std::uint8_t> bytes);
// False with a message when the header is unreadable. Records after damage
// are dropped (the converted picture ends at the last sound record).
bool ConvertToEmf(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& emf, QString* error = nullptr);

} // namespace Wmf

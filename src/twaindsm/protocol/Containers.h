// The capability containers of the scanner protocol: making them and checking
// one that came from outside code. A container is a malloc'ed block
// (TW_CAPABILITY.hContainer) freed by its receiver with free.
#pragma once

#include <acqmgr.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace acq {

// Bytes of one item of an item type; 0 for a type that is not known.
std::size_t ItemSize(TW_UINT16 itemType);

// The fixed-point number of a value, and back.
TW_FIX32 ToFix32(double value);
double FromFix32(TW_FIX32 value);
// A TW_FIX32 as it is kept in a container's 32-bit item, and back.
TW_UINT32 Fix32Item(double value);
double ItemFix32(TW_UINT32 item);

// New containers (malloc'ed; null when memory is short).
void* MakeOneValue(TW_UINT16 itemType, TW_UINT32 item);
void* MakeRange(TW_UINT16 itemType, TW_UINT32 minValue, TW_UINT32 maxValue, TW_UINT32 step,
                TW_UINT32 defaultValue, TW_UINT32 currentValue);
// items holds one 32-bit value per item; each is stored in ItemSize(itemType) bytes.
void* MakeEnumeration(TW_UINT16 itemType, const std::vector<TW_UINT32>& items, TW_UINT32 current,
                      TW_UINT32 defaultIndex);
// items holds one 32-bit value per item, stored like MakeEnumeration's.
void* MakeArray(TW_UINT16 itemType, const std::vector<TW_UINT32>& items);

// Bytes a container of conType needs by its own fields, when its first
// `size` bytes are readable; nullopt when the type, the item type or the
// counts are not sound (a count whose items do not fit into size, an index
// past the items).
std::optional<std::size_t> CheckContainer(TW_UINT16 conType, const void* block, std::size_t size);

// The bytes a malloc'ed block offers (glibc's usable size: at least what was asked for).
std::size_t BlockSize(const void* block);

// The current value of a checked container as a 32-bit item (ONEVALUE: its
// item; ENUMERATION: the item at CurrentIndex; RANGE: CurrentValue).
std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* block, std::size_t size);

} // namespace acq

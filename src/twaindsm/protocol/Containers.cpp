/*
 * Builds and reads TWAIN capability containers held in memory from malloc or calloc. The Make
 * functions return such blocks, or null on failure, so the caller releases them with free.
 * CheckContainer checks a block against a known byte count and returns the bytes its contents use.
 * BlockSize gets that count from the allocator, and CurrentItem reads the current value only after
 * the check. The Fix32 helpers convert between double and the 16.16 fixed-point type and pack it
 * into a 32-bit item.
 */
#include "twaindsm/protocol/Containers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <malloc.h>

namespace acq {

std::size_t ItemSize(TW_UINT16 itemType)
{
    // 0 marks a type with no known size, and every caller rejects it.
    switch (itemType) {
    case TWTY_INT8:
    case TWTY_UINT8: return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL: return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32: return 4;
    case TWTY_FRAME: return sizeof(TW_FRAME);
    case TWTY_STR32: return sizeof(TW_STR32);
    default: return 0;
    }
}

TW_FIX32 ToFix32(double value)
{
    // Rounds to the nearest 1/65536: 1.5 gives 98304, that is Whole 1 and Frac 0x8000.
    const auto scaled = static_cast<std::int32_t>(std::lround(value * 65536.0));
    TW_FIX32 fix;
    // The shift is arithmetic on the signed value, so -1.5 (scaled -98304) gives Whole -2 and Frac
    // 0x8000, since -2 + 0.5 = -1.5.
    fix.Whole = static_cast<TW_INT16>(scaled >> 16);
    fix.Frac = static_cast<TW_UINT16>(scaled & 0xffff);
    return fix;
}

double FromFix32(TW_FIX32 value)
{
    return value.Whole + value.Frac / 65536.0;
}

TW_UINT32 Fix32Item(double value)
{
    const TW_FIX32 fix = ToFix32(value);
    // Whole goes in the low 16 bits and Frac in the high 16, so 1.5 packs to 0x80000001. ItemFix32
    // undoes this.
    return static_cast<TW_UINT16>(fix.Whole) | (static_cast<TW_UINT32>(fix.Frac) << 16);
}

double ItemFix32(TW_UINT32 item)
{
    TW_FIX32 fix;
    fix.Whole = static_cast<TW_INT16>(item & 0xffff);
    fix.Frac = static_cast<TW_UINT16>(item >> 16);
    return FromFix32(fix);
}

void* MakeOneValue(TW_UINT16 itemType, TW_UINT32 item)
{
    auto* one = static_cast<TW_ONEVALUE*>(std::malloc(sizeof(TW_ONEVALUE)));
    if (one) {
        one->ItemType = itemType;
        one->Item = item;
    }
    return one;
}

void* MakeRange(TW_UINT16 itemType, TW_UINT32 minValue, TW_UINT32 maxValue, TW_UINT32 step,
                TW_UINT32 defaultValue, TW_UINT32 currentValue)
{
    auto* range = static_cast<TW_RANGE*>(std::malloc(sizeof(TW_RANGE)));
    if (range) {
        range->ItemType = itemType;
        range->MinValue = minValue;
        range->MaxValue = maxValue;
        range->StepSize = step;
        range->DefaultValue = defaultValue;
        range->CurrentValue = currentValue;
    }
    return range;
}

void* MakeEnumeration(TW_UINT16 itemType, const std::vector<TW_UINT32>& items, TW_UINT32 current,
                      TW_UINT32 defaultIndex)
{
    const std::size_t itemSize = ItemSize(itemType);
    // Frames and STR32 texts are wider than a 32-bit item and cannot be listed here.
    if (itemSize == 0 || itemSize > 4) return nullptr;
    const std::size_t size = offsetof(TW_ENUMERATION, ItemList) + itemSize * items.size();
    // calloc zeroes the block and allocates at least the whole struct, so an empty list is still a
    // full, readable header.
    auto* list = static_cast<TW_ENUMERATION*>(std::calloc(1, std::max(size, sizeof(TW_ENUMERATION))));
    if (!list) return nullptr;
    list->ItemType = itemType;
    list->NumItems = static_cast<TW_UINT32>(items.size());
    list->CurrentIndex = current;
    list->DefaultIndex = defaultIndex;
    auto* out = reinterpret_cast<unsigned char*>(list) + offsetof(TW_ENUMERATION, ItemList);
    for (const TW_UINT32 item : items) {
        std::memcpy(out, &item, itemSize); // little-endian: the low bytes
        out += itemSize;
    }
    return list;
}

void* MakeArray(TW_UINT16 itemType, const std::vector<TW_UINT32>& items)
{
    const std::size_t itemSize = ItemSize(itemType);
    if (itemSize == 0 || itemSize > 4) return nullptr;
    // For example, three UINT16 items take the header plus 6 bytes.
    const std::size_t size = offsetof(TW_ARRAY, ItemList) + itemSize * items.size();
    auto* array = static_cast<TW_ARRAY*>(std::calloc(1, std::max(size, sizeof(TW_ARRAY))));
    if (!array) return nullptr;
    array->ItemType = itemType;
    array->NumItems = static_cast<TW_UINT32>(items.size());
    auto* out = reinterpret_cast<unsigned char*>(array) + offsetof(TW_ARRAY, ItemList);
    for (const TW_UINT32 item : items) {
        std::memcpy(out, &item, itemSize);
        out += itemSize;
    }
    return array;
}

namespace {

template <typename T>
T ReadField(const void* block, std::size_t offset)
{
    T value;
    std::memcpy(&value, static_cast<const unsigned char*>(block) + offset, sizeof(T));
    return value;
}

// Dividing instead of multiplying keeps a huge count from overflowing. With 10 bytes after the
// head and 4-byte items, a count of 3 fails because 3 > 2.
std::optional<std::size_t> ListBytes(TW_UINT16 itemType, TW_UINT32 count, std::size_t head, std::size_t size)
{
    const std::size_t itemSize = ItemSize(itemType);
    if (itemSize == 0 || size < head) return std::nullopt;
    if (count > (size - head) / itemSize) return std::nullopt;
    return head + std::size_t(count) * itemSize;
}

} // namespace

std::optional<std::size_t> CheckContainer(TW_UINT16 conType, const void* block, std::size_t size)
{
    if (!block) return std::nullopt;
    switch (conType) {
    case TWON_ONEVALUE: {
        if (size < sizeof(TW_ONEVALUE)) return std::nullopt;
        const auto type = ReadField<TW_UINT16>(block, offsetof(TW_ONEVALUE, ItemType));
        const std::size_t itemSize = ItemSize(type);
        if (itemSize == 0) return std::nullopt;
        // Items wider than 32 bits (a frame, a text) follow ItemType in place.
        const std::size_t need = offsetof(TW_ONEVALUE, Item) + std::max<std::size_t>(itemSize, 4);
        if (need > size) return std::nullopt;
        return need;
    }
    case TWON_RANGE: {
        if (size < sizeof(TW_RANGE)) return std::nullopt;
        const auto type = ReadField<TW_UINT16>(block, offsetof(TW_RANGE, ItemType));
        const std::size_t itemSize = ItemSize(type);
        if (itemSize == 0 || itemSize > 4) return std::nullopt;
        return sizeof(TW_RANGE);
    }
    case TWON_ENUMERATION: {
        const std::size_t head = offsetof(TW_ENUMERATION, ItemList);
        if (size < head) return std::nullopt;
        const auto type = ReadField<TW_UINT16>(block, offsetof(TW_ENUMERATION, ItemType));
        const auto count = ReadField<TW_UINT32>(block, offsetof(TW_ENUMERATION, NumItems));
        const auto current = ReadField<TW_UINT32>(block, offsetof(TW_ENUMERATION, CurrentIndex));
        const auto fallback = ReadField<TW_UINT32>(block, offsetof(TW_ENUMERATION, DefaultIndex));
        // An empty list passes whatever its indexes say; a non-empty one needs both indexes below
        // the count.
        if (count > 0 && (current >= count || fallback >= count)) return std::nullopt;
        return ListBytes(type, count, head, size);
    }
    case TWON_ARRAY: {
        const std::size_t head = offsetof(TW_ARRAY, ItemList);
        if (size < head) return std::nullopt;
        const auto type = ReadField<TW_UINT16>(block, offsetof(TW_ARRAY, ItemType));
        const auto count = ReadField<TW_UINT32>(block, offsetof(TW_ARRAY, NumItems));
        return ListBytes(type, count, head, size);
    }
    default: return std::nullopt;
    }
}

std::size_t BlockSize(const void* block)
{
    // malloc_usable_size can exceed the size asked for, and block must have come from this
    // process's malloc.
    return block ? malloc_usable_size(const_cast<void*>(block)) : 0;
}

std::optional<TW_UINT32> CurrentItem(TW_UINT16 conType, const void* block, std::size_t size)
{
    if (!CheckContainer(conType, block, size)) return std::nullopt;
    switch (conType) {
    case TWON_ONEVALUE: return ReadField<TW_UINT32>(block, offsetof(TW_ONEVALUE, Item));
    case TWON_RANGE: return ReadField<TW_UINT32>(block, offsetof(TW_RANGE, CurrentValue));
    case TWON_ENUMERATION: {
        const auto type = ReadField<TW_UINT16>(block, offsetof(TW_ENUMERATION, ItemType));
        const auto count = ReadField<TW_UINT32>(block, offsetof(TW_ENUMERATION, NumItems));
        const auto current = ReadField<TW_UINT32>(block, offsetof(TW_ENUMERATION, CurrentIndex));
        const std::size_t itemSize = ItemSize(type);
        // CheckContainer has already made sure current is below the count, and a non-empty list is
        // needed to have an item to read.
        if (count == 0 || itemSize > 4) return std::nullopt;
        TW_UINT32 item = 0;
        // Copies the item's bytes into the start of a zeroed 32-bit value, which on little-endian
        // machines is the value itself.
        std::memcpy(&item,
                    static_cast<const unsigned char*>(block) + offsetof(TW_ENUMERATION, ItemList) +
                        std::size_t(current) * itemSize,
                    itemSize);
        return item;
    }
    default: return std::nullopt;
    }
}

} // namespace acq

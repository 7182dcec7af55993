// The records of sdk/acqmgr.h are laid out as the scanner protocol defines
// them; programs built against the header depend on these sizes and offsets.
#include <acqmgr.h>

#include <cstddef>

static_assert(sizeof(TW_FIX32) == 4);
static_assert(sizeof(TW_FRAME) == 16);
static_assert(sizeof(TW_VERSION) == 42);
// TW_IDENTITY has no padding: a 4-byte Id, then a 42-byte Version ending at 46. Two 2-byte
// protocol numbers end at 50 and the 4-byte SupportedGroups ends at 54. Three 34-byte texts follow
// at 54, 88 and 122, ending at 156.
static_assert(sizeof(TW_IDENTITY) == 156);
static_assert(offsetof(TW_IDENTITY, Id) == 0);
static_assert(offsetof(TW_IDENTITY, Version) == 4);
static_assert(offsetof(TW_IDENTITY, ProtocolMajor) == 46);
static_assert(offsetof(TW_IDENTITY, ProtocolMinor) == 48);
static_assert(offsetof(TW_IDENTITY, SupportedGroups) == 50);
static_assert(offsetof(TW_IDENTITY, Manufacturer) == 54);
static_assert(offsetof(TW_IDENTITY, ProductFamily) == 88);
static_assert(offsetof(TW_IDENTITY, ProductName) == 122);
static_assert(sizeof(TW_STATUS) == 4);
static_assert(sizeof(TW_ONEVALUE) == 6);
static_assert(sizeof(TW_RANGE) == 22);
static_assert(offsetof(TW_ENUMERATION, ItemList) == 14);
static_assert(offsetof(TW_ARRAY, ItemList) == 6);
static_assert(sizeof(TW_PENDINGXFERS) == 6);
static_assert(sizeof(TW_IMAGELAYOUT) == 28);
static_assert(sizeof(TW_IMAGEINFO) == 42);
static_assert(sizeof(TW_DIBHEADER) == 40);
static_assert(offsetof(TW_DIBHEADER, biXPelsPerMeter) == 24);
static_assert(offsetof(TW_DIBHEADER, biClrUsed) == 32);
static_assert(offsetof(TW_USERINTERFACE, hParent) == 4);
static_assert(offsetof(TW_CAPABILITY, hContainer) == 4);
// TWMessage follows the pEvent pointer, so its offset is 4 or 8 depending on pointer width.
static_assert(offsetof(TW_EVENT, TWMessage) == sizeof(void*));
// Path follows the 156-byte identity directly.
static_assert(offsetof(TW_BRIDGEIDENTITY, Path) == 156);

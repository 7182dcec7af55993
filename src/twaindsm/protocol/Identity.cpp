/*
 * Reads and writes the fixed 34-byte text fields of identity records and builds a whole identity.
 * TextOf and TextTerminated search for the zero only within the field, so they never read past it.
 * SetText cuts text through CutText to 33 bytes at a UTF-8 boundary and zero-fills, so each field
 * it writes ends in a zero. ImageIdentity fills every text through SetText, and SameName compares
 * names ignoring ASCII case.
 */
#include "twaindsm/protocol/Identity.h"

#include <algorithm>
#include <cstring>

namespace acq {

bool TextTerminated(const TW_STR32& field)
{
    return std::memchr(field, 0, sizeof(TW_STR32)) != nullptr;
}

std::string TextOf(const TW_STR32& field)
{
    const void* end = std::memchr(field, 0, sizeof(TW_STR32));
    // Without a zero, all 34 bytes of the field are taken as the text.
    const std::size_t length = end ? std::size_t(static_cast<const char*>(end) - field) : sizeof(TW_STR32);
    return std::string(field, length);
}

std::string CutText(std::string_view text, std::size_t length)
{
    length = std::min(text.size(), length);
    // Never end inside a UTF-8 sequence: back off over continuation bytes.
    if (length < text.size())
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xc0) == 0x80) --length;
    return std::string(text.substr(0, length));
}

void SetText(TW_STR32& field, std::string_view text)
{
    const std::string cut = CutText(text, sizeof(TW_STR32) - 1);
    // Zeroing the whole field first leaves no old bytes after the text and supplies the
    // terminator, since at most 33 bytes are copied.
    std::memset(field, 0, sizeof(TW_STR32));
    std::memcpy(field, cut.data(), cut.size());
}

bool IdentityTerminated(const TW_IDENTITY& identity)
{
    return TextTerminated(identity.Version.Info) && TextTerminated(identity.Manufacturer) &&
           TextTerminated(identity.ProductFamily) && TextTerminated(identity.ProductName);
}

TW_IDENTITY ImageIdentity(TW_UINT16 country, std::string_view info, std::string_view manufacturer,
                          std::string_view family, std::string_view product)
{
    TW_IDENTITY identity{};
    identity.Version.MajorNum = 1;
    identity.Version.MinorNum = 0;
    identity.Version.Language = TWLG_ENGLISH_USA;
    identity.Version.Country = country;
    SetText(identity.Version.Info, info);
    identity.ProtocolMajor = 1;
    identity.ProtocolMinor = 7;
    identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
    SetText(identity.Manufacturer, manufacturer);
    SetText(identity.ProductFamily, family);
    SetText(identity.ProductName, product);
    return identity;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so bytes outside ASCII must match exactly.
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

} // namespace acq

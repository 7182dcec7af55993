// The texts of an identity record: each TW_STR32 holds at most 33 characters
// and its terminating zero.
#pragma once

#include <acqmgr.h>

#include <string>
#include <string_view>

namespace acq {

// The field holds its terminating zero.
bool TextTerminated(const TW_STR32& field);
// The text up to the zero (all 34 bytes when there is none).
std::string TextOf(const TW_STR32& field);
// text cut to at most `length` bytes, never inside a UTF-8 sequence.
std::string CutText(std::string_view text, std::size_t length);
// Stores text cut to 33 bytes (never inside a UTF-8 sequence) and zero-fills the rest.
void SetText(TW_STR32& field, std::string_view text);
// All four texts of an identity end within their fields.
bool IdentityTerminated(const TW_IDENTITY& identity);
// The identity of a program or a source of images: version 1.0 in US
// English, protocol 1.7, the groups DG_CONTROL and DG_IMAGE, Id 0; texts
// cut to their fields.
TW_IDENTITY ImageIdentity(TW_UINT16 country, std::string_view info, std::string_view manufacturer,
                          std::string_view family, std::string_view product);
// Case-insensitive (ASCII) comparison of two names.
bool SameName(std::string_view a, std::string_view b);

} // namespace acq

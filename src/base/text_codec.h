// UTF-8 / UTF-16 conversion and white-space trimming, as the spooler, PowerShell and the
// launcher need them. Pure functions.
#pragma once

#include <string>
#include <string_view>

namespace qv::base {

// Invalid UTF-8 sequences become U+FFFD.
std::string decode_utf8_lenient(std::string_view bytes);
std::u16string utf8_to_utf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string utf16_to_utf8(std::u16string_view text);

// Trims the Unicode White_Space characters around the text.
std::string trim_white_space(std::string_view text);
bool is_blank(std::string_view text);

}  // namespace qv::base

// Windows command lines for the launcher and PowerShell, and UTF-8 <-> UTF-16 for the wide API calls.
// Pure functions over the shared quoting and text conversion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::platform {

// Invalid UTF-8 becomes U+FFFD; so does an unpaired surrogate on the way back.
std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// The program followed by its arguments; `verbatim` joins the arguments as written
// (for cmd, which reads its command text itself).
std::wstring build_command_line(std::string_view program, const std::vector<std::string>& args, bool verbatim);

}  // namespace qv::platform

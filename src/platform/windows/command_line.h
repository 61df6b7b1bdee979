// Windows command lines: quoting arguments so that CommandLineToArgvW and the C
// runtime read them back unchanged, and UTF-8 <-> UTF-16 conversion. Pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::platform {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// One argument quoted for the usual argument parsing rules (only when needed).
std::wstring quote_argument(std::wstring_view argument);

// The program followed by its arguments; `verbatim` joins the arguments as written
// (for cmd, which reads its command text itself).
std::wstring build_command_line(std::string_view program, const std::vector<std::string>& args, bool verbatim);

}  // namespace qv::platform

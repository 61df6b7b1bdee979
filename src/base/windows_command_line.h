// Windows command lines, written so that the C runtime (and CommandLineToArgvW) splits
// them back into the arguments as given. Pure functions over UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qv::base {

// One argument, quoted only when it needs it (empty, or holding blanks or quotes).
std::string quote_windows_argument(std::string_view argument);

// The program followed by its arguments, each quoted as needed.
std::string windows_command_line(std::string_view program, const std::vector<std::string>& args);

}  // namespace qv::base

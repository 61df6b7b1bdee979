/*
 * Turns UTF-8 program and argument text into the single wide string that CreateProcessW takes;
 * quoting is done in UTF-8 and the whole line is widened once at the end.
 */
#include "command_line.h"

#include "text_codec.h"
#include "windows_command_line.h"

namespace qv::platform {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wide text on Windows is UTF-16");

std::wstring widen(std::string_view utf8) {
  const std::u16string wide = base::utf8_to_utf16(utf8);
  return std::wstring(wide.begin(), wide.end());
}

std::string narrow(std::wstring_view wide) {
  return base::utf16_to_utf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

std::wstring build_command_line(std::string_view program, const std::vector<std::string>& args, bool verbatim) {
  if (!verbatim) return widen(base::windows_command_line(program, args));
  // Even in verbatim mode the program is quoted when needed; only the arguments go in untouched.
  std::string line = base::quote_windows_argument(program);
  for (const std::string& arg : args) line += ' ' + arg;
  return widen(line);
}

}  // namespace qv::platform

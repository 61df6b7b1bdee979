#include "powershell.h"

#include "test_ticket.h"
#include "text_codec.h"

namespace qv::printer {

std::optional<std::vector<PsPrinter>> printers_from_powershell(const std::optional<ProcessOutput>& run) {
  if (!run || run->exit_code != 0) return std::nullopt;
  const std::string text = trim_white_space(decode_utf8_lenient(run->stdout_bytes));
  if (text.empty()) return std::nullopt;
  auto printers = read_printer_list_json(text);
  if (!printers) return std::nullopt;
  return std::move(*printers);
}

std::string date_from_powershell(const std::optional<ProcessOutput>& run) {
  if (!run) return kTestTicketFallbackDate;
  return trim_white_space(decode_utf8_lenient(run->stdout_bytes));
}

namespace {
void append_quoted(std::string& line, std::string_view arg) {
  if (!arg.empty() && arg.find_first_of(" \t\n\v\"") == std::string_view::npos) {
    line += arg;
    return;
  }
  line += '"';
  std::size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote itself escaped.
    line.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, '\\');
  line += '"';
}
}  // namespace

std::string windows_command_line(std::string_view program, const std::vector<std::string>& args) {
  std::string line;
  append_quoted(line, program);
  for (const auto& arg : args) {
    line += ' ';
    append_quoted(line, arg);
  }
  return line;
}

}  // namespace qv::printer

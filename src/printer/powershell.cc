/*
 * Turns a captured PowerShell run into a printer list or a date, decoding and trimming its output
 * first.
 */
#include "powershell.h"

#include "test_ticket.h"
#include "text_codec.h"

namespace qv::printer {

// A failed exit, blank output and rejected JSON all give none, so callers see one kind of failure.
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

}  // namespace qv::printer

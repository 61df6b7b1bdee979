// The installed printer list: the strict reader of PowerShell's JSON, the mapping to the
// reply and the fall-back to the default printer alone. Pure apart from the given loader.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "printing_commands.h"
#include "winspool_api.h"

namespace qv::printer {

struct PsPrinter {
  std::string name;
  std::optional<bool> is_default;
};

// One JSON array of printers (objects with "Name"/"name" and "Default"/"default", or
// [name, default] pairs); any departure is an error and no partial list is given.
std::expected<std::vector<PsPrinter>, std::string> read_printer_list_json(std::string_view json);

std::vector<PrinterInfo> map_printer_list(const std::vector<PsPrinter>& printers);

// The mapped list when it holds a printer, otherwise the default printer alone, or nothing.
std::vector<PrinterInfo> printers_or_default(const std::optional<std::vector<PsPrinter>>& listed,
                                             const WinspoolLoader& load_winspool);

}  // namespace qv::printer

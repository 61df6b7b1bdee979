// What the printing commands need from the operating system. Each platform layer
// (src/platform/<os>) supplies one; tests build their own from fakes.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform_words.h"
#include "spooler.h"

namespace qv::printer {

struct PrintingPlatform {
  SpoolerLoader load_spooler;
  // The installed printers as the system lists them, in its order, or none when they cannot be had.
  std::function<std::optional<std::vector<PrinterInfo>>()> list_printers;
  // The current local date and time as the test ticket prints it.
  std::function<std::string()> test_ticket_date;
  PlatformWords words;
};

// The platform of this build.
const PrintingPlatform& printing_platform();

}  // namespace qv::printer

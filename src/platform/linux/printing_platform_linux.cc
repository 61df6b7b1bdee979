// The printing platform on Linux: CUPS for the spooler and the printer list, the C library
// for the test ticket's local date.
#include <ctime>

#include "cups_spooler.h"
#include "printing_platform.h"

namespace qv::printer {
namespace {

std::string local_date_text() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, "%d/%m/%Y %H:%M:%S", &local);
  return std::string(text, length);
}

}  // namespace

const PrintingPlatform& printing_platform() {
  static const PrintingPlatform linux_platform{
      .load_spooler = [] { return std::make_unique<platform::CupsSpooler>(); },
      .list_printers = [] { return platform::list_cups_printers(); },
      .test_ticket_date = [] { return local_date_text(); },
      .words = kLinuxWords,
  };
  return linux_platform;
}

}  // namespace qv::printer

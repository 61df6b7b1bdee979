// The spooler entry points answered by CUPS: a RAW job is cupsCreateJob + cupsStartDocument,
// cupsWriteRequestData and cupsFinishDocument. The server is CUPS's own choice (CUPS_SERVER honoured).
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "printer_list.h"
#include "winspool_api.h"

namespace qv::printer {

std::unique_ptr<WinspoolApi> make_cups_spooler();

// Every CUPS destination with its default flag, or none when the server cannot be asked.
std::optional<std::vector<PsPrinter>> list_cups_printers();

}  // namespace qv::printer

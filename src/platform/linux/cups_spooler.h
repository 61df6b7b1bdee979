// The printing commands' spooler over CUPS. A RAW job is cupsCreateJob + cupsStartDocument,
// cupsWriteRequestData and cupsFinishDocument; a failure carries CUPS's own reason
// (cupsLastErrorString). The server is CUPS's own choice (CUPS_SERVER honoured).
#pragma once

#include <optional>
#include <vector>

#include "spooler.h"

namespace qv::platform {

class CupsSpooler final : public printer::Spooler {
 public:
  // CUPS's default destination.
  std::optional<std::string> default_printer() override;
  // A queue that is unknown, stopped or refusing jobs does not open; a job that fails once it
  // was created is cancelled, so that no part of it prints and nothing stays in the queue.
  printer::JobResult submit_raw_job(const std::string& printer, const std::string& doc_name,
                                    std::span<const std::uint8_t> bytes) override;
};

// Every CUPS destination (instances left out) with its default flag, or none when the
// server cannot be asked.
std::optional<std::vector<printer::PrinterInfo>> list_cups_printers();

}  // namespace qv::platform

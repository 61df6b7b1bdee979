// winspool mapped onto the printing commands' spooler: the default printer from its
// 512-unit buffer, and a RAW job as the spooler's call sequence. Pure code over WinspoolApi.
#pragma once

#include <memory>

#include "spooler.h"
#include "winspool_api.h"

namespace qv::platform {

class WinspoolSpooler final : public printer::Spooler {
 public:
  explicit WinspoolSpooler(std::unique_ptr<WinspoolApi> api) : api_(std::move(api)) {}

  std::optional<std::string> default_printer() override;
  // Open, document start, page start, one write, page end, document end, close; the printer is
  // closed exactly once on every path that opened it. The spooler gives no reason of its own.
  printer::JobResult submit_raw_job(const std::string& printer, const std::string& doc_name,
                                    std::span<const std::uint8_t> bytes) override;

 private:
  std::unique_ptr<WinspoolApi> api_;
};

}  // namespace qv::platform

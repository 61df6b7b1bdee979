// What the printing commands need from the system's print spooler: its default printer and
// one RAW job. Windows maps winspool.drv onto it, Linux CUPS, and tests a fake.
// One spooler serves one command at a time, on the caller's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace qv::printer {

// One installed printer as the printer list replies it.
struct PrinterInfo {
  std::string name;
  bool is_default = false;

  bool operator==(const PrinterInfo&) const = default;
};

// The step of a RAW job that failed.
enum class JobStep { kOpen, kStart, kSend };

// How a RAW job ended at the spooler.
struct JobResult {
  std::optional<JobStep> failed_at;  // none: every step went through
  std::size_t bytes_taken = 0;       // what the spooler reported taking
  std::string reason;                // the spooler's own words for a failure; empty when it gives none

  static JobResult done(std::size_t bytes_taken) { return {std::nullopt, bytes_taken, {}}; }
  static JobResult failed(JobStep step, std::size_t bytes_taken = 0, std::string reason = {}) {
    return {step, bytes_taken, std::move(reason)};
  }
};

class Spooler {
 public:
  virtual ~Spooler() = default;
  // The system's default printer, or none.
  virtual std::optional<std::string> default_printer() = 0;
  // Sends `bytes` unchanged as one RAW document named `doc_name` to `printer`.
  virtual JobResult submit_raw_job(const std::string& printer, const std::string& doc_name,
                                   std::span<const std::uint8_t> bytes) = 0;
};

// Binds the spooler afresh for each use; nullptr when it cannot be bound.
using SpoolerLoader = std::function<std::unique_ptr<Spooler>()>;

}  // namespace qv::printer

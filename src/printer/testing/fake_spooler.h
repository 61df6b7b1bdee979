// A spooler that answers as told and keeps what it was given; for tests of the printing
// commands. The platform that it builds binds a fresh one for each use, as the real ones do.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing_platform.h"

namespace qv::printer::testing {

struct SpoolerState {
  // What the spooler answers. `answer.bytes_taken` is ignored unless `takes_all` is false.
  bool available = true;
  std::optional<std::string> default_printer = "Predeterminada";
  JobResult answer;
  bool takes_all = true;

  // What it was given.
  int defaults_asked = 0;
  int jobs = 0;
  std::string printer;
  std::string doc_name;
  std::vector<std::uint8_t> bytes;
};

class FakeSpooler final : public Spooler {
 public:
  explicit FakeSpooler(SpoolerState& state) : s_(state) {}

  std::optional<std::string> default_printer() override {
    ++s_.defaults_asked;
    return s_.default_printer;
  }
  JobResult submit_raw_job(const std::string& printer, const std::string& doc_name,
                           std::span<const std::uint8_t> bytes) override {
    ++s_.jobs;
    s_.printer = printer;
    s_.doc_name = doc_name;
    s_.bytes.assign(bytes.begin(), bytes.end());
    JobResult result = s_.answer;
    if (s_.takes_all) result.bytes_taken = bytes.size();
    return result;
  }

 private:
  SpoolerState& s_;
};

// A platform over the fake spooler with the given words and printer list.
inline PrintingPlatform fake_platform(SpoolerState& state, const PlatformWords& words = kWindowsWords,
                                      std::function<std::optional<std::vector<PrinterInfo>>()> list = nullptr,
                                      std::function<std::string()> date = nullptr) {
  return PrintingPlatform{
      .load_spooler = [&state]() -> std::unique_ptr<Spooler> {
        if (!state.available) return nullptr;
        return std::make_unique<FakeSpooler>(state);
      },
      .list_printers = std::move(list),
      .test_ticket_date = std::move(date),
      .words = words,
  };
}

}  // namespace qv::printer::testing

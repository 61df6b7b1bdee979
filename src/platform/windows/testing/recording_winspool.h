// winspool entry points that record every call and answer as told; for tests.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "printing_platform.h"
#include "text_codec.h"
#include "winspool_api.h"
#include "winspool_spooler.h"

namespace qv::platform::testing {

struct SpoolerScript {
  // What each entry point answers.
  int open_result = 1;
  PrinterHandle open_handle = 42;
  std::uint32_t start_doc_result = 7;
  int start_page_result = 1;
  int write_result = 1;
  // The count the write reports; negative means "everything given".
  long long written = -1;
  int end_page_result = 1;
  int end_doc_result = 1;
  int close_result = 1;
  // None: the spooler has no default printer.
  std::optional<std::u16string> default_printer = u"Predeterminada";

  // What happened.
  std::vector<std::string> calls;
  std::vector<std::uint8_t> written_bytes;
  std::string doc_name;
  std::string datatype;
  int closes = 0;
};

class RecordingSpooler final : public WinspoolApi {
 public:
  explicit RecordingSpooler(SpoolerScript& script) : s_(script) {}

  int open_printer(const std::u16string& name, PrinterHandle& handle) override {
    s_.calls.push_back("OpenPrinterW(" + base::utf16_to_utf8(name) + ")");
    handle = s_.open_handle;
    return s_.open_result;
  }
  std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo& info) override {
    s_.calls.push_back("StartDocPrinterW" + suffix(handle));
    s_.doc_name = base::utf16_to_utf8(info.doc_name);
    s_.datatype = base::utf16_to_utf8(info.datatype);
    return s_.start_doc_result;
  }
  int start_page_printer(PrinterHandle handle) override { return log("StartPagePrinter", handle, s_.start_page_result); }
  int write_printer(PrinterHandle handle, std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
    s_.calls.push_back("WritePrinter" + suffix(handle));
    s_.written_bytes.assign(bytes.begin(), bytes.end());
    written = s_.written < 0 ? static_cast<std::uint32_t>(bytes.size()) : static_cast<std::uint32_t>(s_.written);
    return s_.write_result;
  }
  int end_page_printer(PrinterHandle handle) override { return log("EndPagePrinter", handle, s_.end_page_result); }
  int end_doc_printer(PrinterHandle handle) override { return log("EndDocPrinter", handle, s_.end_doc_result); }
  int close_printer(PrinterHandle handle) override {
    ++s_.closes;
    return log("ClosePrinter", handle, s_.close_result);
  }
  // Behaves as the Windows call: fails when the name and its zero do not fit.
  int get_default_printer(std::span<char16_t> buffer, std::uint32_t& size) override {
    s_.calls.push_back("GetDefaultPrinterW");
    if (!s_.default_printer) return 0;
    const std::u16string& name = *s_.default_printer;
    if (name.size() + 1 > size || name.size() + 1 > buffer.size()) {
      size = static_cast<std::uint32_t>(name.size() + 1);
      return 0;
    }
    std::copy(name.begin(), name.end(), buffer.begin());
    size = static_cast<std::uint32_t>(name.size() + 1);
    return 1;
  }

 private:
  static std::string suffix(PrinterHandle handle) { return handle == 42 ? "" : "(handle " + std::to_string(handle) + ")"; }
  int log(const char* name, PrinterHandle handle, int result) {
    s_.calls.push_back(name + suffix(handle));
    return result;
  }
  SpoolerScript& s_;
};

// Binds the recorded entry points as the Windows layer binds winspool.drv's.
inline printer::SpoolerLoader spooler_for(SpoolerScript& script) {
  return [&script] { return std::make_unique<WinspoolSpooler>(std::make_unique<RecordingSpooler>(script)); };
}

// The Windows build's printing platform over the recorded entry points.
inline printer::PrintingPlatform platform_for(
    SpoolerScript& script, std::function<std::optional<std::vector<printer::PrinterInfo>>()> list = nullptr) {
  return printer::PrintingPlatform{spooler_for(script), std::move(list), nullptr, printer::kWindowsWords};
}

}  // namespace qv::platform::testing

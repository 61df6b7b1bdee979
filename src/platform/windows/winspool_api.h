// The eight print-spooler entry points of winspool.drv that a RAW job needs, as one
// interface: bound from the library on Windows (winspool_binding.cc), recorded in tests.
// Each call mirrors the Win32 function of the same name: non-zero means success.
// Not thread-safe: one binding serves one command at a time.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace qv::platform {

using PrinterHandle = std::uintptr_t;  // 0 is the null handle

// Document information, level 1; the output file is always none.
struct DocInfo {
  std::u16string doc_name;
  std::u16string datatype;
};

class WinspoolApi {
 public:
  virtual ~WinspoolApi() = default;
  virtual int open_printer(const std::u16string& name, PrinterHandle& handle) = 0;
  virtual std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo& info) = 0;  // job id, 0 = failed
  virtual int start_page_printer(PrinterHandle handle) = 0;
  virtual int write_printer(PrinterHandle handle, std::span<const std::uint8_t> bytes, std::uint32_t& written) = 0;
  virtual int end_page_printer(PrinterHandle handle) = 0;
  virtual int end_doc_printer(PrinterHandle handle) = 0;
  virtual int close_printer(PrinterHandle handle) = 0;
  // `size` goes in as the buffer's length and comes back as the name's length plus its terminating zero.
  virtual int get_default_printer(std::span<char16_t> buffer, std::uint32_t& size) = 0;
};

// The entry points, in the order they are resolved.
inline constexpr std::array<const char*, 8> kWinspoolEntryPoints = {
    "OpenPrinterW",  "StartDocPrinterW", "StartPagePrinter", "WritePrinter",
    "EndPagePrinter", "EndDocPrinter",   "ClosePrinter",     "GetDefaultPrinterW"};

using EntryPoints = std::array<void*, 8>;

// Resolves the eight names in order, stopping at the first that does not resolve.
// Gives every address, or nullptr when one is missing.
std::unique_ptr<EntryPoints> resolve_entry_points(const std::function<void*(const char*)>& resolve);

}  // namespace qv::platform

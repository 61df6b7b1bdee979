/*
 * Loads the print library at run time and wraps its exported functions as a spooler. The loader
 * resolves the addresses, Winspool casts them to their Win32 signatures, and WinspoolSpooler
 * decides the order of calls. The wrapper only converts text, handles and counts, and hands
 * results back without judging them. It does not own printer handles, so whoever opens one must
 * also close it.
 */
#include "winspool_binding.h"

#include <windows.h>
#include <winspool.h>

#include <string>

#include "winspool_spooler.h"

namespace qv::platform {
namespace {

using OpenPrinterFn = BOOL(WINAPI*)(LPWSTR, LPHANDLE, LPPRINTER_DEFAULTSW);
using StartDocPrinterFn = DWORD(WINAPI*)(HANDLE, DWORD, LPBYTE);
using HandleFn = BOOL(WINAPI*)(HANDLE);
using WritePrinterFn = BOOL(WINAPI*)(HANDLE, LPVOID, DWORD, LPDWORD);
using GetDefaultPrinterFn = BOOL(WINAPI*)(LPWSTR, LPDWORD);

// Nothing checks the address against Fn: a wrong type here compiles and then calls the function
// with the wrong arguments.
template <typename Fn>
Fn as(void* address) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(address));
}

// wchar_t is 16 bits on Windows, so code units copy one for one, surrogate pairs included.
std::wstring wide(const std::u16string& text) { return std::wstring(text.begin(), text.end()); }
HANDLE native(PrinterHandle handle) { return reinterpret_cast<HANDLE>(handle); }

class Winspool final : public WinspoolApi {
 public:
  // The indexes follow the order of kWinspoolEntryPoints, and both must change together. Entries
  // 2, 4, 5 and 6 share one type, so the compiler would not notice a swap among them.
  explicit Winspool(const EntryPoints& p)
      : open_(as<OpenPrinterFn>(p[0])),
        start_doc_(as<StartDocPrinterFn>(p[1])),
        start_page_(as<HandleFn>(p[2])),
        write_(as<WritePrinterFn>(p[3])),
        end_page_(as<HandleFn>(p[4])),
        end_doc_(as<HandleFn>(p[5])),
        close_(as<HandleFn>(p[6])),
        get_default_(as<GetDefaultPrinterFn>(p[7])) {}

  int open_printer(const std::u16string& name, PrinterHandle& handle) override {
    std::wstring printer = wide(name);
    HANDLE h = nullptr;
    const BOOL ok = open_(printer.data(), &h, nullptr);
    handle = reinterpret_cast<PrinterHandle>(h);
    return ok;
  }
  std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo& info) override {
    std::wstring doc_name = wide(info.doc_name);
    std::wstring datatype = wide(info.datatype);
    // Holds pointers into the two local strings, which must live until the call returns. The null
    // is the output file, and the 1 below is the level that matches this structure.
    DOC_INFO_1W doc{doc_name.data(), nullptr, datatype.data()};
    return start_doc_(native(handle), 1, reinterpret_cast<LPBYTE>(&doc));
  }
  int start_page_printer(PrinterHandle handle) override { return start_page_(native(handle)); }
  int write_printer(PrinterHandle handle, std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
    DWORD count = 0;
    // The length is cut to 32 bits here; submit_raw_job keeps larger jobs from reaching this call.
    const BOOL ok = write_(native(handle), const_cast<std::uint8_t*>(bytes.data()),
                           static_cast<DWORD>(bytes.size()), &count);
    written = count;
    return ok;
  }
  int end_page_printer(PrinterHandle handle) override { return end_page_(native(handle)); }
  int end_doc_printer(PrinterHandle handle) override { return end_doc_(native(handle)); }
  int close_printer(PrinterHandle handle) override { return close_(native(handle)); }
  int get_default_printer(std::span<char16_t> buffer, std::uint32_t& size) override {
    DWORD units = size;
    const BOOL ok = get_default_(reinterpret_cast<LPWSTR>(buffer.data()), &units);
    size = units;
    return ok;
  }

 private:
  OpenPrinterFn open_;
  StartDocPrinterFn start_doc_;
  HandleFn start_page_;
  WritePrinterFn write_;
  HandleFn end_page_;
  HandleFn end_doc_;
  HandleFn close_;
  GetDefaultPrinterFn get_default_;
};

}  // namespace

std::unique_ptr<printer::Spooler> load_winspool() {
  HMODULE library = LoadLibraryA("winspool.drv");
  if (library == nullptr) return nullptr;
  auto points = resolve_entry_points(
      [library](const char* name) { return reinterpret_cast<void*>(GetProcAddress(library, name)); });
  if (!points) return nullptr;
  // Winspool copies the addresses, so the array may be freed on return.
  return std::make_unique<WinspoolSpooler>(std::make_unique<Winspool>(*points));
}

}  // namespace qv::platform

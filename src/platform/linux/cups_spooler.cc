#include "cups_spooler.h"

#include <cups/cups.h>

#include <cstring>
#include <map>
#include <string>

#include "text_codec.h"

namespace qv::printer {
namespace {

struct DestsDeleter {
  int count;
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestsDeleter>;

DestPtr named_dest(const char* name) { return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr), {1}); }

// A queue that is stopped or refuses jobs cannot take a print, so it does not open.
bool accepts_prints(const cups_dest_t& dest) {
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (state && std::strcmp(state, "5") == 0) return false;
  if (accepting && std::strcmp(accepting, "false") == 0) return false;
  return true;
}

struct Session {
  std::string printer;
  int job_id = 0;
  bool document_open = false;
};

class CupsSpooler final : public WinspoolApi {
 public:
  ~CupsSpooler() override {
    for (auto& [handle, session] : sessions_) cancel_open_document(session);
  }

  int open_printer(const std::u16string& name, PrinterHandle& handle) override {
    const std::string printer = utf16_to_utf8(name);
    const DestPtr dest = named_dest(printer.c_str());
    if (!dest || !accepts_prints(*dest)) return 0;
    handle = next_handle_++;
    sessions_[handle] = Session{printer};
    return 1;
  }

  std::uint32_t start_doc_printer(PrinterHandle handle, const DocInfo& info) override {
    Session* s = find(handle);
    if (!s || s->document_open) return 0;
    const std::string title = utf16_to_utf8(info.doc_name);
    s->job_id = cupsCreateJob(CUPS_HTTP_DEFAULT, s->printer.c_str(), title.c_str(), 0, nullptr);
    if (s->job_id <= 0) return 0;
    const char* format = utf16_to_utf8(info.datatype) == "RAW" ? CUPS_FORMAT_RAW : CUPS_FORMAT_AUTO;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, s->printer.c_str(), s->job_id, title.c_str(), format, 1) !=
        HTTP_STATUS_CONTINUE) {
      cupsCancelJob2(CUPS_HTTP_DEFAULT, s->printer.c_str(), s->job_id, 0);
      return 0;
    }
    s->document_open = true;
    return static_cast<std::uint32_t>(s->job_id);
  }

  int start_page_printer(PrinterHandle handle) override { return find(handle) ? 1 : 0; }

  int write_printer(PrinterHandle handle, std::span<const std::uint8_t> bytes, std::uint32_t& written) override {
    written = 0;
    Session* s = find(handle);
    if (!s || !s->document_open) return 0;
    if (bytes.empty()) return 1;
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(bytes.data()), bytes.size()) !=
        HTTP_STATUS_CONTINUE) {
      return 0;
    }
    written = static_cast<std::uint32_t>(bytes.size());
    return 1;
  }

  int end_page_printer(PrinterHandle handle) override { return find(handle) ? 1 : 0; }

  int end_doc_printer(PrinterHandle handle) override {
    Session* s = find(handle);
    if (!s || !s->document_open) return 0;
    s->document_open = false;
    return cupsFinishDocument(CUPS_HTTP_DEFAULT, s->printer.c_str()) == IPP_STATUS_OK ? 1 : 0;
  }

  int close_printer(PrinterHandle handle) override {
    auto it = sessions_.find(handle);
    if (it == sessions_.end()) return 0;
    cancel_open_document(it->second);
    sessions_.erase(it);
    return 1;
  }

  int get_default_printer(std::span<char16_t> buffer, std::uint32_t& size) override {
    const DestPtr dest = named_dest(nullptr);
    if (!dest) return 0;
    const std::u16string name = utf8_to_utf16(dest->name);
    const std::size_t needed = name.size() + 1;
    if (needed > size || needed > buffer.size()) {
      size = static_cast<std::uint32_t>(needed);
      return 0;
    }
    std::copy(name.begin(), name.end(), buffer.begin());
    buffer[name.size()] = u'\0';
    size = static_cast<std::uint32_t>(needed);
    return 1;
  }

 private:
  Session* find(PrinterHandle handle) {
    auto it = sessions_.find(handle);
    return it == sessions_.end() ? nullptr : &it->second;
  }
  static void cancel_open_document(Session& s) {
    if (!s.document_open) return;
    cupsCancelJob2(CUPS_HTTP_DEFAULT, s.printer.c_str(), s.job_id, 0);
    s.document_open = false;
  }

  std::map<PrinterHandle, Session> sessions_;
  PrinterHandle next_handle_ = 1;
};

}  // namespace

std::unique_ptr<WinspoolApi> make_cups_spooler() { return std::make_unique<CupsSpooler>(); }

std::optional<std::vector<PsPrinter>> list_cups_printers() {
  cups_dest_t* raw = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
  const std::unique_ptr<cups_dest_t, DestsDeleter> dests(raw, {count});
  if (count == 0 && cupsLastError() > IPP_STATUS_OK_EVENTS_COMPLETE) return std::nullopt;
  std::vector<PsPrinter> printers;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = raw[i];
    if (d.instance != nullptr) continue;  // instances are option sets of a printer already listed
    printers.push_back({d.name, d.is_default != 0});
  }
  return printers;
}

}  // namespace qv::printer

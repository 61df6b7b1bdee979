#include "winspool_spooler.h"

#include <limits>

#include "text_codec.h"

namespace qv::platform {
namespace {
constexpr std::uint32_t kDefaultNameUnits = 512;
}  // namespace

std::unique_ptr<EntryPoints> resolve_entry_points(const std::function<void*(const char*)>& resolve) {
  auto points = std::make_unique<EntryPoints>();
  for (std::size_t i = 0; i < kWinspoolEntryPoints.size(); ++i) {
    (*points)[i] = resolve(kWinspoolEntryPoints[i]);
    if ((*points)[i] == nullptr) return nullptr;
  }
  return points;
}

std::optional<std::string> WinspoolSpooler::default_printer() {
  std::u16string buffer(kDefaultNameUnits, u'\0');
  std::uint32_t size = kDefaultNameUnits;
  if (api_->get_default_printer(std::span<char16_t>(buffer.data(), buffer.size()), size) == 0 || size < 2) {
    return std::nullopt;
  }
  // A size beyond the buffer cannot be a name that the spooler wrote into it.
  if (size > kDefaultNameUnits) return std::nullopt;
  return base::utf16_to_utf8(std::u16string_view(buffer.data(), size - 1));
}

printer::JobResult WinspoolSpooler::submit_raw_job(const std::string& printer, const std::string& doc_name,
                                                   std::span<const std::uint8_t> bytes) {
  PrinterHandle handle = 0;
  if (api_->open_printer(base::utf8_to_utf16(printer), handle) == 0 || handle == 0) {
    return printer::JobResult::failed(printer::JobStep::kOpen);
  }
  if (api_->start_doc_printer(handle, DocInfo{base::utf8_to_utf16(doc_name), u"RAW"}) == 0) {
    api_->close_printer(handle);
    return printer::JobResult::failed(printer::JobStep::kStart);
  }
  api_->start_page_printer(handle);
  std::uint32_t written = 0;
  int write_result = 0;
  // The spooler takes the whole job in one write whose length is 32 bits; a larger job is not sent.
  if (bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
    write_result = api_->write_printer(handle, bytes, written);
  }
  // Only the write decides the result: the page end, document end and close are not reported.
  api_->end_page_printer(handle);
  api_->end_doc_printer(handle);
  api_->close_printer(handle);
  if (write_result == 0) return printer::JobResult::failed(printer::JobStep::kSend, written);
  return printer::JobResult::done(written);
}

}  // namespace qv::platform

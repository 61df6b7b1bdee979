/*
 * Sends one byte buffer to a Windows printer through a WinspoolApi that is loaded for the call and
 * released when it returns. send_raw_job settles on a printer, asking default_printer_name when
 * the caller names none, then opens it, starts a document and a page, writes, and closes them
 * again. A failure before the write returns at once with its own Spanish text, while a failed
 * write still goes through the closing calls. resolve_entry_points stands apart: it fills the
 * table of function addresses by name.
 */
#include "spooler_job.h"

#include <limits>

#include "text_codec.h"

namespace qv::printer {
namespace {

constexpr std::uint32_t kDefaultNameUnits = 512;

const std::string kLoadError = "No se pudo cargar el subsistema de impresión de Windows (winspool.drv)";
const std::string kNoPrinterError =
    "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en Windows.";

std::string open_error(const std::string& printer) {
  return "No se pudo abrir la impresora '" + printer +
         "'. Verifica que esté encendida, conectada y con los drivers instalados.";
}
std::string start_error(const std::string& printer) {
  return "No se pudo iniciar el trabajo de impresión en '" + printer +
         "'. La impresora puede estar sin papel o en pausa.";
}
std::string send_error(const std::string& printer, std::uint32_t written) {
  return "Error al enviar datos al spooler de '" + printer + "'. Bytes enviados: " + std::to_string(written);
}
std::string success_text(const std::string& printer) { return "Ticket impreso con éxito en '" + printer + "'"; }

}  // namespace

// All or nothing: one unresolved name discards the table, so a non-null result has an address in
// every slot, in the order of kWinspoolEntryPoints.
std::unique_ptr<EntryPoints> resolve_entry_points(const std::function<void*(const char*)>& resolve) {
  auto points = std::make_unique<EntryPoints>();
  for (std::size_t i = 0; i < kWinspoolEntryPoints.size(); ++i) {
    (*points)[i] = resolve(kWinspoolEntryPoints[i]);
    if ((*points)[i] == nullptr) return nullptr;
  }
  return points;
}

std::optional<std::string> default_printer_name(WinspoolApi& api) {
  std::u16string buffer(kDefaultNameUnits, u'\0');
  std::uint32_t size = kDefaultNameUnits;
  // The size counts the terminating zero, so "Caja" comes back as 5 and anything under 2 is an
  // empty name.
  if (api.get_default_printer(std::span<char16_t>(buffer.data(), buffer.size()), size) == 0 || size < 2) {
    return std::nullopt;
  }
  // A size beyond the buffer cannot be a name that the spooler wrote into it.
  if (size > kDefaultNameUnits) return std::nullopt;
  return utf16_to_utf8(std::u16string_view(buffer.data(), size - 1));
}

std::expected<std::string, std::string> send_raw_job(const WinspoolLoader& load_winspool,
                                                     const std::optional<std::string>& printer_name,
                                                     const std::vector<std::uint8_t>& bytes,
                                                     const std::optional<std::string>& doc_name) {
  const std::unique_ptr<WinspoolApi> api = load_winspool ? load_winspool() : nullptr;
  if (!api) return std::unexpected(kLoadError);

  std::string printer;
  // A blank name counts as none, but a name that is used goes to the spooler untrimmed.
  if (printer_name && !is_blank(*printer_name)) {
    printer = *printer_name;
  } else {
    auto fallback = default_printer_name(*api);
    if (!fallback) return std::unexpected(kNoPrinterError);
    printer = *fallback;
  }
  const DocInfo info{utf8_to_utf16(doc_name.value_or(kDefaultDocName)), u"RAW"};

  PrinterHandle handle = 0;
  if (api->open_printer(utf8_to_utf16(printer), handle) == 0 || handle == 0) {
    return std::unexpected(open_error(printer));
  }
  if (api->start_doc_printer(handle, info) == 0) {
    // No document has started, so the handle is all there is to release.
    api->close_printer(handle);
    return std::unexpected(start_error(printer));
  }
  api->start_page_printer(handle);
  // Stays 0 when the write is skipped, so an oversized job ends in the error text with 0 bytes.
  std::uint32_t written = 0;
  int write_result = 0;
  // The spooler takes the whole job in one write whose length is 32 bits; a larger job is not sent.
  if (bytes.size() <= std::numeric_limits<std::uint32_t>::max()) {
    write_result = api->write_printer(handle, bytes, written);
  }
  // Closing runs in reverse order of opening, whatever the write gave, so the handle is released
  // after a failed write too.
  api->end_page_printer(handle);
  api->end_doc_printer(handle);
  api->close_printer(handle);

  if (write_result != 0 && written > 0) return success_text(printer);
  return std::unexpected(send_error(printer, written));
}

}  // namespace qv::printer

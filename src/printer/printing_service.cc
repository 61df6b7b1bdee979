/*
 * Carries out the printing commands through the spooler that the platform loads. A test ticket is
 * laid out and passed to the text path, the text path frames it and passes it to the raw path, and
 * there a spooler is loaded, a printer picked and the job submitted. Failures come back as Spanish
 * texts assembled from the failed step, the printer's name and the platform's words. The service
 * holds only the platform reference, so no spooler is kept from one call to the next.
 */
#include "printing_service.h"

#include "escpos.h"
#include "test_ticket.h"
#include "text_codec.h"

namespace qv::printer {
namespace {

std::string load_error(const PlatformWords& words) {
  return "No se pudo cargar el subsistema de impresión " + std::string(words.print_subsystem);
}
std::string no_printer_error(const PlatformWords& words) {
  return "No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en " +
         std::string(words.default_printer_home) + ".";
}
std::string open_error(const std::string& printer) {
  return "No se pudo abrir la impresora '" + printer +
         "'. Verifica que esté encendida, conectada y con los drivers instalados.";
}
std::string start_error(const std::string& printer) {
  return "No se pudo iniciar el trabajo de impresión en '" + printer +
         "'. La impresora puede estar sin papel o en pausa.";
}
std::string send_error(const std::string& printer, std::size_t taken) {
  return "Error al enviar datos al spooler de '" + printer + "'. Bytes enviados: " + std::to_string(taken);
}
std::string success_text(const std::string& printer) { return "Ticket impreso con éxito en '" + printer + "'"; }

// The failed job's text, with the spooler's reason (when it gave one) after it.
std::string failure_text(const JobResult& job, const std::string& printer, const PlatformWords& words) {
  std::string text;
  // A job with no failed step gets here only when it took no byte, and is reported as a send
  // failure with 0 bytes sent.
  switch (job.failed_at.value_or(JobStep::kSend)) {
    case JobStep::kOpen: text = open_error(printer); break;
    case JobStep::kStart: text = start_error(printer); break;
    case JobStep::kSend: text = send_error(printer, job.bytes_taken); break;
  }
  if (!job.reason.empty()) text += " (" + std::string(words.spooler) + ": " + job.reason + ")";
  return text;
}

}  // namespace

std::vector<PrinterInfo> PrintingService::get_printers() {
  std::optional<std::vector<PrinterInfo>> listed;
  if (platform_.list_printers) listed = platform_.list_printers();
  // An empty list is treated like a missing one. A list with printers returns before the spooler
  // is loaded, so it needs none.
  if (listed && !listed->empty()) return std::move(*listed);
  const std::unique_ptr<Spooler> spooler = platform_.load_spooler ? platform_.load_spooler() : nullptr;
  if (!spooler) return {};
  std::optional<std::string> name = spooler->default_printer();
  if (!name) return {};
  return {PrinterInfo{std::move(*name), true}};
}

PrintOutcome PrintingService::print_thermal_raw(const std::optional<std::string>& printer_name,
                                                const std::vector<std::uint8_t>& bytes,
                                                const std::optional<std::string>& doc_name) {
  const std::unique_ptr<Spooler> spooler = platform_.load_spooler ? platform_.load_spooler() : nullptr;
  // Loading comes before the choice of printer because the default is asked of the spooler, so
  // with both missing the load error is the one returned.
  if (!spooler) return std::unexpected(load_error(platform_.words));

  // The trim only decides whether a name was given: a given name is used with its blanks.
  std::string printer;
  if (printer_name && !base::is_blank(*printer_name)) {
    printer = *printer_name;
  } else {
    std::optional<std::string> fallback = spooler->default_printer();
    if (!fallback) return std::unexpected(no_printer_error(platform_.words));
    printer = std::move(*fallback);
  }

  // Only an absent document name gets the default; an empty one is passed on as given.
  const JobResult job = spooler->submit_raw_job(printer, doc_name.value_or(kDefaultDocName), bytes);
  // A job that took no byte printed nothing, even when every step went through.
  if (!job.failed_at && job.bytes_taken > 0) return success_text(printer);
  return std::unexpected(failure_text(job, printer, platform_.words));
}

PrintOutcome PrintingService::print_thermal_text(const std::optional<std::string>& printer_name,
                                                 const std::string& text, std::optional<bool> cut_paper,
                                                 std::optional<bool> open_drawer,
                                                 const std::optional<std::string>& doc_name) {
  // The flags stay optional up to the framing, which settles an absent cut_paper as true and an
  // absent open_drawer as false.
  return print_thermal_raw(printer_name, frame_text_ticket(text, cut_paper, open_drawer), doc_name);
}

PrintOutcome PrintingService::test_thermal_printer(const std::optional<std::string>& printer_name,
                                                   const std::optional<std::string>& ticket_width) {
  // The fallback date is used only when the platform sets no date function.
  const std::string date = platform_.test_ticket_date ? platform_.test_ticket_date() : kTestTicketFallbackDate;
  const std::string ticket = build_test_ticket(ticket_width, date, std::string(platform_.words.engine));
  // Both flags are given outright, so the test ticket does not depend on the framing's defaults.
  return print_thermal_text(printer_name, ticket, true, false, std::string(kTestTicketDocName));
}

}  // namespace qv::printer

/*
 * Finds print queues and sends raw jobs to them through the CUPS client library, using its default
 * connection throughout. A job passes through lookup, creation, document start, data and finish in
 * that order, and the result records the step that failed with a reason. CUPS keeps only its
 * latest error, so the text has to be fetched before another CUPS call replaces it.
 */
#include "cups_spooler.h"

#include <cups/cups.h>

#include <cstring>
#include <memory>
#include <string>

namespace qv::platform {
namespace {

using printer::JobResult;
using printer::JobStep;

// cupsFreeDests needs the length of the array, so the deleter carries it: 1 for a single named
// destination, the returned count for a list.
struct DestsDeleter {
  int count;
  void operator()(cups_dest_t* dests) const { cupsFreeDests(count, dests); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestsDeleter>;

// A null name asks CUPS for the default destination.
DestPtr named_dest(const char* name) { return DestPtr(cupsGetNamedDest(CUPS_HTTP_DEFAULT, name, nullptr), {1}); }

std::string last_error() {
  const char* text = cupsLastErrorString();
  return text ? text : "";
}

// Why a known queue cannot take a print now, or none.
std::optional<std::string> refusal_of(const cups_dest_t& dest) {
  // An option that is absent does not count as a refusal. The state is tested first, so a queue
  // that is both stopped and refusing jobs is reported as stopped.
  const char* state = cupsGetOption("printer-state", dest.num_options, dest.options);
  const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest.num_options, dest.options);
  if (state && std::strcmp(state, "5") == 0) return "la cola está detenida";
  if (accepting && std::strcmp(accepting, "false") == 0) return "la cola no acepta trabajos";
  return std::nullopt;
}

// IPP numbers its successful statuses below its errors, so this also accepts successes with
// remarks, such as ignored attributes.
bool succeeded(ipp_status_t status) { return status <= IPP_STATUS_OK_EVENTS_COMPLETE; }

}  // namespace

std::optional<std::string> CupsSpooler::default_printer() {
  const DestPtr dest = named_dest(nullptr);
  if (!dest) return std::nullopt;
  return std::string(dest->name);
}

JobResult CupsSpooler::submit_raw_job(const std::string& printer, const std::string& doc_name,
                                      std::span<const std::uint8_t> bytes) {
  const DestPtr dest = named_dest(printer.c_str());
  if (!dest) return JobResult::failed(JobStep::kOpen, 0, last_error());
  if (std::optional<std::string> refusal = refusal_of(*dest)) return JobResult::failed(JobStep::kOpen, 0, *refusal);

  const int job_id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.c_str(), doc_name.c_str(), 0, nullptr);
  if (job_id <= 0) return JobResult::failed(JobStep::kStart, 0, last_error());
  if (cupsStartDocument(CUPS_HTTP_DEFAULT, printer.c_str(), job_id, doc_name.c_str(), CUPS_FORMAT_RAW, 1) !=
      HTTP_STATUS_CONTINUE) {
    // The reason is taken before the cancel call, which would overwrite CUPS's last error.
    JobResult failed = JobResult::failed(JobStep::kStart, 0, last_error());
    cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job_id, 0);
    return failed;
  }

  JobResult result = JobResult::done(0);
  if (!bytes.empty()) {
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(bytes.data()), bytes.size()) ==
        HTTP_STATUS_CONTINUE) {
      result.bytes_taken = bytes.size();
    } else {
      result = JobResult::failed(JobStep::kSend, 0, last_error());
    }
  }
  // The finish call stands first in the condition so that it runs even after a failed write; the
  // second test then keeps the write's own reason. If 300 bytes were written and only the finish
  // fails, bytes_taken stays 300 while failed_at becomes kSend.
  if (!succeeded(cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.c_str())) && !result.failed_at) {
    // The bytes went over (or there were none), but the server did not take the document.
    result.failed_at = JobStep::kSend;
    result.reason = last_error();
  }
  // A failed job leaves nothing in the queue: no part of it prints later.
  if (result.failed_at) cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.c_str(), job_id, 0);
  return result;
}

std::optional<std::vector<printer::PrinterInfo>> list_cups_printers() {
  cups_dest_t* raw = nullptr;
  const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &raw);
  const DestPtr dests(raw, {count});
  // A count of 0 is ambiguous: a server without printers gives an empty list, a failed request
  // gives none.
  if (count == 0 && !succeeded(cupsLastError())) return std::nullopt;
  std::vector<printer::PrinterInfo> printers;
  for (int i = 0; i < count; ++i) {
    const cups_dest_t& d = raw[i];
    if (d.instance != nullptr) continue;  // instances are option sets of a printer already listed
    printers.push_back({d.name, d.is_default != 0});
  }
  return printers;
}

}  // namespace qv::platform

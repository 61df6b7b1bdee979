/*
 * Performs one blocking HTTPS GET on a fresh curl handle and passes the body to the caller's sink
 * piece by piece. https_get configures the handle and points curl at on_data, which counts bytes
 * in a Transfer on https_get's stack and aborts past the limit or when the sink refuses.
 * Afterwards the Transfer flags are read before curl's own code, and describe words the remaining
 * failures. The sink may already hold part of a body when an error comes back, so the caller must
 * discard it.
 */
#include "https_get.h"

#include <curl/curl.h>

#include <memory>

#include "config.h"
#include "update_manifest.h"

namespace qv::platform {
namespace {

struct CurlCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Transfer {
  const std::function<bool(std::string_view)>* sink;
  std::size_t limit;
  std::size_t received = 0;
  bool too_big = false;
  bool stopped = false;
};

std::size_t on_data(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // Subtracting avoids an overflowing sum, and received never exceeds limit, so the difference
  // cannot wrap. With limit 10 and received 8, a piece of 3 is refused and a piece of 2 is taken.
  if (length > transfer.limit - transfer.received) {
    transfer.too_big = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.received += length;
  if (!(*transfer.sink)(std::string_view(data, length))) {
    transfer.stopped = true;
    return 0;
  }
  return length;
}

// Rounds up to whole units of 1024 * 1024 bytes: 1048577 bytes gives 2 MB.
std::string megabytes(std::size_t bytes) { return std::to_string((bytes + 1024 * 1024 - 1) / (1024 * 1024)) + " MB"; }

std::string describe(CURLcode code, CURL* curl, const Transfer& transfer) {
  switch (code) {
    case CURLE_UNSUPPORTED_PROTOCOL:
      return "el servidor redirigió a una dirección que no es HTTPS";
    case CURLE_TOO_MANY_REDIRECTS:
      return "demasiadas redirecciones (el servidor redirige en círculo)";
    case CURLE_OPERATION_TIMEDOUT:
      return "el servidor dejó de responder (tiempo de espera agotado)";
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
      return "el certificado del servidor no es de confianza";
    case CURLE_SSL_CONNECT_ERROR:
      return "no se pudo establecer una conexión segura con el servidor";
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
      return "no se pudo conectar con el servidor de actualizaciones";
    case CURLE_FILESIZE_EXCEEDED:
      return "la respuesta supera el tamaño máximo de " + megabytes(transfer.limit);
    case CURLE_HTTP_RETURNED_ERROR: {
      long status = 0;
      curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
      return "el servidor respondió con el estado HTTP " + std::to_string(status);
    }
    case CURLE_PARTIAL_FILE:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
      return "la conexión se cortó antes de terminar la descarga";
    default:
      return std::string("error de red (") + curl_easy_strerror(code) + ")";
  }
}

}  // namespace

std::expected<void, std::string> https_get(const std::string& url, const HttpsOptions& options, std::size_t limit,
                                           const std::function<bool(std::string_view)>& sink) {
  if (!updater::is_https_url(url)) return std::unexpected("la dirección no es HTTPS: " + url.substr(0, 200));
  std::unique_ptr<CURL, CurlCleanup> curl(curl_easy_init());
  if (!curl) return std::unexpected("no se pudo preparar la conexión");
  Transfer transfer{&sink, limit};
  const std::string agent = std::string(config::kProductName) + "/" + std::string(config::kVersion);
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
  // The server chooses redirect targets, so the URL check above does not cover them.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!options.ca_file.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, options.ca_file.c_str());
  // Keeps curl from using signals, which act on the whole process and not just on this thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, options.connect_seconds);
  // Only a stall ends the transfer; a slow download that keeps moving has no overall time limit.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, options.stall_seconds);
  // Stops early when the server announces its size; on_data enforces the limit when it does not.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, agent.c_str());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);

  const CURLcode code = curl_easy_perform(c);
  // Both flags reach curl as the same write error, so they are tested before the generic code to
  // keep their own messages.
  if (transfer.too_big) return std::unexpected("la respuesta supera el tamaño máximo de " + megabytes(limit));
  if (transfer.stopped) return std::unexpected("no se pudo guardar la descarga");
  if (code != CURLE_OK) return std::unexpected(describe(code, c, transfer));
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // FAILONERROR covers only statuses from 400 up, so an answer such as 204 is rejected here.
  if (status != 200) return std::unexpected("el servidor respondió con el estado HTTP " + std::to_string(status));
  return {};
}

}  // namespace qv::platform

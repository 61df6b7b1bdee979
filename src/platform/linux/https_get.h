// HTTPS GET with libcurl for the updater: certificate verification always on, redirects
// followed only to HTTPS (at most five), a size cap, a connect time-out and a stall time-out.
// Safe from any thread (one easy handle per call); call curl_global_init first.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>
#include <string_view>

namespace qv::platform {

struct HttpsOptions {
  std::string ca_file;      // certificate authorities to trust; empty: the system's
  long connect_seconds = 20;
  long stall_seconds = 30;  // no byte for this long ends the transfer
};

// Streams the body of a 200 answer to `sink` (which returns false to stop). The error is
// a Spanish text naming what went wrong.
std::expected<void, std::string> https_get(const std::string& url, const HttpsOptions& options, std::size_t limit,
                                           const std::function<bool(std::string_view)>& sink);

}  // namespace qv::platform

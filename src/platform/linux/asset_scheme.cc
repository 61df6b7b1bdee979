/*
 * Answers the web view's requests for the application's own scheme from the assets embedded in the
 * program. Registration ties the scheme to one request callback on the context; the callback
 * checks the origin, looks the path up and finishes the request with either a response or a
 * not-found error. Every path through the callback finishes the request exactly once, as WebKit
 * needs for the load to end.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include <string>

#include "asset_server.h"
#include "config.h"
#include "gobject_ptr.h"

namespace qv::platform {
namespace {

void finish_not_found(WebKitURISchemeRequest* request) {
  GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "not found"));
  webkit_uri_scheme_request_finish_error(request, error.get());
}

bool is_own_origin(const char* uri) {
  const std::string prefix = std::string(config::kOrigin) + "/";
  std::string_view text(uri != nullptr ? uri : "");
  return text == config::kOrigin || text.starts_with(prefix);
}

void on_asset_request(WebKitURISchemeRequest* request, gpointer) {
  if (!is_own_origin(webkit_uri_scheme_request_get_uri(request))) {
    finish_not_found(request);
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto served = assets::serve(assets::embedded_assets(), path != nullptr ? path : "/");
  if (!served) {
    finish_not_found(request);
    return;
  }
  const gsize size = served->body.size();
  // g_bytes_new copies the body, so WebKit can still read the stream after `served` is gone.
  GBytesPtr bytes(g_bytes_new(served->body.data(), size));
  GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  GObjectPtr<WebKitURISchemeResponse> response(webkit_uri_scheme_response_new(stream.get(), size));
  webkit_uri_scheme_response_set_status(response.get(), 200, "OK");
  webkit_uri_scheme_response_set_content_type(response.get(), served->content_type.c_str());
  // Setting the headers replaces all of them, Content-Type included: put it in the map.
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(headers, "Content-Type", served->content_type.c_str());
  if (served->content_security_policy) {
    soup_message_headers_replace(headers, "Content-Security-Policy", served->content_security_policy->c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context) {
  const std::string scheme(config::kScheme);
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), on_asset_request, nullptr, nullptr);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  // Pages of the scheme then count as secure contexts, and CORS requests may be made to it.
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qv::platform

#include "page_events.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "desktop_launch.h"
#include "download_notice.h"
#include "gobject_ptr.h"
#include "navigation_policy.h"
#include "page_source.h"

namespace qv::platform {
namespace {

// Only web addresses leave the program; a page cannot hand other schemes (files, other
// programs' handlers) to the desktop.
void open_in_browser(const char* uri) {
  if (!host::is_web_address(uri)) return;
  auto opened = open_with_desktop(uri);
  if (!opened) std::fprintf(stderr, "Aviso: no se pudo abrir el enlace en el navegador: %s\n", opened.error().c_str());
}

// A new window asked for by the page (window.open, a link with a target): an outside web
// link opens in the user's own browser; the program itself never opens a second window.
GtkWidget* on_new_window(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri != nullptr) open_in_browser(uri);
  return nullptr;
}

// The window shows only the interface. The policy signal hands over the page's own navigations
// and its frames' alike, until their answers: an answer for the window's page from anywhere but
// the interface is refused before anything of it is shown, and an outside web address goes to
// the user's browser instead. Frames keep loading what the page's policy admits.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;
  auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
  if (!webkit_response_policy_decision_is_main_frame_main_resource(response)) return FALSE;
  WebKitURIRequest* request = webkit_response_policy_decision_get_request(response);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri == nullptr || host::decide_page_load(kPageOrigin, uri) == host::PageLoad::kAllow) return FALSE;
  open_in_browser(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

// A page that reaches the window without an answer to refuse (a blank page) is replaced by the
// interface again.
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event != WEBKIT_LOAD_COMMITTED) return;
  const char* uri = webkit_web_view_get_uri(view);
  if (uri != nullptr && host::decide_page_load(kPageOrigin, uri) != host::PageLoad::kAllow) {
    webkit_web_view_load_uri(view, std::string(kPageUrl).c_str());
  }
}

// A load of the window's page elsewhere that fails before any answer (an unreachable address)
// would put the web view's error page in the window: show none, and hand an outside web address
// to the user's browser as if it had answered.
gboolean on_load_failed(WebKitWebView*, WebKitLoadEvent, gchar* failing_uri, GError* error, gpointer) {
  if (failing_uri == nullptr || host::decide_page_load(kPageOrigin, failing_uri) == host::PageLoad::kAllow) return FALSE;
  // Not when the load was given up on purpose: refused above, stopped, or a port no browser calls.
  const bool given_up = error == nullptr || error->domain == WEBKIT_POLICY_ERROR ||
                        g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                        g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
  if (!given_up) open_in_browser(failing_uri);
  return TRUE;
}

// A file the page downloads (backups, templates) goes to the user's download folder under
// the page's name; an existing file of that name is kept and the new one gets " (1)", " (2)"...
gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename, gpointer) {
  const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  const std::filesystem::path folder(downloads != nullptr ? downloads : g_get_home_dir());
  GCharPtr base(g_path_get_basename(suggested_filename != nullptr && *suggested_filename ? suggested_filename
                                                                                         : "descarga"));
  std::filesystem::path name(base.get());
  if (name == "." || name == ".." || name == "/") name = "descarga";
  const std::string stem = name.stem().string();
  const std::string extension = name.extension().string();
  std::filesystem::path target = folder / name;
  std::error_code error;
  std::filesystem::create_directories(folder, error);  // a configured but missing folder
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(target, error)); ++n) {
    target = folder / (stem + " (" + std::to_string(n) + ")" + extension);
  }
  GCharPtr uri(g_filename_to_uri(target.c_str(), nullptr, nullptr));
  if (!uri) return FALSE;  // the web view's own choice stands
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

// When the page's web process ends unexpectedly (a crash, or the memory limit) the window would
// keep showing a frozen picture of the page: load the interface again. Its records are in the
// profile, and a fresh start asks for the PIN again when the lock is on. A page that ends again
// within seconds of being loaded is not loaded over and over.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  constexpr gint64 kMinReloadIntervalUs = 10 * G_USEC_PER_SEC;
  static gint64 last_reload = 0;
  const gint64 now = g_get_monotonic_time();
  if (last_reload != 0 && now - last_reload < kMinReloadIntervalUs) {
    std::fprintf(stderr, "Error: la vista web terminó de nuevo al cargar; cierre y vuelva a abrir QUINTAVELLORO.\n");
    return;
  }
  last_reload = now;
  std::fprintf(stderr, "Aviso: la vista web terminó inesperadamente; se vuelve a cargar la interfaz.\n");
  webkit_web_view_load_uri(view, std::string(kPageUrl).c_str());
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) {
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  notify_when_finished(download);
}

}  // namespace

void connect_page_events(WebKitWebContext* context, WebKitWebView* view) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
  g_signal_connect(view, "create", G_CALLBACK(on_new_window), nullptr);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "load-failed", G_CALLBACK(on_load_failed), nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
}

}  // namespace qv::platform

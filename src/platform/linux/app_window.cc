#include "app_window.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "asset_scheme.h"
#include "command_bridge.h"
#include "config.h"
#include "gobject_ptr.h"
#include "host_commands.h"
#include "launcher.h"
#include "launcher_system_linux.h"
#include "page_source.h"
#include "profile_dir.h"
#include "window_icon.h"

namespace qv::platform {
namespace {

// Lives as long as the process: launcher threads may still use it after the window closed.
LinuxLauncherSystem& launcher_system() {
  static LinuxLauncherSystem* system = new LinuxLauncherSystem();
  return *system;
}

// The start-up hook: runs once the window exists.
void setup_hook() { launcher::spawn_backend_thread(launcher_system(), launcher::development_service_dir()); }

// Only web addresses leave the program; a page cannot hand other schemes (files, other
// programs' handlers) to the desktop.
bool is_web_link(const char* uri) {
  GCharPtr scheme(g_uri_parse_scheme(uri));
  return scheme && (g_ascii_strcasecmp(scheme.get(), "https") == 0 || g_ascii_strcasecmp(scheme.get(), "http") == 0);
}

// A new window asked for by the page (window.open, a link with a target): an outside web
// link opens in the user's own browser; the program itself never opens a second window.
GtkWidget* on_new_window(WebKitWebView*, WebKitNavigationAction* action, gpointer) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  if (uri != nullptr && is_web_link(uri)) {
    GError* raw_error = nullptr;
    if (!g_app_info_launch_default_for_uri(uri, nullptr, &raw_error)) {
      GErrorPtr error(raw_error);
      std::fprintf(stderr, "Aviso: no se pudo abrir el enlace en el navegador: %s\n",
                   error ? error->message : "error desconocido");
    }
  }
  return nullptr;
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
}

gboolean quit_on_signal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

GtkWidget* create_window() {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const std::string title(config::kWindowTitle);
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  gtk_widget_set_name(window, std::string(config::kWindowLabel).c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config::kWindowWidth, config::kWindowHeight);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  GdkGeometry hints{};
  hints.min_width = config::kWindowMinWidth;
  hints.min_height = config::kWindowMinHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);

  GObjectPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(config::kWindowIconRgba, GDK_COLORSPACE_RGB, TRUE, 8,
                                                      config::kWindowIconSize, config::kWindowIconSize,
                                                      config::kWindowIconSize * 4, nullptr, nullptr));
  gtk_window_set_icon(GTK_WINDOW(window), icon.get());
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

}  // namespace

std::expected<void, std::string> run_application() {
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected("no se pudo abrir la pantalla (¿DISPLAY o WAYLAND_DISPLAY sin definir?)");
  }

  // One fixed profile folder per user: the page's records live there.
  const std::filesystem::path profile = webview_profile_dir();
  std::error_code error;
  std::filesystem::create_directories(profile, error);
  if (error) return std::unexpected("no se pudo crear la carpeta de datos " + profile.string() + ": " + error.message());
  const std::string data_dir = profile.string();
  const std::string cache_dir = (profile / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  register_asset_scheme(context.get());  // before any web view exists
  g_signal_connect(context.get(), "download-started", G_CALLBACK(on_download_started), nullptr);

  GObjectPtr<WebKitUserContentManager> content_manager(webkit_user_content_manager_new());
  host::HostCommands commands(launcher_system());
  CommandBridge bridge(content_manager.get(), commands);

  GtkWidget* view = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context.get(),
                                            "user-content-manager", content_manager.get(), nullptr));
  if (view == nullptr) return std::unexpected("no se pudo crear la vista web");
  WebKitSettings* settings = webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view));
#ifdef NDEBUG
  webkit_settings_set_enable_developer_extras(settings, FALSE);  // no inspector in the context menu
#else
  webkit_settings_set_enable_developer_extras(settings, TRUE);
#endif
  webkit_settings_set_javascript_can_access_clipboard(settings, FALSE);
  bridge.attach(WEBKIT_WEB_VIEW(view));
  g_signal_connect(view, "create", G_CALLBACK(on_new_window), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);

  GtkWidget* window = create_window();
  gtk_container_add(GTK_CONTAINER(window), view);
  webkit_web_view_load_uri(WEBKIT_WEB_VIEW(view), std::string(kPageUrl).c_str());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(view);

  setup_hook();

  g_unix_signal_add(SIGTERM, quit_on_signal, nullptr);
  g_unix_signal_add(SIGINT, quit_on_signal, nullptr);
  gtk_main();
  return {};
}

}  // namespace qv::platform

#include "app_window.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_scheme.h"
#include "command_bridge.h"
#include "config.h"
#include "drawing_environment.h"
#include "gobject_ptr.h"
#include "host_commands.h"
#include "language_environment.h"
#include "launcher.h"
#include "launcher_system_linux.h"
#include "page_events.h"
#include "page_source.h"
#include "pointer_retest.h"
#include "profile_dir.h"
#include "script_dialogs.h"
#include "single_instance.h"
#include "updater_channel.h"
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

gboolean quit_on_signal(gpointer) {
  gtk_main_quit();
  return G_SOURCE_REMOVE;
}

GdkRGBA window_background() {
  return {((config::kWindowBackgroundRgb >> 16) & 0xFF) / 255.0, ((config::kWindowBackgroundRgb >> 8) & 0xFF) / 255.0,
          (config::kWindowBackgroundRgb & 0xFF) / 255.0, 1.0};
}

// The window itself shows until the web view draws its first frame: paint it in the page's colour.
void paint_window_background(GtkWidget* window) {
  char css[64];
  std::snprintf(css, sizeof css, "window { background-color: #%06X; }", config::kWindowBackgroundRgb);
  GObjectPtr<GtkCssProvider> provider(gtk_css_provider_new());
  gtk_css_provider_load_from_data(provider.get(), css, -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(provider.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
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
  paint_window_background(window);
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  return window;
}

}  // namespace

std::expected<void, std::string> run_application() {
  use_software_drawing_environment();  // before GTK and WebKit read it
  const std::vector<std::string> languages = use_spanish_language_environment();
  if (!gtk_init_check(nullptr, nullptr)) {
    return std::unexpected("no se pudo abrir la pantalla (¿DISPLAY o WAYLAND_DISPLAY sin definir?)");
  }

  // One fixed profile folder per user: the page's records live there.
  const std::filesystem::path profile = webview_profile_dir();
  std::error_code error;
  std::filesystem::create_directories(profile, error);
  if (error) return std::unexpected("no se pudo crear la carpeta de datos " + profile.string() + ": " + error.message());
  SingleInstance instance;
  if (!instance.claim(profile)) return {};  // the process that has the profile shows its window
  const std::string data_dir = profile.string();
  const std::string cache_dir = (profile / "cache").string();
  GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
      "base-data-directory", data_dir.c_str(), "base-cache-directory", cache_dir.c_str(), nullptr));
  GObjectPtr<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  register_asset_scheme(context.get());  // before any web view exists
  std::vector<const char*> language_list;
  for (const std::string& language : languages) language_list.push_back(language.c_str());
  language_list.push_back(nullptr);
  webkit_web_context_set_preferred_languages(context.get(), language_list.data());

  GObjectPtr<WebKitUserContentManager> content_manager(webkit_user_content_manager_new());
  host::HostCommands commands(launcher_system());
  CommandBridge bridge(content_manager.get(), commands);
  // Lives as long as the process: an update's worker thread may still report to it.
  static UpdaterChannel* updates = new UpdaterChannel(content_manager.get(), bridge.token());
  bridge.set_event_handler([](std::string_view event) { return updates->on_page_event(event); });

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
  // The page is forms and lists: drawn without the compositor's GL contexts, the process tree needs about
  // 125 MB less and a keystroke reaches the screen in a frame or two instead of queueing behind repaints.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  const GdkRGBA background = window_background();
  webkit_web_view_set_background_color(WEBKIT_WEB_VIEW(view), &background);
  bridge.attach(WEBKIT_WEB_VIEW(view));
  updates->attach(WEBKIT_WEB_VIEW(view));
  connect_page_events(context.get(), WEBKIT_WEB_VIEW(view));
  draw_script_dialogs(WEBKIT_WEB_VIEW(view));
  retest_pointer_target_on_redraw(WEBKIT_WEB_VIEW(view));

  GtkWidget* window = create_window();
  instance.present_on_request(GTK_WINDOW(window));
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

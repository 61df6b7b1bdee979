/*
 * Launches the default program for a URI through the display's launch context, once this process's
 * own drawing variables have been left out of it.
 */
#include "desktop_launch.h"

#include <gtk/gtk.h>

#include "gobject_ptr.h"
#include "own_environment.h"

namespace qv::platform {

std::expected<void, std::string> open_with_desktop(const char* uri) {
  GObjectPtr<GdkAppLaunchContext> context(gdk_display_get_app_launch_context(gdk_display_get_default()));
  leave_out_own_environment(G_APP_LAUNCH_CONTEXT(context.get()));
  GError* raw_error = nullptr;
  if (g_app_info_launch_default_for_uri(uri, G_APP_LAUNCH_CONTEXT(context.get()), &raw_error)) return {};
  // Owns the GError from here; its message is copied into the result before release.
  GErrorPtr error(raw_error);
  return std::unexpected(error ? error->message : "error desconocido");
}

}  // namespace qv::platform

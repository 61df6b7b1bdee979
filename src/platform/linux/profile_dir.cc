#include "profile_dir.h"

#include <glib.h>

namespace qv::platform {

std::filesystem::path webview_profile_dir() {
  // GLib applies the XDG rule: $XDG_DATA_HOME when set, otherwise ~/.local/share.
  return std::filesystem::path(g_get_user_data_dir()) / "quintavelloro" / "webview";
}

}  // namespace qv::platform

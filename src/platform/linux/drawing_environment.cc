#include "drawing_environment.h"

#include <glib.h>

#include "own_environment.h"

namespace qv::platform {
namespace {

void set_unless_present(const char* name, const char* value) {
  if (g_getenv(name) == nullptr) set_own_variable(name, value);
}

}  // namespace

void use_software_drawing_environment() {
  // GDK would open GLX and load the GL driver in gtk_init only to choose a GL visual.
  set_unless_present("GDK_GL", "disable");
  // Frames drawn in software reach the window through shared memory. Left to itself, WebKit opens
  // an EGL display in this process (loading the GL driver, about 100 ms before the page's process
  // starts and 14 MB) only to look for a GPU render node for DMA-BUF frames. Naming a render node
  // answers that question without EGL; with DMA-BUF frames off, nothing opens it. Only both together,
  // so a user's own choice about DMA-BUF frames is kept whole.
  if (g_getenv("WEBKIT_DISABLE_DMABUF_RENDERER") == nullptr && g_getenv("WEBKIT_WEB_RENDER_DEVICE_FILE") == nullptr) {
    set_unless_present("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
    set_unless_present("WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/null");
  }
}

}  // namespace qv::platform

#pragma once

#include <webkit2/webkit2.h>

namespace qv::platform {

// Tells the user where a download of the page (a backup, an import template) went, as a browser
// does: once it ends, a small non-modal dialog names the file and its folder, with "Abrir carpeta"
// (the folder in the desktop's file manager) and "Cerrar"; a failed download says so. A line on
// standard output records each end, for diagnosis.
void notify_when_finished(WebKitDownload* download);

}  // namespace qv::platform

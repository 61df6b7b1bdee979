#pragma once

#include <webkit2/webkit2.h>

namespace qv::platform {

// The page's alert and confirm boxes are drawn by the host as its own dialogs, titled with the
// program's name and with Spanish buttons ("Aceptar", and "Cancelar" for a confirmation); the
// page's wording of the message stays. The page waits until the dialog is answered.
void draw_script_dialogs(WebKitWebView* view);

}  // namespace qv::platform

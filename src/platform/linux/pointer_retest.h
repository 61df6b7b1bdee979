// The web view finds out what lies under the pointer only when the pointer moves. When the page
// changes under a still pointer (a dialog opens over a button), the view keeps offering the covered
// element's tooltip, over the dialog. Each time the view draws a new frame while it offers a
// tooltip, the element under the pointer is tested again, so a covered element's tooltip goes away.
#pragma once

#include <webkit2/webkit2.h>

namespace qv::platform {

void retest_pointer_target_on_redraw(WebKitWebView* view);

}  // namespace qv::platform

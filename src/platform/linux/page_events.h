// What the window does when its page asks for more than the page itself: a new window (an
// outside web link goes to the user's browser), a load of another page into the window (refused;
// an outside web link goes to the user's browser), a download (into the download folder, never
// over an existing file), or a web process that ended unexpectedly (the interface loads again).
#pragma once

#include <webkit2/webkit2.h>

namespace qv::platform {

void connect_page_events(WebKitWebContext* context, WebKitWebView* view);

}  // namespace qv::platform

// Serves the embedded interface under quintavelloro://app to the web view.
// Must be registered on the context before any web view exists. Main thread only.
#pragma once

#include <webkit2/webkit2.h>

namespace qv::platform {

void register_asset_scheme(WebKitWebContext* context);

}  // namespace qv::platform

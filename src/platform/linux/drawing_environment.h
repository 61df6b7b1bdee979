#pragma once

#include <gio/gio.h>

namespace qv::platform {

// The window and its web view draw without the GPU (the web view's acceleration policy is "never").
// Some of what that spares is only reachable through environment variables read by GDK and WebKit
// when they start, so this process sets them for itself before GTK opens the display. A variable
// the user already set is left as it is.
void use_software_drawing_environment();

// Removes from a program the host opens for the user (their browser) the variables this process
// set for itself, so that program draws as it would have without us.
void leave_out_software_drawing_environment(GAppLaunchContext* context);

}  // namespace qv::platform

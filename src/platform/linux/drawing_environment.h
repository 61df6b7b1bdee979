#pragma once

namespace qv::platform {

// The window and its web view draw without the GPU (the web view's acceleration policy is "never").
// Some of what that spares is only reachable through environment variables read by GDK and WebKit
// when they start, so this process sets them for itself before GTK opens the display. A variable
// the user already set is left as it is; programs opened for the user do not inherit these
// (leave_out_own_environment), so they draw as they would have without us.
void use_software_drawing_environment();

}  // namespace qv::platform

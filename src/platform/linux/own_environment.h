#pragma once

#include <gio/gio.h>

namespace qv::platform {

// Variables this process sets for itself before GTK and WebKit start (how it draws, which language
// the toolkit and the web view speak). Each is recorded with the user's own value, if any, so that a
// program the host opens for the user (their browser, their file manager) gets the user's back.
// Main thread, before other threads exist.
void set_own_variable(const char* name, const char* value);

// Gives a program started with `context` the user's own values of the variables set above.
void leave_out_own_environment(GAppLaunchContext* context);

}  // namespace qv::platform

// QUINTAVELLORO desktop host (Linux, WebKitGTK). Takes no options: every setting is
// compiled in.
#include <cstdio>

#include "app_window.h"

int main() {
  auto result = qv::platform::run_application();
  if (!result) {
    std::fprintf(stderr, "error while running QUINTAVELLORO application: %s\n", result.error().c_str());
    return 101;
  }
  return 0;
}

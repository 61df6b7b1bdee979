// Which variables the host sets for its own drawing, which it leaves to the user, and that
// programs it opens for the user do not inherit them. Each case runs in a forked child: the
// environment, and the record of what was set, belong to the whole process.
#include "drawing_environment.h"
#include "own_environment.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace qv::platform {
namespace {

const char* const kNames[] = {"GDK_GL", "WEBKIT_DISABLE_DMABUF_RENDERER", "WEBKIT_WEB_RENDER_DEVICE_FILE"};

std::string value_of(const char* name) {
  const char* value = g_getenv(name);
  return value == nullptr ? "(unset)" : value;
}

// The value a program launched with the context would see.
std::string launched_value(GAppLaunchContext* context, const char* name) {
  gchar** environment = g_app_launch_context_get_environment(context);
  const char* value = g_environ_getenv(environment, name);
  std::string text = value == nullptr ? "(unset)" : value;
  g_strfreev(environment);
  return text;
}

struct Case {
  const char* label;
  const char* preset_name;   // a variable the user set before start, or nullptr
  const char* preset_value;
  const char* expected[3];   // GDK_GL, WEBKIT_DISABLE_DMABUF_RENDERER, WEBKIT_WEB_RENDER_DEVICE_FILE
  const char* launched[3];   // the same, as a program the host opens sees them
};

const Case kCases[] = {
    {"nothing set", nullptr, nullptr, {"disable", "1", "/dev/null"}, {"(unset)", "(unset)", "(unset)"}},
    {"user's GL choice", "GDK_GL", "always", {"always", "1", "/dev/null"}, {"always", "(unset)", "(unset)"}},
    {"user turned DMA-BUF frames on", "WEBKIT_DISABLE_DMABUF_RENDERER", "0",
     {"disable", "0", "(unset)"}, {"(unset)", "0", "(unset)"}},
    {"user chose a render node", "WEBKIT_WEB_RENDER_DEVICE_FILE", "/dev/dri/renderD129",
     {"disable", "(unset)", "/dev/dri/renderD129"}, {"(unset)", "(unset)", "/dev/dri/renderD129"}},
};

TEST(DrawingEnvironment, SetsOnlyWhatTheUserLeftAndKeepsItFromLaunchedPrograms) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (const char* name : kNames) g_unsetenv(name);
      if (c.preset_name != nullptr) g_setenv(c.preset_name, c.preset_value, TRUE);
      use_software_drawing_environment();
      GAppLaunchContext* context = g_app_launch_context_new();
      leave_out_own_environment(context);
      int failures = 0;
      for (int i = 0; i < 3; ++i) {
        if (value_of(kNames[i]) != c.expected[i]) {
          std::fprintf(stderr, "%s: %s is %s, expected %s\n", c.label, kNames[i], value_of(kNames[i]).c_str(), c.expected[i]);
          ++failures;
        }
        if (launched_value(context, kNames[i]) != c.launched[i]) {
          std::fprintf(stderr, "%s: launched %s is %s, expected %s\n", c.label, kNames[i],
                       launched_value(context, kNames[i]).c_str(), c.launched[i]);
          ++failures;
        }
      }
      g_object_unref(context);
      _exit(failures == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
}

}  // namespace
}  // namespace qv::platform

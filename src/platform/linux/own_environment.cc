/*
 * Keeps one process-wide list of overridden environment variables and replays the user's values
 * into a launch context.
 */
#include "own_environment.h"

#include <glib.h>

#include <optional>
#include <string>
#include <vector>

namespace qv::platform {
namespace {

struct OwnVariable {
  std::string name;
  std::optional<std::string> users_value;
};

std::vector<OwnVariable>& own_variables() {
  static std::vector<OwnVariable> variables;
  return variables;
}

}  // namespace

void set_own_variable(const char* name, const char* value) {
  const char* before = g_getenv(name);
  bool recorded = false;
  for (const OwnVariable& variable : own_variables()) recorded |= variable.name == name;
  // Recorded on the first call for a name only: by a second call, g_getenv returns the host's own
  // value.
  if (!recorded) {
    own_variables().push_back({name, before != nullptr ? std::optional<std::string>(before) : std::nullopt});
  }
  g_setenv(name, value, TRUE);
}

void leave_out_own_environment(GAppLaunchContext* context) {
  for (const OwnVariable& variable : own_variables()) {
    // No stored value means the variable was unset, so the child gets none rather than an empty
    // one.
    if (variable.users_value) {
      g_app_launch_context_setenv(context, variable.name.c_str(), variable.users_value->c_str());
    } else {
      g_app_launch_context_unsetenv(context, variable.name.c_str());
    }
  }
}

}  // namespace qv::platform

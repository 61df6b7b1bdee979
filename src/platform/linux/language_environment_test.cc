// Which language the host gives GTK, WebKit's message catalogues and the web view, from the
// user's environment.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>

#include "language_environment.h"
#include "own_environment.h"

namespace qv::platform {
namespace {

using Variables = std::vector<std::pair<std::string, std::string>>;

// One row of the plan table: the inputs of spanish_language_plan and its exact result. The
// variables are compared in order, with LANGUAGE first.
struct Case {
  const char* label;
  std::map<std::string, std::string> environment;
  std::optional<std::string> messages_locale;  // what setlocale loads from that environment
  Variables variables;
  std::vector<std::string> web_languages;
};

// Worked example: "es_AR.UTF-8@euro" is cut at its first dot to "es_AR", which gives "es_AR:es"
// for LANGUAGE and "es-AR" for the web view. In the LC_ALL=C row the Mexican LANG is ignored
// because LC_ALL wins, so the result is Spanish of Spain.
const Case kCases[] = {
    {"a fresh install: nothing set", {}, "C", {{"LANGUAGE", "es_ES:es"}, {"LC_MESSAGES", "C.UTF-8"}}, {"es-ES", "es"}},
    {"LC_ALL=C", {{"LC_ALL", "C"}, {"LANG", "es_MX.UTF-8"}}, "C", {{"LANGUAGE", "es_ES:es"}, {"LC_ALL", "C.UTF-8"}},
     {"es-ES", "es"}},
    {"the neutral UTF-8 locale", {{"LANG", "C.UTF-8"}}, "C.UTF-8", {{"LANGUAGE", "es_ES:es"}}, {"es-ES", "es"}},
    {"English", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "en_US:en"}}, "en_US.UTF-8", {{"LANGUAGE", "es_ES:es"}},
     {"es-ES", "es"}},
    {"the user's Spanish", {{"LANG", "es_MX.UTF-8"}}, "es_MX.UTF-8", {{"LANGUAGE", "es_MX:es"}}, {"es-MX", "es"}},
    {"Spanish messages in an English setting", {{"LANG", "en_GB.UTF-8"}, {"LC_MESSAGES", "es_AR.UTF-8@euro"}},
     "es_AR.UTF-8@euro", {{"LANGUAGE", "es_AR:es"}}, {"es-AR", "es"}},
    {"Spanish first in LANGUAGE", {{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "es:en"}}, "en_US.UTF-8", {{"LANGUAGE", "es"}},
     {"es"}},
    {"a Spanish locale that is not installed", {{"LANG", "es_ES.UTF-8"}}, std::nullopt,
     {{"LANGUAGE", "es_ES:es"}, {"LC_ALL", "C.UTF-8"}}, {"es-ES", "es"}},
    {"empty values count as unset", {{"LC_ALL", ""}, {"LANG", ""}}, "C", {{"LANGUAGE", "es_ES:es"}, {"LC_MESSAGES", "C.UTF-8"}},
     {"es-ES", "es"}},
};

TEST(LanguageEnvironment, SpanishWhateverTheSystemSaysKeepingTheUsersOwnSpanish) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.label);
    // The message locale comes from the row and not from setlocale, so the result does not depend
    // on the locales installed on the test machine.
    const LanguagePlan plan = spanish_language_plan(
        [&](const char* name) {
          // An absent name gives none and an empty value gives an empty string, so the last row
          // really exercises the empty case.
          const auto found = c.environment.find(name);
          return found != c.environment.end() ? std::optional<std::string>(found->second) : std::nullopt;
        },
        c.messages_locale);
    EXPECT_EQ(plan.variables, c.variables);
    EXPECT_EQ(plan.web_languages, c.web_languages);
  }
}

// Applied to the process (in a forked child: the environment belongs to the whole process), a
// program opened for the user still gets the user's own language.
TEST(LanguageEnvironment, ProgramsOpenedForTheUserKeepTheirLanguage) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // French stands for the user's own choice. With the other three variables unset the messages
    // fall in the C locale, so the plan has to set LC_MESSAGES as well as LANGUAGE.
    g_setenv("LANGUAGE", "fr_FR:fr", TRUE);
    g_unsetenv("LC_ALL");
    g_unsetenv("LC_MESSAGES");
    g_unsetenv("LANG");
    const std::vector<std::string> languages = use_spanish_language_environment();
    GAppLaunchContext* context = g_app_launch_context_new();
    leave_out_own_environment(context);
    // A copy of the environment that a launched program would receive, freed below with
    // g_strfreev.
    gchar** launched = g_app_launch_context_get_environment(context);
    // The process must show the Spanish values while the launch environment shows the earlier
    // ones. LC_MESSAGES was unset before, so it must be absent there.
    const bool ok = languages == std::vector<std::string>{"es-ES", "es"} &&
                    std::string(g_getenv("LANGUAGE")) == "es_ES:es" &&
                    std::string(g_getenv("LC_MESSAGES")) == "C.UTF-8" &&
                    std::string(g_environ_getenv(launched, "LANGUAGE")) == "fr_FR:fr" &&
                    g_environ_getenv(launched, "LC_MESSAGES") == nullptr;
    g_strfreev(launched);
    g_object_unref(context);
    // _exit skips the exit handlers and stream buffers inherited from the test runner. The verdict
    // travels in the exit status, since a failed expectation recorded in the child would not reach
    // the parent.
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // WIFEXITED comes first because the exit status means something only for a child that ended
  // normally, not for one killed by a signal.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
}  // namespace qv::platform

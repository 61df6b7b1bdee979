#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qv::platform {

// Every text of the program is Spanish, the web view's own included (form checks, dates, its
// context menu). WebKit and GTK take their words from the process's message catalogues and the
// page's language from the web context, so the host settles both before GTK starts. A user's own
// Spanish (es_MX, es_AR...) is kept; any other language, or none (a fresh install's C locale), gives
// Spanish of Spain. The user's formats (LC_TIME, LC_NUMERIC...) are left alone.
struct LanguagePlan {
  std::vector<std::pair<std::string, std::string>> variables;  // to set in this process
  std::vector<std::string> web_languages;                      // for the web context, most preferred first
};

// `variable` reads the environment; `messages_locale` is the message category that the user's
// environment gives (setlocale's answer), none when that environment names no locale installed here.
LanguagePlan spanish_language_plan(const std::function<std::optional<std::string>(const char*)>& variable,
                                   const std::optional<std::string>& messages_locale);

// Applies the plan to this process (before gtk_init) and returns the web context's languages.
std::vector<std::string> use_spanish_language_environment();

}  // namespace qv::platform

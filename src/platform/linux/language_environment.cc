/*
 * Works out which environment variables make message catalogues Spanish, then applies them to the
 * process. spanish_language_plan is a pure decision over a variable reader and the loaded message
 * locale, so it can run without touching the process. use_spanish_language_environment loads the
 * user's locale, asks for the plan, sets its variables and loads the locale again so that they
 * take effect.
 */
#include "language_environment.h"

#include <glib.h>

#include <clocale>
#include <string_view>

#include "own_environment.h"

namespace qv::platform {
namespace {

// A message catalogue other than the C locale's, always present here: with it, LANGUAGE is obeyed.
constexpr const char* kNeutralLocale = "C.UTF-8";

// Treats an empty value as unset, so an empty LC_ALL does not hide LANG.
std::optional<std::string> non_empty(const std::function<std::optional<std::string>(const char*)>& variable,
                                     const char* name) {
  std::optional<std::string> value = variable(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// "es_MX.UTF-8@euro" → "es_MX"; none for a locale that is not Spanish.
std::optional<std::string> spanish_of(std::string_view locale) {
  const std::string_view name = locale.substr(0, locale.find_first_of(".@:"));
  // The separator is required, so a longer language code that merely begins with "es" does not
  // match.
  if (name == "es" || name.starts_with("es_") || name.starts_with("es-")) return std::string(name);
  return std::nullopt;
}

}  // namespace

LanguagePlan spanish_language_plan(const std::function<std::optional<std::string>(const char*)>& variable,
                                   const std::optional<std::string>& messages_locale) {
  LanguagePlan plan;
  const std::optional<std::string> lc_all = non_empty(variable, "LC_ALL");
  // Same precedence as setlocale uses for messages: LC_ALL, then LC_MESSAGES, then LANG.
  const std::optional<std::string> user_messages =
      lc_all ? lc_all : non_empty(variable, "LC_MESSAGES") ? non_empty(variable, "LC_MESSAGES") : non_empty(variable, "LANG");
  const std::optional<std::string> language = non_empty(variable, "LANGUAGE");

  std::optional<std::string> spanish = user_messages ? spanish_of(*user_messages) : std::nullopt;
  // Only the first entry of the list counts: "es:en" gives "es", while "en:es" gives none.
  if (!spanish && language) spanish = spanish_of(*language);
  std::string gettext_name = spanish.value_or("es_ES");
  for (char& c : gettext_name) c = c == '-' ? '_' : c;

  plan.variables.emplace_back("LANGUAGE", gettext_name == "es" ? "es" : gettext_name + ":es");
  // The C locale ignores LANGUAGE; a locale that is not installed leaves the whole process in it.
  if (!messages_locale) {
    // LC_ALL outranks every other locale variable, so the missing locale is overridden whichever
    // variable names it.
    plan.variables.emplace_back("LC_ALL", kNeutralLocale);
  } else if (*messages_locale == "C" || *messages_locale == "POSIX") {
    // A set LC_ALL would hide LC_MESSAGES, so the override goes into the variable that wins.
    // Otherwise only messages change and the user's formats stay.
    plan.variables.emplace_back(lc_all ? "LC_ALL" : "LC_MESSAGES", kNeutralLocale);
  }

  std::string tag = gettext_name;
  for (char& c : tag) c = c == '_' ? '-' : c;
  plan.web_languages = {tag};
  if (tag != "es") plan.web_languages.emplace_back("es");
  return plan;
}

std::vector<std::string> use_spanish_language_environment() {
  const char* loaded = std::setlocale(LC_ALL, "") != nullptr ? std::setlocale(LC_MESSAGES, nullptr) : nullptr;
  // Copied now, because a later setlocale call may overwrite the returned string.
  const std::optional<std::string> messages_locale =
      loaded != nullptr ? std::optional<std::string>(loaded) : std::nullopt;
  LanguagePlan plan = spanish_language_plan(
      [](const char* name) {
        const char* value = g_getenv(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
      },
      messages_locale);
  for (const auto& [name, value] : plan.variables) set_own_variable(name.c_str(), value.c_str());
  std::setlocale(LC_ALL, "");
  return plan.web_languages;
}

}  // namespace qv::platform

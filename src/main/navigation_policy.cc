#include "navigation_policy.h"

#include <cctype>

namespace qv::host {
namespace {

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

// The scheme before the first ":", when it is a well-formed one ("http", "data", "blob" ...).
std::string_view scheme_of(std::string_view uri) {
  const std::size_t colon = uri.find(':');
  if (colon == 0 || colon == std::string_view::npos) return {};
  const std::string_view scheme = uri.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char c : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
  }
  return scheme;
}

// Whether `uri` is an address of exactly `origin`: the origin, then its end or a path, query or
// fragment (so "quintavelloro://app.example" or "quintavelloro://app:81" are other origins).
bool of_origin(std::string_view origin, std::string_view uri) {
  if (uri.size() < origin.size() || !equal_ignoring_case(uri.substr(0, origin.size()), origin)) return false;
  if (uri.size() == origin.size()) return true;
  const char next = uri[origin.size()];
  return next == '/' || next == '?' || next == '#';
}

}  // namespace

bool is_web_address(std::string_view uri) {
  const std::string_view scheme = scheme_of(uri);
  return equal_ignoring_case(scheme, "http") || equal_ignoring_case(scheme, "https");
}

PageLoad decide_page_load(std::string_view page_origin, std::string_view uri) {
  if (of_origin(page_origin, uri)) return PageLoad::kAllow;
  return is_web_address(uri) ? PageLoad::kOpenInBrowser : PageLoad::kRefuse;
}

}  // namespace qv::host

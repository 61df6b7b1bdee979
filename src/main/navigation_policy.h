// Where the window may go. The one window shows only the interface: its page never turns into
// another page. A load of the window's page elsewhere is refused; an outside web address goes
// to the user's own browser instead, and any other address (files, data, other schemes) opens
// nothing. Frames inside the page are not decided here. Pure functions: safe from any thread.
#pragma once

#include <string_view>

namespace qv::host {

enum class PageLoad {
  kAllow,          // the interface itself, at any path of its origin
  kOpenInBrowser,  // an http or https address: refused here, handed to the user's browser
  kRefuse,         // anything else: refused, nothing opened
};

// `page_origin` is the interface's origin without a trailing "/", e.g. "quintavelloro://app".
PageLoad decide_page_load(std::string_view page_origin, std::string_view uri);

// An http or https address (the only ones that may leave the program for the user's browser).
bool is_web_address(std::string_view uri);

}  // namespace qv::host

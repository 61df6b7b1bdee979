#include "navigation_policy.h"

#include <gtest/gtest.h>

#include <string>

namespace qv::host {
namespace {

struct LoadCase {
  const char* origin;
  const char* uri;
  PageLoad expected;
};

std::string PrintTo(const LoadCase& c) { return std::string(c.origin) + " -> " + c.uri; }

class PageLoads : public testing::TestWithParam<LoadCase> {};

TEST_P(PageLoads, AreDecidedByTheTargetsOrigin) {
  EXPECT_EQ(decide_page_load(GetParam().origin, GetParam().uri), GetParam().expected);
}

constexpr const char* kApp = "quintavelloro://app";
constexpr const char* kDev = "http://localhost:5173";

INSTANTIATE_TEST_SUITE_P(
    Table, PageLoads,
    testing::Values(
        // The interface itself, at any path (unknown paths get the page from the asset server).
        LoadCase{kApp, "quintavelloro://app/", PageLoad::kAllow},
        LoadCase{kApp, "quintavelloro://app", PageLoad::kAllow},
        LoadCase{kApp, "quintavelloro://app/index.html", PageLoad::kAllow},
        LoadCase{kApp, "quintavelloro://app/no/such/page?x=1#y", PageLoad::kAllow},
        LoadCase{kApp, "quintavelloro://app?x", PageLoad::kAllow},
        LoadCase{kApp, "QUINTAVELLORO://APP/", PageLoad::kAllow},
        // Look-alikes of the interface's origin are other origins, and a blob shown as a page
        // is not the interface either (a blob link with a download name is a download, not a page).
        LoadCase{kApp, "quintavelloro://app.evil.example/", PageLoad::kRefuse},
        LoadCase{kApp, "quintavelloro://app:81/", PageLoad::kRefuse},
        LoadCase{kApp, "quintavelloro://ap/", PageLoad::kRefuse},
        LoadCase{kApp, "quintavelloro://app@evil.example/", PageLoad::kRefuse},
        LoadCase{kApp, "blob:quintavelloro://app/4f1c2d7e-0000-4000-8000-000000000000", PageLoad::kRefuse},
        LoadCase{kApp, "blob:https://evil.example/4f1c2d7e", PageLoad::kRefuse},
        LoadCase{kApp, "blob:quintavelloro://app.evil.example/4f1c2d7e", PageLoad::kRefuse},
        // Outside web addresses go to the user's browser.
        LoadCase{kApp, "http://example.com/", PageLoad::kOpenInBrowser},
        LoadCase{kApp, "https://wa.me/5491100000000?text=Hola", PageLoad::kOpenInBrowser},
        LoadCase{kApp, "HTTPS://EXAMPLE.COM/", PageLoad::kOpenInBrowser},
        LoadCase{kApp, "http://localhost:3000/api", PageLoad::kOpenInBrowser},
        // Every other scheme opens nothing.
        LoadCase{kApp, "data:text/html,<h1>PIN</h1>", PageLoad::kRefuse},
        LoadCase{kApp, "file:///etc/hostname", PageLoad::kRefuse},
        LoadCase{kApp, "about:blank", PageLoad::kRefuse},
        LoadCase{kApp, "javascript:alert(1)", PageLoad::kRefuse},
        LoadCase{kApp, "ftp://example.com/", PageLoad::kRefuse},
        LoadCase{kApp, "mailto:taller@example.com", PageLoad::kRefuse},
        LoadCase{kApp, "httpx://example.com/", PageLoad::kRefuse},
        LoadCase{kApp, "http", PageLoad::kRefuse},
        LoadCase{kApp, "", PageLoad::kRefuse},
        // A development build's page is the dev server's origin.
        LoadCase{kDev, "http://localhost:5173/src/main.tsx", PageLoad::kAllow},
        LoadCase{kDev, "http://localhost:5174/", PageLoad::kOpenInBrowser},
        LoadCase{kDev, "quintavelloro://app/", PageLoad::kRefuse}));

}  // namespace
}  // namespace qv::host

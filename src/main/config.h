// Settings compiled into the host. Nothing here is read from files, the command line
// or the environment. Immutable constants: safe from any thread.
#pragma once

#include <string_view>

namespace qv::config {

// Package information.
inline constexpr std::string_view kProductName = "QUINTAVELLORO";
inline constexpr std::string_view kVersion = "1.0.3";
inline constexpr std::string_view kDescription = "QUINTAVELLORO Desktop Native Host";
inline constexpr std::string_view kIdentifier = "tech.quintavelloro.desktop";

// The one window.
inline constexpr std::string_view kWindowLabel = "main";
inline constexpr std::string_view kWindowTitle = "QUINTAVELLORO — Software Profesional para Técnicos de Celulares";
inline constexpr int kWindowWidth = 1320;
inline constexpr int kWindowHeight = 840;
inline constexpr int kWindowMinWidth = 1000;
inline constexpr int kWindowMinHeight = 650;
inline constexpr int kWindowIconSize = 32;
// The interface's background (its dark theme, which the page starts in), painted by the window
// before the page's first frame so that no white flashes at start-up.
inline constexpr unsigned kWindowBackgroundRgb = 0x070B14;

// The page's fixed origin. Its local database and local storage belong to it, so it
// must never change between runs or versions.
inline constexpr std::string_view kScheme = "quintavelloro";
inline constexpr std::string_view kOriginHost = "app";
inline constexpr std::string_view kOrigin = "quintavelloro://app";
inline constexpr std::string_view kStartUrl = "quintavelloro://app/";

// Content security policy of every embedded page; a script-src directive is added per page.
inline constexpr std::string_view kContentSecurityPolicy =
    "default-src 'self' blob: data: 'unsafe-inline' 'unsafe-eval' http://localhost:3000 http://localhost:4000 "
    "https:; connect-src 'self' http://localhost:3000 http://localhost:4000 https: ws:; img-src 'self' blob: data: "
    "https:;";
static_assert(kContentSecurityPolicy.size() == 222);

// Updater settings (the updater itself is in src/updater).
inline constexpr bool kUpdaterActive = true;
inline constexpr bool kUpdaterOwnDialog = false;
inline constexpr std::string_view kUpdaterEndpoint = "https://updates.quintavelloro.tech/update.json";
// minisign public key, Base64 of its two-line text form (comment line, then the key).
inline constexpr std::string_view kUpdaterPublicKey =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgRUJEQTIzOTU4QTc4N0IwRgpSV1FQZTNpS2xTUGE2MEtJdE1wWHhXanVJRDJxYUtwU2w3K2NvR240N0NtV1B1MDZRS05xUFNScQo=";
static_assert(kUpdaterPublicKey.size() == 152);
inline constexpr std::string_view kUpdaterInstallMode = "passive";
inline constexpr std::string_view kUpdaterPlatform = "windows-x86_64";

// Local service.
inline constexpr std::string_view kServiceHost = "127.0.0.1";
inline constexpr unsigned short kServicePort = 3000;
inline constexpr int kServiceProbeTimeoutMs = 200;

// Bridge: the script message handler's name and the page's global.
inline constexpr std::string_view kBridgeHandlerName = "quintavelloro";
inline constexpr std::string_view kBridgeGlobal = "__QUINTAVELLORO_IPC__";

}  // namespace qv::config

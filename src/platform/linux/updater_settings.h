// The updater's settings for this build: endpoint, public key, package version and the
// platform entry "linux-x86_64", plus the download options. All compiled in.
#pragma once

#include "https_get.h"
#include "updater.h"

namespace qv::platform {

updater::UpdaterSettings linux_updater_settings();
HttpsOptions linux_https_options();

}  // namespace qv::platform

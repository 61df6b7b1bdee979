// Compiled twice: once with the product's settings, and once for the updater's tests, whose
// executable trusts a test certificate authority and a test key on a loopback endpoint.
#include "updater_settings.h"

#include "config.h"

namespace qv::platform {

updater::UpdaterSettings linux_updater_settings() {
#ifdef QV_UPDATER_TEST_ENDPOINT
  return {QV_UPDATER_TEST_ENDPOINT, QV_UPDATER_TEST_PUBLIC_KEY, std::string(config::kVersion), "linux-x86_64"};
#else
  return {std::string(config::kUpdaterEndpoint), std::string(config::kUpdaterPublicKey), std::string(config::kVersion),
          "linux-x86_64"};
#endif
}

HttpsOptions linux_https_options() {
#ifdef QV_UPDATER_TEST_ENDPOINT
  return {QV_UPDATER_TEST_CA_FILE, 5, QV_UPDATER_TEST_STALL_SECONDS};
#else
  return {};
#endif
}

}  // namespace qv::platform

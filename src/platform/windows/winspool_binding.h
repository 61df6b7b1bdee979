// The spooler bound at run time from winspool.drv.
#pragma once

#include <memory>

#include "spooler.h"

namespace qv::platform {

// LoadLibraryA("winspool.drv") and the eight names resolved in order; nullptr when any is missing.
// The library stays loaded for the life of the process.
std::unique_ptr<printer::Spooler> load_winspool();

}  // namespace qv::platform

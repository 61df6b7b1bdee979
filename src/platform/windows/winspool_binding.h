// The spooler entry points bound at run time from winspool.drv.
#pragma once

#include <memory>

#include "winspool_api.h"

namespace qv::printer {

// LoadLibraryA("winspool.drv") and the eight names resolved in order; nullptr when any is missing.
// The library stays loaded for the life of the process.
std::unique_ptr<WinspoolApi> load_winspool();

}  // namespace qv::printer

// Runs a program with captured standard output and error and waits for it to end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "powershell_output.h"

namespace qv::platform {

// `program` is looked up as "<program>.exe" in the PATH folders (never the current folder).
// None when the program cannot be started. Standard input is the null device; standard
// error is read (so the child never blocks on it) and dropped.
std::optional<ProcessOutput> run_captured(const std::string& program, const std::vector<std::string>& args);

}  // namespace qv::platform

// One RAW spooler document: the printer choice, the job and its Spanish result texts.
// Runs on the caller's thread; nothing outlives a call.
#pragma once

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "winspool_api.h"

namespace qv::printer {

inline constexpr const char* kDefaultDocName = "QUINTAVELLORO Ticket";

// The Windows default printer's name, or none.
std::optional<std::string> default_printer_name(WinspoolApi& api);

// Sends `bytes` unchanged as one RAW document; gives the success text or the error text.
std::expected<std::string, std::string> send_raw_job(const WinspoolLoader& load_winspool,
                                                     const std::optional<std::string>& printer_name,
                                                     const std::vector<std::uint8_t>& bytes,
                                                     const std::optional<std::string>& doc_name);

}  // namespace qv::printer

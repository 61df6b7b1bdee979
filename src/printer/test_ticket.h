// The fixed printer test ticket, laid out for 58 mm (32 columns) or 80 mm (48 columns).
#pragma once

#include <optional>
#include <string>

namespace qv::printer {

inline constexpr const char* kTestTicketDocName = "QUINTAVELLORO Test Ticket";
inline constexpr const char* kTestTicketFallbackDate = "2026-10-20";

// `engine` is what the "Motor:" row names after its label.
std::string build_test_ticket(const std::optional<std::string>& ticket_width, const std::string& date_text,
                              const std::string& engine);

}  // namespace qv::printer

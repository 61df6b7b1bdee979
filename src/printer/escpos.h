// ESC/POS framing of a finished ticket text. Pure functions.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qv::printer {

// Initialise, optional drawer kick, the text's UTF-8 bytes, four line feeds and, unless
// `cut_paper` is false, the cut.
std::vector<std::uint8_t> frame_text_ticket(std::string_view text, std::optional<bool> cut_paper,
                                            std::optional<bool> open_drawer);

}  // namespace qv::printer

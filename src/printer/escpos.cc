/*
 * Builds the byte stream of one ticket by appending fixed ESC/POS sequences around the caller's
 * text, which goes in byte for byte with no escaping or re-encoding.
 */
#include "escpos.h"

#include <iterator>

namespace qv::printer {
namespace {
constexpr std::uint8_t kInitialise[] = {0x1B, 0x40};
constexpr std::uint8_t kDrawerKick[] = {0x1B, 0x70, 0x00, 0x19, 0xFA};
constexpr std::uint8_t kFeed[] = {0x0A, 0x0A, 0x0A, 0x0A};
constexpr std::uint8_t kCut[] = {0x1D, 0x56, 0x41, 0x03};

template <std::size_t N>
void append(std::vector<std::uint8_t>& out, const std::uint8_t (&bytes)[N]) {
  out.insert(out.end(), bytes, bytes + N);
}
}  // namespace

std::vector<std::uint8_t> frame_text_ticket(std::string_view text, std::optional<bool> cut_paper,
                                            std::optional<bool> open_drawer) {
  const bool cut = cut_paper.value_or(true);
  const bool kick = open_drawer.value_or(false);
  std::vector<std::uint8_t> job(std::begin(kInitialise), std::end(kInitialise));
  // The 15 is all the fixed sequences together: 2 initialise, 5 drawer kick, 4 feeds and 4 cut. A
  // longer sequence must raise it, or the vector may regrow.
  job.reserve(text.size() + 15);
  if (kick) append(job, kDrawerKick);
  job.insert(job.end(), text.begin(), text.end());
  append(job, kFeed);
  if (cut) append(job, kCut);
  return job;
}

}  // namespace qv::printer

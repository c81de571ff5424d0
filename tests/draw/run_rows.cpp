/*
 * Turns runs into bytes, each a four-byte little-endian word, skip in the low half and pixel count
 * in the high half, then the pixels.
 */
#include "draw/run_rows.h"

namespace kelvo::testing {

std::vector<std::uint8_t> EncodeRow(const std::vector<RunSpec>& runs, std::uint8_t pad) {
  std::vector<std::uint8_t> bytes;
  for (const RunSpec& run : runs) {
    const auto copy = static_cast<std::uint32_t>(run.pixels.size());
    // Skip 3 with 5 pixels gives 03 00 05 00, the pixels, then 3 pad bytes.
    for (const std::uint32_t half : {run.skip, copy}) {
      bytes.push_back(static_cast<std::uint8_t>(half));
      bytes.push_back(static_cast<std::uint8_t>(half >> 8));
    }
    bytes.insert(bytes.end(), run.pixels.begin(), run.pixels.end());
    while (bytes.size() % 4 != 0) bytes.push_back(pad);
  }
  return bytes;
}

}  // namespace kelvo::testing

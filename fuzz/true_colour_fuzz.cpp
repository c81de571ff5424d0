// Feeds arbitrary bytes to the library's true-colour readers, which
// PatEntryImageFile and "kelvo dar pack --palette" use: PNGs of any colour
// type but indexed, and 24- and 32-bit BMPs.
#include <cstddef>
#include <cstdint>

#include "cli/indexed_image.h"

namespace {

void Check(const kelvo::cli::TrueColourResult& result) {
  if (result.image.has_value() == !result.error.empty()) __builtin_trap();
  if (!result.image) return;
  const kelvo::cli::TrueColourImage& image = *result.image;
  if (image.width < 1 || image.height < 1 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool bmp = size >= 2 && data[0] == 'B' && data[1] == 'M';
  Check(bmp ? kelvo::cli::ReadTrueColourBmp({data, size}) : kelvo::cli::ReadTrueColourPng({data, size}));
  return 0;
}

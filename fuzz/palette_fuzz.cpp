// Feeds arbitrary bytes to the palette reader the kelvo tool uses for every
// palette and colour file it is given.
#include <cstddef>
#include <cstdint>

#include "cli/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const kelvo::cli::PaletteResult result = kelvo::cli::ReadPalette({data, size});
  // Exactly one of a palette and an error.
  if (result.palette.has_value() == !result.error.empty()) __builtin_trap();
  return 0;
}

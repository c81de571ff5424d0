// Feeds arbitrary bytes to the image readers of "kelvo dar pack": PNGs from
// memory, and BMPs through the library's loader, which reads a file.
#include <cstddef>
#include <cstdint>

#include "cli/indexed_image.h"
#include "fuzz/memory_file.h"

namespace {

void CheckImage(const kelvo::cli::ImageResult& result) {
  // Traps when a result has both an image and an error, or neither.
  if (result.image.has_value() == !result.error.empty()) __builtin_trap();
  if (!result.image) return;
  const kelvo::cli::IndexedImage& image = *result.image;
  // A transparent value of -1 is accepted beside the indices 0 to 255. Both sizes are widened
  // before multiplying, so the product is not computed in int.
  if (image.width < 1 || image.height < 1 || image.transparent < -1 || image.transparent > 255 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height)) {
    __builtin_trap();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const bool bmp = size >= 2 && ((data[0] == 'B' && data[1] == 'M') || (data[0] == 'M' && data[1] == 'B'));
  if (!bmp) {
    CheckImage(kelvo::cli::ReadPngImage({data, size}));
    return 0;
  }
  static MemoryFile file;
  if (file.Hold(data, size)) CheckImage(kelvo::cli::ReadBmpImageFile(file.Path()));
  return 0;
}

/*
 * Chooses images by name ending and turns one into pattern 0. The file is decoded to palette
 * indexes first, so a read error leaves the pattern slot untouched; only then is the slot
 * allocated, filled row by row and unlocked.
 */
#include "app/image_pattern.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "cli/indexed_image.h"
#include "kelvo/kelvo.h"

namespace tintora {
namespace {

// The length test must come first, since for a shorter name the start iterator would lie before
// the text. The casts keep negative char values from tolower, where they are undefined.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(),
                    text.end() - static_cast<std::ptrdiff_t>(suffix.size()), [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

bool IsImageFileName(std::string_view fileName) {
  return EndsWithNoCase(fileName, ".bmp") || EndsWithNoCase(fileName, ".png");
}

// The pixels go in through the pattern-editing surface, which brings the
// run-encoded form up to date when it is unlocked.
std::int32_t PatEntryImageFile(const std::string& fileName, std::string* problem) {
  kelvo::cli::ImageResult read = kelvo::cli::ReadImageFile(fileName);
  if (!read.image) {
    *problem = std::move(read.error);
    return 0;
  }
  const kelvo::cli::IndexedImage& image = *read.image;
  KELVOSURFACE surface;
  if (PatAlloc2(&surface, 0, image.width, image.height, image.palette.data(), -1,
                image.transparent) != 0) {
    *problem = "no memory for a pattern of " + std::to_string(image.width) + " x " +
               std::to_string(image.height) + " pixels";
    return 0;
  }
  for (std::int32_t y = 0; y < image.height; ++y) {
    // Source rows are packed width bytes apart, so row 2 of a 100-pixel-wide image starts at byte
    // 200, while the surface steps by its own pitch.
    std::memcpy(
        surface.bits + surface.topOffset + y * surface.pitch,
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
        static_cast<std::size_t>(image.width));
  }
  // Allocation has succeeded by now, so slot 0 is freed before the failure is reported.
  if (!PatUnlock(&surface, 0)) {
    PatFree(0);
    *problem = "no memory to encode the pattern";
    return 0;
  }
  return 1;
}

}  // namespace tintora

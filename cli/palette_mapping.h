// True-colour pictures turned into palette indices by the library's own
// nearest-colour search, as "kelvo dar pack --palette" does.
#pragma once

#include <cstdint>

#include "cli/indexed_image.h"
#include "cli/true_colour_image.h"

namespace kelvo::cli {

struct MappedImage {
  IndexedImage image;
  // The pixels whose colour is not exactly their palette entry's.
  std::uint64_t changed = 0;
};

// Each opaque pixel (alpha above 0) becomes the index of its nearest
// palette colour, never `key`; each fully transparent pixel becomes `key`,
// which must then be 0..255. The image's palette is `palette`, its
// transparent entry `key` (-1: none).
MappedImage MapToPalette(const TrueColourImage& picture, const Palette& palette, std::int32_t key);

bool HasTransparentPixels(const TrueColourImage& picture);

}  // namespace kelvo::cli

// Pictures turned into indices of a given palette by the library's own
// nearest-colour search, as PatEntryImageFile and "kelvo dar pack
// --palette" map them.
#pragma once

#include <cstdint>

#include "kelvo/pattern/decoded_image.h"

namespace kelvo::image {

struct MappedImage {
  IndexedImage image;
  // The pixels whose colour is not exactly their palette entry's.
  std::uint64_t changed = 0;
};

// With `key` 0..255, each fully transparent pixel (alpha 0) becomes `key`
// and every other pixel the index of its nearest palette colour other than
// `key`; with a negative key alpha is not looked at. The image's palette is
// `palette`, its transparent entry `key` (-1: none).
MappedImage MapToPalette(const TrueColourImage& picture, const Palette& palette, std::int32_t key);

// The same for an indexed picture in a palette of its own: its entries are
// mapped, an entry of alpha 0 taking `key`, and then its pixels.
MappedImage MapToPalette(const IndexedImage& picture, const Palette& palette, std::int32_t key);

bool HasTransparentPixels(const TrueColourImage& picture);

}  // namespace kelvo::image

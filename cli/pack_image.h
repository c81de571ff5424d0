// The images "kelvo dar pack" packs: indexed ones as they are, true-colour
// ones mapped onto the palette given with --palette.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/indexed_image.h"

namespace kelvo::cli {

// The key options, as they decide the index of fully transparent pixels.
struct KeyChoice {
  std::int32_t index = -1;              // --key N
  std::optional<std::uint32_t> colour;  // --key-colour RRGGBB
  bool corner = false;                  // --key-corner
};

struct GivenPalette {
  std::string path;
  Palette palette;
};

struct PackImage {
  IndexedImage image;
  // For a true-colour image: how many pixels took the palette's nearest colour.
  std::optional<std::uint64_t> changed;
};

// A true-colour image's fully transparent pixels take the key's index: N,
// the first index of the key colour, or 0 without a key option (then its
// transparent entry). A RunError names the file when it cannot be read, is
// true colour without `given`, or has fully transparent pixels that no index
// can be chosen for (--key-corner, or a key colour the palette lacks).
PackImage ReadPackImage(const std::string& path, const std::optional<GivenPalette>& given,
                        const KeyChoice& key);

}  // namespace kelvo::cli

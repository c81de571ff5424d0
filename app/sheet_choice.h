// How an image opens: cut into cells or whole, and which of its pixels are
// transparent. Asked when an image is opened and remembered for its file.
#pragma once

#include <cstdint>

namespace tintora {

enum class TransparentColour {
  None,
  PaletteIndex,  // the entry `index` of the image's palette
  BottomRight,   // each cell's own bottom-right pixel
  Alpha,         // the image's fully transparent pixels
};

struct SheetChoice {
  // 0: the image's width or height, so that 0 x 0 opens it as one pattern.
  std::int32_t cellWidth = 0;
  std::int32_t cellHeight = 0;
  // What the file itself says is transparent, until the user says otherwise.
  TransparentColour transparent = TransparentColour::Alpha;
  std::int32_t index = 0;
  bool operator==(const SheetChoice&) const = default;
};

}  // namespace tintora

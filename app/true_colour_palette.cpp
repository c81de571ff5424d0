#include "app/true_colour_palette.h"

#include <set>
#include <vector>

namespace tintora {
namespace {

using kelvo::image::Palette;

bool IsFree(std::size_t entry) {
  return entry != kAlphaKey && entry != 8 && entry != 9 && entry != 246 && entry != 247;
}

// The colours in the free entries, in order; entries past them stay black.
Palette PlacedInFreeEntries(const std::vector<KELVOCOLOR>& colours) {
  Palette palette{};
  std::size_t next = 0;
  for (std::size_t entry = 0; entry < palette.size() && next < colours.size(); ++entry) {
    if (IsFree(entry)) palette[entry] = colours[next++];
  }
  return palette;
}

std::size_t FreeEntries() {
  std::size_t count = 0;
  for (std::size_t entry = 0; entry < 256; ++entry) count += IsFree(entry) ? 1 : 0;
  return count;
}

std::vector<KELVOCOLOR> FixedColours() {
  std::vector<KELVOCOLOR> colours;
  for (int red = 0; red < 6; ++red) {
    for (int green = 0; green < 6; ++green) {
      for (int blue = 0; blue < 6; ++blue) {
        colours.push_back({static_cast<std::uint8_t>(blue * 51), static_cast<std::uint8_t>(green * 51),
                           static_cast<std::uint8_t>(red * 51), 0});
      }
    }
  }
  // Greys between the cube's own, which has six.
  const std::size_t greys = FreeEntries() - colours.size();
  for (std::size_t i = 1; i <= greys; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 255 / (greys + 1));
    colours.push_back({level, level, level, 0});
  }
  return colours;
}

}  // namespace

Palette TrueColourPalette(const kelvo::image::TrueColourImage& picture, bool transparentByAlpha) {
  const std::size_t room = FreeEntries();
  std::set<std::uint32_t> seen;
  std::vector<KELVOCOLOR> own;
  for (const kelvo::image::Rgba& pixel : picture.pixels) {
    if (transparentByAlpha && pixel.alpha == 0) continue;
    const std::uint32_t rgb = std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 | pixel.blue;
    if (!seen.insert(rgb).second) continue;
    if (own.size() == room) return PlacedInFreeEntries(FixedColours());
    own.push_back({pixel.blue, pixel.green, pixel.red, 0});
  }
  return PlacedInFreeEntries(own);
}

}  // namespace tintora

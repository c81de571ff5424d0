/*
 * Collects an image's distinct colours and places them in the usable palette entries, switching to
 * a fixed set as soon as they prove too many. FreeEntries decides both how many colours fit and
 * where they go, so both kinds of palette leave the same entries black.
 */
#include "app/true_colour_palette.h"

#include <set>
#include <vector>

namespace tintora {
namespace {

using kelvo::image::Palette;

// Gives 252 entries for a key outside 0..255, 251 for key 0, and 252 for key 8, which is left out
// already.
std::vector<std::size_t> FreeEntries(std::int32_t key) {
  std::vector<std::size_t> entries;
  for (std::size_t entry = 0; entry < 256; ++entry) {
    const bool display = entry == 8 || entry == 9 || entry == 246 || entry == 247;
    if (!display && static_cast<std::int32_t>(entry) != key) entries.push_back(entry);
  }
  return entries;
}

// The colours in the free entries, in order; the entries past them stay black.
Palette Placed(const std::vector<KELVOCOLOR>& colours, const std::vector<std::size_t>& entries) {
  Palette palette{};
  for (std::size_t i = 0; i < colours.size(); ++i) palette[entries[i]] = colours[i];
  return palette;
}

std::vector<KELVOCOLOR> FixedColours(std::size_t count) {
  std::vector<KELVOCOLOR> colours;
  for (int red = 0; red < 6; ++red) {
    for (int green = 0; green < 6; ++green) {
      for (int blue = 0; blue < 6; ++blue) {
        colours.push_back({static_cast<std::uint8_t>(blue * 51), static_cast<std::uint8_t>(green * 51),
                           static_cast<std::uint8_t>(red * 51), 0});
      }
    }
  }
  // Greys between the cube's own six.
  const std::size_t greys = count - colours.size();
  // The cube takes 216 colours, so count must be at least that. A count of 252 leaves 36 greys at
  // i * 255 / 37: 6, 13 and so on up to 248.
  for (std::size_t i = 1; i <= greys; ++i) {
    const auto level = static_cast<std::uint8_t>(i * 255 / (greys + 1));
    colours.push_back({level, level, level, 0});
  }
  return colours;
}

}  // namespace

Palette TrueColourPalette(const kelvo::image::TrueColourImage& picture, std::int32_t key) {
  const std::vector<std::size_t> entries = FreeEntries(key);
  const bool byAlpha = key >= 0 && key <= 255;
  std::set<std::uint32_t> seen;
  std::vector<KELVOCOLOR> own;
  for (const kelvo::image::Rgba& pixel : picture.pixels) {
    if (byAlpha && pixel.alpha == 0) continue;
    const std::uint32_t rgb = std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 | pixel.blue;
    if (!seen.insert(rgb).second) continue;
    // Tested before adding, so an image with exactly as many colours as entries keeps its own.
    if (own.size() == entries.size()) return Placed(FixedColours(entries.size()), entries);
    own.push_back({pixel.blue, pixel.green, pixel.red, 0});
  }
  return Placed(own, entries);
}

}  // namespace tintora

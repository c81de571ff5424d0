/*
 * Maps a true-colour picture to palette indices in two passes over its pixels. NearestIndices
 * gathers the distinct opaque colours and searches for each one once, then MapToPalette writes one
 * index per pixel from that table. Both passes must treat alpha 0 alone as transparent, or the
 * second could ask for a colour the table lacks.
 */
#include "cli/palette_mapping.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::size_t kBatch = 256;

std::uint32_t RgbOf(const Rgba& pixel) {
  return std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 | pixel.blue;
}

std::uint32_t RgbOf(const KELVOCOLOR& colour) {
  return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

// The entry holds blue first, so 0x102030 becomes blue 0x30, green 0x20, red 0x10.
KELVOCOLOR ColourOf(std::uint32_t rgb) {
  return KELVOCOLOR{static_cast<std::uint8_t>(rgb), static_cast<std::uint8_t>(rgb >> 8),
                    static_cast<std::uint8_t>(rgb >> 16), 0};
}

// The nearest index of every distinct opaque colour, found 256 at a time
// by TblColorMatch. The key's entry is searched with another entry's colour
// in its place and answers as that entry, so an opaque pixel takes the
// nearest of the other entries and never becomes transparent.
std::unordered_map<std::uint32_t, std::uint8_t> NearestIndices(const TrueColourImage& picture,
                                                               const Palette& palette,
                                                               std::int32_t key) {
  std::unordered_map<std::uint32_t, std::uint8_t> nearest;
  std::vector<std::uint32_t> colours;
  for (const Rgba& pixel : picture.pixels) {
    // emplace succeeds only for a new colour; its 0 is a placeholder until the search fills in the
    // index.
    if (pixel.alpha != 0 && nearest.emplace(RgbOf(pixel), 0).second)
      colours.push_back(RgbOf(pixel));
  }
  Palette searched = palette;
  // With key 5, entry 5 is searched as a copy of entry 0 and an answer of 5 is turned into 0; key
  // 0 borrows entry 1. With key -1 nothing is replaced, and no index equals it.
  const std::uint8_t stand = key == 0 ? 1 : 0;
  if (key >= 0) searched[static_cast<std::size_t>(key)] = palette[stand];

  for (std::size_t start = 0; start < colours.size(); start += kBatch) {
    const std::size_t count = std::min(kBatch, colours.size() - start);
    std::array<KELVOCOLOR, kBatch> batch;
    // A short last batch is padded with its first colour, and the padding's answers are dropped:
    // 300 colours make batches of 256 and 44.
    batch.fill(ColourOf(colours[start]));
    for (std::size_t i = 0; i < count; ++i) batch[i] = ColourOf(colours[start + i]);
    std::array<std::uint8_t, kBatch> indices;
    TblColorMatch(indices.data(), searched.data(), batch.data());
    for (std::size_t i = 0; i < count; ++i) {
      nearest[colours[start + i]] = indices[i] == key ? stand : indices[i];
    }
  }
  return nearest;
}

}  // namespace

bool HasTransparentPixels(const TrueColourImage& picture) {
  return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                     [](const Rgba& pixel) { return pixel.alpha == 0; });
}

MappedImage MapToPalette(const TrueColourImage& picture, const Palette& palette, std::int32_t key) {
  const std::unordered_map<std::uint32_t, std::uint8_t> nearest =
      NearestIndices(picture, palette, key);
  MappedImage mapped;
  IndexedImage& image = mapped.image;
  image.width = picture.width;
  image.height = picture.height;
  image.palette = palette;
  for (KELVOCOLOR& colour : image.palette) colour.reserved = 0;
  image.transparent = key;
  image.pixels.reserve(picture.pixels.size());
  for (const Rgba& pixel : picture.pixels) {
    if (pixel.alpha == 0) {
      image.pixels.push_back(static_cast<std::uint8_t>(key));
      continue;
    }
    const std::uint8_t index = nearest.at(RgbOf(pixel));
    // An opaque pixel of exactly the key's colour counts as changed too, unless the entry it got
    // holds the same colour.
    if (RgbOf(palette[index]) != RgbOf(pixel)) ++mapped.changed;
    image.pixels.push_back(index);
  }
  return mapped;
}

}  // namespace kelvo::cli

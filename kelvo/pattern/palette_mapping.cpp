#include "kelvo/pattern/palette_mapping.h"

#include <algorithm>
#include <vector>

#include "kelvo/color/nearest_color.h"

namespace kelvo::image {
namespace {

constexpr std::uint32_t kNoColour = 0xFFFFFFFF;

std::uint32_t RgbOf(const Rgba& pixel) {
  return std::uint32_t{pixel.red} << 16 | std::uint32_t{pixel.green} << 8 | pixel.blue;
}

std::uint32_t RgbOf(const KELVOCOLOR& colour) {
  return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
}

// The search over `palette` whose answers are never `key`: the key's entry
// is searched with another entry's colour in its place and answers as that
// entry, so an opaque pixel takes the nearest of the other entries.
class NearestSearch {
 public:
  NearestSearch(const Palette& palette, std::int32_t key)
      : searched_(WithoutKey(palette, key)), index_(searched_.data()), key_(key),
        stand_(key == 0 ? 1 : 0) {}

  // results[i]: the nearest index of rgbs[i], each search started from entry 0.
  void Find(std::span<const std::uint32_t> rgbs, std::uint8_t* results) const {
    std::vector<color::Target> targets(rgbs.size());
    for (std::size_t i = 0; i < rgbs.size(); ++i) {
      targets[i] = {static_cast<std::int32_t>(rgbs[i] >> 16), static_cast<std::int32_t>(rgbs[i] >> 8 & 0xFF),
                    static_cast<std::int32_t>(rgbs[i] & 0xFF)};
    }
    const std::vector<std::uint8_t> starts(rgbs.size(), 0);
    color::FindNearestMany(index_, searched_.data(), targets, starts, results);
    for (std::size_t i = 0; i < rgbs.size(); ++i) {
      if (results[i] == key_) results[i] = stand_;
    }
  }

 private:
  static Palette WithoutKey(const Palette& palette, std::int32_t key) {
    Palette searched = palette;
    if (key >= 0) searched[static_cast<std::size_t>(key)] = palette[key == 0 ? 1 : 0];
    return searched;
  }

  Palette searched_;
  color::RedIndex index_;
  std::int32_t key_;
  std::uint8_t stand_;
};

// The distinct colours of a picture, each with its nearest index: an
// open-addressed table, since a sheet of a million pixels may hold as many
// colours and the search is best given all of them at once.
class ColourTable {
 public:
  explicit ColourTable(std::size_t pixels) {
    std::size_t capacity = 64;
    while (capacity < pixels * 2 && capacity < (std::size_t{1} << 25)) capacity *= 2;
    keys_.assign(capacity, kNoColour);
    slots_.assign(capacity, 0);
  }

  void Add(std::uint32_t rgb) {
    std::uint32_t& at = keys_[Find(rgb)];
    if (at == kNoColour) {
      at = rgb;
      distinct_.push_back(rgb);
    }
  }

  void Search(const NearestSearch& search) {
    std::vector<std::uint8_t> nearest(distinct_.size());
    search.Find(distinct_, nearest.data());
    for (std::size_t i = 0; i < distinct_.size(); ++i) slots_[Find(distinct_[i])] = nearest[i];
  }

  std::uint8_t NearestOf(std::uint32_t rgb) const { return slots_[Find(rgb)]; }

 private:
  std::size_t Find(std::uint32_t rgb) const {
    const std::size_t mask = keys_.size() - 1;
    std::size_t at = (rgb * 0x9E3779B1u) >> 7 & mask;
    while (keys_[at] != rgb && keys_[at] != kNoColour) at = (at + 1) & mask;
    return at;
  }

  std::vector<std::uint32_t> keys_;
  std::vector<std::uint8_t> slots_;
  std::vector<std::uint32_t> distinct_;
};

IndexedImage EmptyIn(const Palette& palette, std::int32_t width, std::int32_t height, std::int32_t key) {
  IndexedImage image;
  image.width = width;
  image.height = height;
  image.palette = palette;
  for (KELVOCOLOR& colour : image.palette) colour.reserved = 0;
  image.transparent = key;
  image.pixels.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  return image;
}

}  // namespace

bool HasTransparentPixels(const TrueColourImage& picture) {
  return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                     [](const Rgba& pixel) { return pixel.alpha == 0; });
}

MappedImage MapToPalette(const TrueColourImage& picture, const Palette& palette, std::int32_t key) {
  const auto isKey = [key](const Rgba& pixel) { return key >= 0 && pixel.alpha == 0; };
  ColourTable colours(picture.pixels.size());
  // Runs of one colour are common in sprite sheets: each is looked up once.
  std::uint32_t last = kNoColour;
  for (const Rgba& pixel : picture.pixels) {
    if (isKey(pixel) || RgbOf(pixel) == last) continue;
    last = RgbOf(pixel);
    colours.Add(last);
  }
  colours.Search(NearestSearch(palette, key));

  MappedImage mapped{EmptyIn(palette, picture.width, picture.height, key), 0};
  last = kNoColour;
  std::uint8_t index = 0;
  for (const Rgba& pixel : picture.pixels) {
    if (isKey(pixel)) {
      mapped.image.pixels.push_back(static_cast<std::uint8_t>(key));
      continue;
    }
    if (RgbOf(pixel) != last) {
      last = RgbOf(pixel);
      index = colours.NearestOf(last);
    }
    if (RgbOf(palette[index]) != last) ++mapped.changed;
    mapped.image.pixels.push_back(index);
  }
  return mapped;
}

MappedImage MapToPalette(const IndexedImage& picture, const Palette& palette, std::int32_t key) {
  std::vector<std::uint32_t> entries(256);
  for (std::size_t i = 0; i < 256; ++i) entries[i] = RgbOf(picture.palette[i]);
  std::array<std::uint8_t, 256> nearest;
  NearestSearch(palette, key).Find(entries, nearest.data());
  std::array<bool, 256> changes{};
  for (std::size_t i = 0; i < 256; ++i) {
    if (key >= 0 && picture.alpha[i] == 0) nearest[i] = static_cast<std::uint8_t>(key);
    changes[i] = nearest[i] != key && RgbOf(palette[nearest[i]]) != entries[i];
  }
  MappedImage mapped{EmptyIn(palette, picture.width, picture.height, key), 0};
  for (const std::uint8_t pixel : picture.pixels) {
    mapped.image.pixels.push_back(nearest[pixel]);
    mapped.changed += changes[pixel];
  }
  return mapped;
}

}  // namespace kelvo::image

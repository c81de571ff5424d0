/*
 * Builds small patterns from formulas and writes them as an archive, so tests can work out the
 * expected pixels without reading the file back. SamplePixel is the common source:
 * WriteSampleArchive turns its -1 into the transparent index, and ShownIndex turns it into the
 * background.
 */
#include "app/sample_archive.h"

#include <cstdint>
#include <vector>

#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

// The transparent index: neither background, so that holes show.
constexpr int kKey = 7;

}  // namespace

kelvo::testing::Palette SamplePalette() {
  kelvo::testing::Palette palette;
  // Red equals the index here and in the two entries replaced below, which keeps every colour
  // different.
  for (int i = 0; i < 256; ++i) palette[i] = kelvo::testing::Rgb(i, 255 - i, (i * 7) & 0xFF);
  palette[0] = kelvo::testing::Rgb(0, 0, 0);
  palette[255] = kelvo::testing::Rgb(255, 255, 255);
  return palette;
}

// Pattern 0 is 5 x 4, pattern 1 is 8 x 5.
int SampleWidth(int pattern) { return 5 + 3 * pattern; }
int SampleHeight(int pattern) { return 4 + pattern; }

int SamplePixel(int pattern, int x, int y) {
  // In pattern 0, (1, 1) gives 3 and is transparent, while (1, 0) gives index 21. Opaque indices
  // start at 20, clear of kKey, and fit a byte up to pattern 16.
  if ((x + 2 * y) % 3 == 0) return -1;
  return 20 + 10 * pattern + x + y;
}

std::uint32_t ShownIndex(int pattern, int background, int x, int y) {
  const bool inside = pattern >= 0 && x < SampleWidth(pattern) && y < SampleHeight(pattern);
  const int pixel = inside ? SamplePixel(pattern, x, y) : -1;
  return static_cast<std::uint32_t>(pixel < 0 ? background : pixel);
}

bool WriteSampleArchive(const std::filesystem::path& path, int count) {
  std::vector<std::vector<std::uint8_t>> pictures(static_cast<std::size_t>(count));
  std::vector<PATDARENTRY> entries;
  for (int n = 0; n < count; ++n) {
    std::vector<std::uint8_t>& picture = pictures[static_cast<std::size_t>(n)];
    for (int y = 0; y < SampleHeight(n); ++y) {
      for (int x = 0; x < SampleWidth(n); ++x) {
        const int pixel = SamplePixel(n, x, y);
        picture.push_back(static_cast<std::uint8_t>(pixel < 0 ? kKey : pixel));
      }
    }
    // The entry keeps a pointer into the picture, so it is made only after the last push_back,
    // which could move the pixels.
    entries.push_back({picture.data(), SampleWidth(n), SampleWidth(n), SampleHeight(n), kKey, 0, 0,
                       SampleHeight(n), nullptr});
  }
  return PatWriteDARFile(path.string().c_str(), SamplePalette().data(), entries.data(), count) == 1;
}

}  // namespace tintora::testing

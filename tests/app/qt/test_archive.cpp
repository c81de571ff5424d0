/*
 * Builds two one-colour patterns and their palette in memory and has the library write them as one
 * archive. The patterns hold palette indices, not colours, so an index used here must match its
 * entry in Palette().
 */
#include "test_archive.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "kelvo/kelvo.h"

namespace tintora::qt::testing {
namespace {

// Its palette entry is the magenta fill, so a hole drawn by mistake shows up as neither black nor
// white.
constexpr std::uint8_t kKey = 40;

// KELVOCOLOR takes blue first, then green and red.
KELVOCOLOR Entry(const QColor& colour) {
  return {static_cast<std::uint8_t>(colour.blue()), static_cast<std::uint8_t>(colour.green()),
          static_cast<std::uint8_t>(colour.red()), 0};
}

// Every other entry is far from every colour the tests look for.
std::array<KELVOCOLOR, 256> Palette() {
  std::array<KELVOCOLOR, 256> palette;
  palette.fill(Entry(QColor(255, 0, 255)));
  palette[0] = Entry(Qt::black);
  palette[255] = Entry(Qt::white);
  palette[20] = Entry(kColour0);
  palette[21] = Entry(kColour0OverBlack);
  palette[22] = Entry(kColour0OverWhite);
  palette[30] = Entry(kColour1);
  palette[32] = Entry(kColour1OverWhite);
  return palette;
}

}  // namespace

void WriteTestArchive(const std::filesystem::path& path) {
  std::vector<std::uint8_t> picture0(kWidth0 * kHeight0, 20);
  // Marks one pixel in each row: 5, 17, 29 and so on to 89.
  for (int y = 0; y < kHeight0; ++y) picture0[y * kWidth0 + kHole] = kKey;
  const std::vector<std::uint8_t> picture1(kWidth1 * kHeight1, 30);
  const std::array<PATDARENTRY, 2> entries{{
      {picture0.data(), kWidth0, kWidth0, kHeight0, kKey, 0, 0, kHeight0, nullptr},
      {picture1.data(), kWidth1, kWidth1, kHeight1, kKey, 0, 0, kHeight1, nullptr},
  }};
  ASSERT_EQ(PatWriteDARFile(path.string().c_str(), Palette().data(), entries.data(), 2), 1);
}

}  // namespace tintora::qt::testing

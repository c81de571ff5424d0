// Runs made from rows 64 pixels at a time, against the rule applied pixel by
// pixel, at every width around the 64-pixel steps and at many key densities.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kelvo/pattern/key_runs.h"
#include "kelvo/pattern/rows_check.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::testing {
namespace {

// A run is some skipped pixels followed by some copied ones, and a key pixel after a copied one
// starts the next run. With key 0, {5, 0, 0, 7} gives (0, 1) and (2, 1).
std::vector<std::uint32_t> ReferenceRuns(const std::vector<std::uint8_t>& row, int key) {
  std::vector<std::uint32_t> runs;
  std::uint32_t skipped = 0, copied = 0;
  for (const std::uint8_t pixel : row) {
    if (pixel == key) {
      if (copied > 0) {
        runs.push_back(pattern::RunWord(skipped, copied));
        skipped = copied = 0;
      }
      ++skipped;
    } else {
      ++copied;
    }
  }
  // The last run is pushed even when it copies nothing: a row of 5 key pixels gives (5, 0).
  runs.push_back(pattern::RunWord(skipped, copied));
  return runs;
}

TEST(MakeRowRuns, MatchesThePixelByPixelRule) {
  for (std::uint32_t seed = 0; seed < 400; ++seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(1 + seed % 200);
    const int percentKeyed = static_cast<int>(random() % 101);
    const int key = static_cast<int>(random() % 3);
    std::vector<std::uint8_t> row(width);
    for (std::uint8_t& pixel : row) {
      pixel = static_cast<int>(random() % 100) < percentKeyed ? static_cast<std::uint8_t>(key)
                                                              : static_cast<std::uint8_t>(3 + random() % 5);
    }
    std::vector<std::uint32_t> runs(pattern::RowRunCapacity(width));
    runs.resize(pattern::MakeRowRuns(row.data(), width, key, runs.data()));
    ASSERT_EQ(runs, ReferenceRuns(row, key)) << "seed " << seed << ", width " << width;
    // The way for processors without the widest compares, whichever this one has.
    std::vector<std::uint32_t> portable(pattern::RowRunCapacity(width));
    portable.resize(pattern::KeyRunsPortable(row.data(), width, static_cast<std::uint8_t>(key), portable.data()));
    ASSERT_EQ(portable, runs) << "seed " << seed << ", width " << width;
  }
}

TEST(MakeRowRuns, KeyOutsideTheIndicesMatchesNothing) {
  const std::vector<std::uint8_t> row(70, 0);
  // Cut to eight bits, 256 would become 0 and match the whole row.
  for (const int key : {-1, 256}) {
    std::uint32_t runs[36];
    ASSERT_EQ(pattern::MakeRowRuns(row.data(), 70, key, runs), 1u);
    EXPECT_EQ(runs[0], pattern::RunWord(0, 70));
  }
}

// Many rows made in one call say what each row made alone says: the same
// words in order, the bytes of the longest row, whether any row skips
// pixels; and no more rows than the room given holds at their most.
TEST(MakeRowsOfRuns, AgreeWithTheRowsMadeOneByOne) {
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(1 + random() % 150);
    const std::size_t rows = 1 + random() % 40;
    const int key = static_cast<int>(random() % 3);
    const auto stride = static_cast<std::ptrdiff_t>(width + random() % 9);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * rows);
    // Some pictures keyed nowhere, some nowhere but at one row's start.
    const int percentKeyed = seed % 7 == 0 ? 0 : static_cast<int>(random() % 101);
    for (std::uint8_t& pixel : pixels) {
      pixel = static_cast<int>(random() % 100) < percentKeyed ? static_cast<std::uint8_t>(key)
                                                              : static_cast<std::uint8_t>(3 + random() % 5);
    }
    if (seed % 14 == 7) pixels[static_cast<std::size_t>(stride) * (random() % rows)] = static_cast<std::uint8_t>(key);
    const pattern::DibRows picture{pixels.data(), stride, width, rows, key};
    const std::size_t from = random() % rows;
    std::vector<std::uint32_t> expected;
    std::size_t longest = 0;
    bool keyed = false;
    for (std::size_t r = from; r < rows; ++r) {
      std::vector<std::uint32_t> runs(pattern::RowRunCapacity(width));
      runs.resize(pattern::MakeRowRuns(picture.Row(r), width, key, runs.data()));
      longest = std::max(longest, pattern::RowRunBytes(runs.data(), runs.size()));
      keyed = keyed || runs.size() > 1 || (runs[0] & 0xFFFF) != 0;
      expected.insert(expected.end(), runs.begin(), runs.end());
    }
    const std::size_t room = pattern::RowRunCapacity(width) * (rows - from);
    const std::string where = "seed " + std::to_string(seed) + ", width " + std::to_string(width);
    using Make = pattern::RowsOfRuns (*)(const pattern::DibRows&, std::size_t, std::uint32_t*, std::size_t);
    // The way for processors without the widest compares too, whichever this one has.
    for (const Make make : {&pattern::MakeRowsOfRuns, &pattern::KeyRowRunsPortable}) {
      std::vector<std::uint32_t> runs(room);
      const pattern::RowsOfRuns made = make(picture, from, runs.data(), room);
      ASSERT_EQ(made.rows, rows - from) << where;
      runs.resize(made.words);
      ASSERT_EQ(runs, expected) << where;
      ASSERT_EQ(made.longest, longest) << where;
      ASSERT_EQ(made.keyed, keyed) << where;
      // Room for two rows at their most, less one word: one row is made.
      const std::size_t tight = 2 * pattern::RowRunCapacity(width) - 1;
      ASSERT_EQ(make(picture, from, runs.data(), tight).rows, 1u) << where;
    }
  }
}

// Rows shaped to reach every lane of the branch-free way for rows of up to
// 64 pixels, and past it: the key nowhere or everywhere, every other pixel
// the key from either phase (the most runs a row can have), a run ending at
// the row's end, key pixels ending it, and ragged runs.
TEST(MakeRowsOfRuns, ShapedRowsAgreeWithThePortableWayAtEveryWidth) {
  constexpr std::uint8_t kKey = 9;
  using Shape = std::uint8_t (*)(std::uint32_t x, std::uint32_t width, std::mt19937& random);
  const Shape shapes[] = {
      [](std::uint32_t, std::uint32_t, std::mt19937&) -> std::uint8_t { return 4; },
      [](std::uint32_t, std::uint32_t, std::mt19937&) -> std::uint8_t { return kKey; },
      [](std::uint32_t x, std::uint32_t, std::mt19937&) -> std::uint8_t { return x % 2 == 0 ? kKey : 5; },
      [](std::uint32_t x, std::uint32_t, std::mt19937&) -> std::uint8_t { return x % 2 == 1 ? kKey : 5; },
      [](std::uint32_t x, std::uint32_t width, std::mt19937&) -> std::uint8_t { return x < width / 2 ? kKey : 6; },
      [](std::uint32_t x, std::uint32_t width, std::mt19937&) -> std::uint8_t { return x < width / 2 ? 6 : kKey; },
      [](std::uint32_t x, std::uint32_t, std::mt19937&) -> std::uint8_t { return x % 7 < 3 ? kKey : 7; },
      [](std::uint32_t, std::uint32_t, std::mt19937& random) -> std::uint8_t {
        return random() % 3 == 0 ? kKey : static_cast<std::uint8_t>(random() % 8);
      },
  };
  constexpr std::size_t kRowsPerShape = 3;
  std::mt19937 random(7);
  for (std::uint32_t width = 1; width <= 200; ++width) {
    // Every shape in turn, a few rows of each, rows a little more than the width apart.
    const std::size_t rows = std::size(shapes) * kRowsPerShape;
    const std::ptrdiff_t stride = width + 3;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(stride) * rows, 1);
    for (std::size_t r = 0; r < rows; ++r) {
      for (std::uint32_t x = 0; x < width; ++x) {
        pixels[r * static_cast<std::size_t>(stride) + x] = shapes[r / kRowsPerShape](x, width, random);
      }
    }
    const std::size_t room = pattern::RowRunCapacity(width) * rows;
    for (std::size_t from = 0; from < rows; from += kRowsPerShape) {
      const pattern::DibRows picture{pixels.data(), stride, width, from + kRowsPerShape, kKey};
      std::vector<std::uint32_t> expected(room);
      const pattern::RowsOfRuns portable = pattern::KeyRowRunsPortable(picture, from, expected.data(), room);
      expected.resize(portable.words);
      using Make = pattern::RowsOfRuns (*)(const pattern::DibRows&, std::size_t, std::uint32_t*, std::size_t);
      std::vector<Make> makes{&pattern::MakeRowsOfRuns};
      if (width <= 64 && pattern::HasByteCompress()) makes.push_back(&pattern::KeyRowRunsCompressed);
      for (const Make make : makes) {
        // Words past the rows' own must stay as they were.
        std::vector<std::uint32_t> runs(room, 0xDEADBEEF);
        const pattern::RowsOfRuns made = make(picture, from, runs.data(), room);
        const std::string where = "width " + std::to_string(width) + ", shape " + std::to_string(from / kRowsPerShape);
        ASSERT_EQ(made.rows, kRowsPerShape) << where;
        ASSERT_EQ(made.longest, portable.longest) << where;
        ASSERT_EQ(made.keyed, portable.keyed) << where;
        ASSERT_TRUE(std::all_of(runs.begin() + static_cast<std::ptrdiff_t>(made.words), runs.end(),
                                [](std::uint32_t word) { return word == 0xDEADBEEF; }))
            << where;
        runs.resize(made.words);
        ASSERT_EQ(runs, expected) << where;
      }
    }
  }
}

// A random row of `width` pixels, about `percentKeyed` of them the key 0.
std::vector<std::uint8_t> RandomRow(std::mt19937& random, std::uint32_t width, int percentKeyed) {
  std::vector<std::uint8_t> row(width);
  for (std::uint8_t& pixel : row) {
    pixel = static_cast<int>(random() % 100) < percentKeyed ? 0 : static_cast<std::uint8_t>(1 + random() % 200);
  }
  return row;
}

// Each run's word, then its pixels, then zeros up to the next multiple of 4,
// and not a byte beyond what RowRunBytes counts.
TEST(WriteRowRuns, WritesWordsPixelsAndZeroPaddingInRowRunBytes) {
  for (std::uint32_t seed = 0; seed < 200; ++seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(1 + seed % 90);
    const std::vector<std::uint8_t> row = RandomRow(random, width, static_cast<int>(random() % 101));
    std::vector<std::uint32_t> runs(pattern::RowRunCapacity(width));
    runs.resize(pattern::MakeRowRuns(row.data(), width, 0, runs.data()));
    const std::size_t bytes = pattern::RowRunBytes(runs.data(), runs.size());
    std::vector<std::uint8_t> out(bytes + 8, 0xEE);
    ASSERT_EQ(pattern::WriteRowRuns(runs.data(), runs.size(), row.data(), out.data()), bytes) << seed;
    std::size_t at = 0;
    std::uint32_t x = 0;
    for (const std::uint32_t word : runs) {
      const pattern::Run run = pattern::ReadRun(out.data(), at);
      ASSERT_EQ(pattern::RunWord(run.skip, run.copy), word) << seed;
      x += run.skip;
      for (std::uint32_t i = 0; i < run.copy; ++i) ASSERT_EQ(out[at + 4 + i], row[x + i]) << seed;
      x += run.copy;
      const std::size_t next = pattern::NextRunOffset(at, run.copy, 1);
      for (std::size_t i = at + 4 + run.copy; i < next; ++i) ASSERT_EQ(out[i], 0) << seed << " padding";
      at = next;
    }
    ASSERT_EQ(at, bytes);
    for (std::size_t i = bytes; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << seed << " past the runs";
  }
}

// The row's runs, key 0, written at `out`.
void WriteRunsOf(const std::vector<std::uint8_t>& row, std::uint8_t* out) {
  const auto width = static_cast<std::uint32_t>(row.size());
  std::vector<std::uint32_t> runs(pattern::RowRunCapacity(width));
  runs.resize(pattern::MakeRowRuns(row.data(), width, 0, runs.data()));
  pattern::WriteRowRuns(runs.data(), runs.size(), row.data(), out);
}

bool EachRowIsWellFormed(const std::vector<std::uint8_t>& image, std::size_t pitch, std::size_t rows,
                         std::uint32_t width) {
  for (std::size_t r = 0; r < rows; ++r) {
    if (!pattern::RowIsWellFormed(image.data() + r * pitch, pitch, width, 1)) return false;
  }
  return true;
}

// Rows checked together say what checking each alone says, wherever a
// broken row lies among them: a word or pixels past the pitch, runs
// covering more than the width.
TEST(RowsAreWellFormed, AgreesWithEveryRowCheckedAlone) {
  int broken = 0;
  for (std::uint32_t seed = 0; seed < 600; ++seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(1 + random() % 40);
    const std::size_t rows = random() % 9;
    // Room for the most runs a row can have, each padded by up to 3 bytes.
    const std::size_t pitch = 7 * pattern::RowRunCapacity(width) + width;
    std::vector<std::uint8_t> image(pitch * std::max<std::size_t>(rows, 1), 0);
    for (std::size_t r = 0; r < rows; ++r) {
      const std::vector<std::uint8_t> row = RandomRow(random, width, static_cast<int>(random() % 101));
      WriteRunsOf(row, image.data() + r * pitch);
    }
    if (rows > 0 && random() % 2 == 0) {
      // A run word somewhere in the rows grows its skip or its copy.
      std::uint8_t* word = image.data() + (random() % rows) * pitch;
      word[random() % 2 == 0 ? 0 : 2] += static_cast<std::uint8_t>(1 + random() % 200);
    }
    const bool expected = EachRowIsWellFormed(image, pitch, rows, width);
    broken += expected ? 0 : 1;
    ASSERT_EQ(pattern::RowsAreWellFormed(image.data(), pitch, rows, width, 1), expected)
        << "seed " << seed << ", " << rows << " rows of " << width;
  }
  EXPECT_GT(broken, 100);
}

// Pictures of many rows, checked in groups of rows walked together: a fault
// in any row of any group, the last group short or not, is found, and a
// group that ends early does not stop the others.
TEST(RowsAreWellFormed, FindsAFaultInAnyRowOfATallPicture) {
  int broken = 0;
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    std::mt19937 random(seed);
    const auto width = static_cast<std::uint32_t>(1 + random() % 70);
    const std::size_t rows = 1 + random() % 110;
    const std::size_t pitch = 7 * pattern::RowRunCapacity(width) + width;
    std::vector<std::uint8_t> image(pitch * rows, 0);
    for (std::size_t r = 0; r < rows; ++r) {
      // Rows of very different run counts, so that groups end at different steps.
      const int percentKeyed = r % 5 == 0 ? 0 : static_cast<int>(random() % 101);
      const std::vector<std::uint8_t> row = RandomRow(random, width, percentKeyed);
      WriteRunsOf(row, image.data() + r * pitch);
    }
    if (random() % 3 != 0) {
      // One byte of some run word of some row changes: a skip or copy grows
      // past the width or the pitch, or a row ends short of its width.
      std::uint8_t* row = image.data() + (random() % rows) * pitch;
      std::size_t at = 0;
      for (std::uint32_t hops = random() % 4, covered = 0; hops > 0; --hops) {
        const pattern::Run run = pattern::ReadRun(row, at);
        covered += run.skip + run.copy;
        if (covered >= width) break;
        at = pattern::NextRunOffset(at, run.copy, 1);
      }
      row[at + random() % 4] ^= static_cast<std::uint8_t>(1 + random() % 255);
    }
    const bool expected = EachRowIsWellFormed(image, pitch, rows, width);
    broken += expected ? 0 : 1;
    ASSERT_EQ(pattern::RowsAreWellFormed(image.data(), pitch, rows, width, 1), expected)
        << "seed " << seed << ", " << rows << " rows of " << width;
    // The way for processors without the gathers, whichever this one has.
    ASSERT_EQ(pattern::RowsAreWellFormedPortable(image.data(), pitch, rows, width), expected)
        << "seed " << seed << ", " << rows << " rows of " << width;
  }
  EXPECT_GT(broken, 100);
}

// A pitch of fewer than 4 bytes holds no run word, whatever the bytes past
// it say: here they would read as a run covering the row's one pixel.
TEST(RowsAreWellFormed, RowsNarrowerThanARunWordAreMalformed) {
  const std::uint8_t image[8] = {1, 0, 0, 0, 1, 0, 0, 0};
  for (const std::size_t pitch : {0u, 1u, 2u, 3u}) {
    EXPECT_FALSE(pattern::RowsAreWellFormed(image, pitch, 1, 1, 1)) << "pitch " << pitch;
    EXPECT_FALSE(pattern::RowsAreWellFormedPortable(image, pitch, 1, 1)) << "pitch " << pitch;
  }
  EXPECT_TRUE(pattern::RowsAreWellFormed(image, 4, 2, 1, 1));
}

}  // namespace
}  // namespace kelvo::testing

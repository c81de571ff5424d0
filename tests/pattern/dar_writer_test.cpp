/*
 * Archives are written with PatWriteDARFile from pictures in memory, registered again with
 * PatEntryDARFile, and compared with the source pixels, names, hot spots and colours. The writer
 * is thus checked through the reader, with Expected giving the rows that decoding should return.
 * The other tests pass bad arguments, make allocations fail or choose paths that cannot be
 * written, and require exactly one report per failed call and no file left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/case_name.h"
#include "support/temp_dir.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/memory.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// A picture of `width` x `rows` pixels, top row first, `width` bytes a row.
struct Picture {
  int width;
  int rows;
  std::vector<std::uint8_t> pixels;
};

// Every third pixel of a diagonal band is `key`; the rest vary.
Picture Banded(int width, int rows, int key) {
  // Solid pixels take values from key + 1 to key + 200 modulo 256, so they can never equal the key
  // by accident. With key 255 they wrap to 0 through 199. A key of -1 makes no holes.
  Picture picture{width, rows, {}};
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool hole = key >= 0 && (x + 2 * y) % 3 == 0;
      picture.pixels.push_back(
          static_cast<std::uint8_t>(hole ? key : (key + 1 + (x * 7 + y * 13) % 200) % 256));
    }
  }
  return picture;
}

PATDARENTRY EntryOf(const Picture& picture, int key, const char* name) {
  // The entry points into the picture's own pixels and the caller's name, so both must outlive it.
  // The stride equals the width, as the rows are packed.
  return PATDARENTRY{picture.pixels.data(), picture.width, picture.width, picture.rows, key,
                     0, 0, picture.rows, name};
}

// What the runs must give back: the picture with its key pixels skipped.
Rows Expected(const Picture& picture, int key) {
  Rows rows;
  for (int y = 0; y < picture.rows; ++y) {
    std::vector<int> row;
    for (int x = 0; x < picture.width; ++x) {
      const int pixel = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      // Pixels are 0 to 255, so a key of -1 matches none and every pixel stays solid.
      row.push_back(pixel == key ? -1 : pixel);
    }
    rows.push_back(row);
  }
  return rows;
}

std::vector<KELVOCOLOR> Colours() {
  std::vector<KELVOCOLOR> colours;
  for (int i = 0; i < 256; ++i) {
    // The third byte wraps: entry 100 gives 300 - 256 = 44.
    colours.push_back(KELVOCOLOR{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                                 static_cast<std::uint8_t>(i * 3), 0});
  }
  return colours;
}

class DarWriterTest : public StoreTest {
 protected:
  std::string PathOf(const std::string& name) const { return (dir_.path() / name).string(); }

  // Writes the entries as an archive and registers it from slot 0.
  void WriteAndRegister(const std::vector<PATDARENTRY>& entries) {
    // The ASSERT macros need a function returning void, and a failure here leaves only this
    // helper, not the calling test.
    const std::string path = PathOf("OUT.DAR");
    ASSERT_EQ(PatWriteDARFile(path.c_str(), colours_.data(), entries.data(),
                              static_cast<std::int32_t>(entries.size())),
              1);
    ASSERT_EQ(PatEntryDARFile(0, PatMax, path.c_str()), static_cast<std::int32_t>(entries.size()));
    EXPECT_TRUE(errors_.Boxes().empty());
  }

  // The slot's pixel data lies at a multiple of 4 from the archive image's start.
  static std::size_t RunsOffset(const PATSLOT& slot) {
    // Measured from the start of the archive image, which the slot reaches through its source.
    return static_cast<std::size_t>(slot.runs - PatSources[slot.source].data);
  }

  std::vector<KELVOCOLOR> colours_ = Colours();
  TempDir dir_;
};

struct RoundTripCase {
  const char* name;
  int width;
  int rows;
  int key;
  // When false the picture is drawn without holes, while the entry still carries its key.
  bool keyInPicture;
  const char* patternName;
  friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class DarWriterRoundTrip : public DarWriterTest,
                           public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(DarWriterRoundTrip, RegistersToTheSamePixels) {
  const RoundTripCase& c = GetParam();
  const Picture picture = Banded(c.width, c.rows, c.keyInPicture ? c.key : -1);
  PATDARENTRY entry = EntryOf(picture, c.key, c.patternName);
  // A negative value and one above 255 show that both bytes and the sign survive. The visible rows
  // are one fewer than the rows so that mixing up the two fields would show.
  entry.hotX = -3;
  entry.hotY = 300;
  entry.visibleRows = c.rows - 1;
  WriteAndRegister({entry});

  const PATSLOT& slot = PatSlots[0];
  EXPECT_EQ(slot.width, c.width);
  EXPECT_EQ(slot.rows, c.rows);
  EXPECT_EQ(slot.visibleRows, c.rows - 1);
  EXPECT_EQ(slot.hotX, -3);
  EXPECT_EQ(slot.hotY, 300);
  EXPECT_EQ(slot.key, c.key);
  EXPECT_EQ(slot.pixelBytes, 1);
  // An empty name must come back as an empty string, distinct from no name at all.
  if (c.patternName) {
    ASSERT_NE(slot.name, nullptr);
    EXPECT_STREQ(slot.name, c.patternName);
  } else {
    EXPECT_EQ(slot.name, nullptr);
  }
  if (!c.keyInPicture) {
    // A row without key pixels is a single run, so the pitch depends on the width alone.
    EXPECT_EQ(slot.pitch, static_cast<std::int32_t>(pattern::PlainPitch(static_cast<std::uint32_t>(c.width))));
  }
  EXPECT_EQ(RunsOffset(slot) % 4, 0u);
  EXPECT_EQ(DecodeRuns(slot), Expected(picture, c.key));
  const auto* info = static_cast<const std::uint8_t*>(slot.info);
  // The table follows the 4-byte offset field and is 256 * 4 = 1024 bytes long.
  EXPECT_EQ(std::memcmp(info + 4, colours_.data(), 1024), 0);
}

// In the one-pixel case only the top row is a hole, so that row consists of a skip with nothing to
// copy. Key 255 tests the highest key value.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DarWriterRoundTrip,
    ::testing::Values(RoundTripCase{"KeyedWithName", 13, 7, 0, true, "hero"},
                      RoundTripCase{"KeyedWithoutName", 5, 4, 200, true, nullptr},
                      RoundTripCase{"Key255", 9, 3, 255, true, "k"},
                      RoundTripCase{"NoKeyIsPlain", 6, 5, -1, false, "plain"},
                      RoundTripCase{"AbsentKeyIsPlain", 7, 2, 9, false, "absent"},
                      RoundTripCase{"OnePixelWide", 1, 3, 4, true, ""},
                      RoundTripCase{"WideRow", 1001, 2, 17, true, "wide"}),
    CaseName());

TEST_F(DarWriterTest, EveryEntrysPixelDataIsAlignedWhateverItsNameLength) {
  // Name lengths of every remainder modulo 4, the longest allowed among them.
  const std::vector<std::string> names = {"", "a", "ab", "abc", "abcd", std::string(253, 'n'),
                                          std::string(252, 'm')};
  std::vector<Picture> pictures;
  // One picture more than there are names, so the last entry has none.
  for (std::size_t i = 0; i < names.size() + 1; ++i) {
    // Widths 3 to 10 and one to three rows give neighbouring entries data of different lengths,
    // which would carry a wrong offset on to later entries.
    pictures.push_back(Banded(static_cast<int>(3 + i), static_cast<int>(1 + i % 3), 1));
  }
  std::vector<PATDARENTRY> entries;
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Even entries have no key, so their pixels of value 1 are ordinary ones. Odd entries treat
    // the same value as transparent.
    entries.push_back(EntryOf(pictures[i], i % 2 ? 1 : -1, i < names.size() ? names[i].c_str() : nullptr));
  }
  WriteAndRegister(entries);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const PATSLOT& slot = PatSlots[i];
    EXPECT_EQ(RunsOffset(slot) % 4, 0u) << "entry " << i;
    EXPECT_EQ(DecodeRuns(slot), Expected(pictures[i], entries[i].key)) << "entry " << i;
    if (i < names.size()) {
      EXPECT_STREQ(slot.name, names[i].c_str());
    } else {
      EXPECT_EQ(slot.name, nullptr);
    }
  }
  // Entries of one archive share one colour map: all of them are 8-bit.
  EXPECT_EQ(PatSlots[0].colorMap, PatSlots[entries.size() - 1].colorMap);
}

TEST_F(DarWriterTest, PitchIsTheLongestRowsRuns) {
  // Key 0: the top row is (skip 2, copy 3) + (skip 1, copy 0), 12 bytes; the
  // bottom row one run of 4 pixels, 8 bytes.
  const std::vector<std::uint8_t> pixels = {0, 0, 5, 6, 7, 0, 1, 2, 3, 4, 0, 0};
  WriteAndRegister({PATDARENTRY{pixels.data(), 6, 6, 2, 0, 0, 0, 2, "p"}});
  // The top row's first run takes 4 + 3 bytes, padded to 8, and the closing skip takes 4.
  EXPECT_EQ(PatSlots[0].pitch, 12);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{-1, -1, 5, 6, 7, -1}, {1, 2, 3, 4, -1, -1}}));
}

TEST_F(DarWriterTest, NegativeStrideReadsRowsUpwardThroughMemory) {
  // Rows in memory bottom row first, as a BMP holds them.
  const std::vector<std::uint8_t> bottomUp = {1, 2, 0, 3, 4, 0, 5, 6, 7};
  // Starts at the last row in memory and steps back 3 bytes a row, reading offsets 6, 3 and 0 as
  // top, middle and bottom.
  const PATDARENTRY entry{bottomUp.data() + 6, -3, 3, 3, 0, 0, 0, 3, nullptr};
  WriteAndRegister({entry});
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{5, 6, 7}, {3, 4, -1}, {1, 2, -1}}));
}

struct BadArgumentCase {
  const char* name;
  // Takes the count as well as an entry, so one table covers both kinds of bad argument.
  void (*spoil)(PATDARENTRY& entry, std::int32_t& count);
  friend void PrintTo(const BadArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class DarWriterRefuses : public DarWriterTest,
                         public ::testing::WithParamInterface<BadArgumentCase> {};

TEST_P(DarWriterRefuses, ReportsInvalidHandleAndWritesNothing) {
  // Alternating key pixels need 8 bytes of runs per 2 pixels.
  static std::vector<std::uint8_t> pixels(32767);
  for (std::size_t x = 0; x < pixels.size(); ++x) pixels[x] = static_cast<std::uint8_t>(x % 2);
  PATDARENTRY entries[2] = {{pixels.data(), 4, 4, 1, 0, 0, 0, 1, "ok"},
                            {pixels.data(), 4, 4, 1, 0, 0, 0, 1, "ok"}};
  std::int32_t count = 2;
  // Only the second entry is spoiled, so a valid first entry must not cause a partial file. The
  // count of 65536 goes far past this array and has to be refused before the entries are read.
  GetParam().spoil(entries[1], count);
  const std::string path = PathOf("OUT.DAR");
  EXPECT_EQ(PatWriteDARFile(path.c_str(), colours_.data(), entries, count), 0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatWriteDARFile"});
  ASSERT_EQ(errors_.Boxes().size(), 1u);
  EXPECT_NE(errors_.Boxes()[0].text.find("ハンドルが無効です"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The base entry has one row, which makes 2 visible rows already too many.
INSTANTIATE_TEST_SUITE_P(
    Arguments, DarWriterRefuses,
    ::testing::Values(
        BadArgumentCase{"NoEntries", [](PATDARENTRY&, std::int32_t& n) { n = 0; }},
        BadArgumentCase{"NegativeCount", [](PATDARENTRY&, std::int32_t& n) { n = -1; }},
        BadArgumentCase{"CountPast65535", [](PATDARENTRY&, std::int32_t& n) { n = 65536; }},
        BadArgumentCase{"NoPixels", [](PATDARENTRY& e, std::int32_t&) { e.pixels = nullptr; }},
        BadArgumentCase{"WidthZero", [](PATDARENTRY& e, std::int32_t&) { e.width = 0; }},
        BadArgumentCase{"WidthPast32767", [](PATDARENTRY& e, std::int32_t&) { e.width = 32768; }},
        BadArgumentCase{"RowsZero", [](PATDARENTRY& e, std::int32_t&) { e.rows = 0; }},
        BadArgumentCase{"RowsPast32767", [](PATDARENTRY& e, std::int32_t&) { e.rows = 32768; }},
        BadArgumentCase{"VisibleRowsNegative",
                        [](PATDARENTRY& e, std::int32_t&) { e.visibleRows = -1; }},
        BadArgumentCase{"VisibleRowsPastRows",
                        [](PATDARENTRY& e, std::int32_t&) { e.visibleRows = 2; }},
        BadArgumentCase{"KeyBelowMinus1", [](PATDARENTRY& e, std::int32_t&) { e.key = -2; }},
        BadArgumentCase{"KeyPast255", [](PATDARENTRY& e, std::int32_t&) { e.key = 256; }},
        BadArgumentCase{"HotSpotPast16Bits", [](PATDARENTRY& e, std::int32_t&) { e.hotX = 32768; }},
        BadArgumentCase{"Name254Bytes",
                        [](PATDARENTRY& e, std::int32_t&) {
                          // With its zero and the size byte this name needs 256, one more than a
                          // byte can hold; 253 is the longest that fits. It is static because the
                          // entry keeps only the pointer after the lambda returns.
                          static const std::string name(254, 'x');
                          e.name = name.c_str();
                        }},
        BadArgumentCase{"RunsPast65535Bytes",
                        [](PATDARENTRY& e, std::int32_t&) {
                          // The width itself is allowed, so the refusal comes from the runs: about
                          // 16,383 pairs at 8 bytes each exceed 131,000 bytes, too many for a
                          // 16-bit pitch.
                          e.width = 32767;
                          e.stride = 32767;
                        }}),
    CaseName());

TEST_F(DarWriterTest, MissingPathColoursOrEntriesAreRefused) {
  const Picture picture = Banded(2, 2, 0);
  const PATDARENTRY entry = EntryOf(picture, 0, nullptr);
  const std::string path = PathOf("OUT.DAR");
  EXPECT_EQ(PatWriteDARFile(nullptr, colours_.data(), &entry, 1), 0);
  EXPECT_EQ(PatWriteDARFile(path.c_str(), nullptr, &entry, 1), 0);
  EXPECT_EQ(PatWriteDARFile(path.c_str(), colours_.data(), nullptr, 1), 0);
  // The subject is the function's name in all three calls, even where a path was given.
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>(3, "PatWriteDARFile"));
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(DarWriterTest, OutOfMemoryAtEachAllocationReportsAndWritesNothing) {
  const Picture picture = Banded(8, 8, 3);
  const PATDARENTRY entry = EntryOf(picture, 3, "p");
  const std::string path = PathOf("OUT.DAR");
  // The run scratch, the entry layouts and the image.
  for (int n = 1; n <= 3; ++n) {
    // Clears the previous round's report so that each round can demand exactly one.
    errors_.Clear();
    // Each round lets n - 1 allocations succeed first. If the writer came to allocate more or less
    // often, the loop bound would have to follow.
    platform::FailNthAllocation(n);
    EXPECT_EQ(PatWriteDARFile(path.c_str(), colours_.data(), &entry, 1), 0) << "allocation " << n;
    platform::FailNthAllocation(0);
    EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatWriteDARFile"});
    ASSERT_EQ(errors_.Boxes().size(), 1u);
    EXPECT_NE(errors_.Boxes()[0].text.find("メモリ不足です"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST_F(DarWriterTest, FailedWriteReportsThePathAndLeavesNoFile) {
  const Picture picture = Banded(2, 2, 0);
  const PATDARENTRY entry = EntryOf(picture, 0, nullptr);
  const std::string missingFolder = PathOf("no-such-folder/OUT.DAR");
  // The writer must not create the missing folder, which is checked below.
  EXPECT_EQ(PatWriteDARFile(missingFolder.c_str(), colours_.data(), &entry, 1), 0);
  // A folder where the file should go is kept as it is.
  std::filesystem::create_directory(PathOf("taken"));
  const std::string folder = PathOf("taken");
  EXPECT_EQ(PatWriteDARFile(folder.c_str(), colours_.data(), &entry, 1), 0);

  // These failures name the path, unlike bad arguments and memory failures, which name the
  // function.
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{missingFolder, folder}));
  EXPECT_NE(errors_.Boxes()[0].text.find("ファイルのオープンに失敗しました"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));
  // The folder is also the single item the count below allows in the temporary directory.
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  // No temporary file is left beside either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace kelvo::testing

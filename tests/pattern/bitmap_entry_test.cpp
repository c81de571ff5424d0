// Bitmaps cut into patterns: cell order and sizes, keys, limits, reports, and
// what a failure leaves; BMP files written by the tests, resources embedded.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/resources.h"
#include "pattern/bmp_bytes.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// A w x h sheet whose picture pixel (x, y), y from the top, is pixel(x, y).
template <class Pixel>
Bytes Sheet(int width, int height, Pixel pixel) {
  Bmp bmp{.width = width, .height = height};
  bmp.Build();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t stored = static_cast<std::size_t>(height - 1 - y);
      bmp.bytes[bmp.PixelOffset() + stored * bmp.Stride() + static_cast<std::size_t>(x)] =
          static_cast<std::uint8_t>(pixel(x, y));
    }
  }
  return bmp.bytes;
}

// Cells of 16 x 16 numbered as the registration numbers them: pixel = cell + 1.
int CellPixel(int x, int y) { return (y / 16) * 4 + x / 16 + 1; }

class BitmapEntryTest : public StoreTest {
 protected:
  void TearDown() override {
    platform::FailNthAllocation(0);
    StoreTest::TearDown();
  }
  std::string Write(const Bytes& bytes, const char* name = "S.BMP") {
    const auto path = dir_.path() / name;
    WriteFileBytes(path, bytes);
    return path.string();
  }
  TempDir dir_;
};

TEST_F(BitmapEntryTest, CellsAreNumberedRowByRowFromTheTop) {
  const std::string path = Write(Sheet(64, 32, CellPixel));
  ASSERT_EQ(PatEntryBitmap(10, PatMax - 10, path.c_str(), 0, 16, 16, -1, nullptr), 8);
  EXPECT_EQ(PatCount, 18u);
  for (int n = 10; n < 18; ++n) {
    const PATSLOT& cell = PatSlots[n];
    EXPECT_EQ(cell.width, 16);
    EXPECT_EQ(cell.rows, 16);
    EXPECT_EQ(cell.pitch, 20) << "the plain form";
    EXPECT_EQ(DecodeRuns(cell), Rows(16, std::vector<int>(16, n - 10 + 1))) << "pattern " << n;
  }
  const PATSOURCE& source = PatSources[PatSlots[10].source];
  EXPECT_EQ(source.kind, PatSrcFileBitmap);
  EXPECT_EQ(source.refCount, 8);
  EXPECT_EQ(PatSlots[17].colorMap, PatSlots[10].colorMap);
  EXPECT_EQ(PatSlots[10].colorMap->refCount, 8);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(BitmapEntryTest, PartialCellsAndMaxCount) {
  const std::string path = Write(Sheet(50, 20, [](int x, int y) { return x + y; }));
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.c_str(), 0, 16, 16, -1, nullptr), 3);
  EXPECT_EQ(DecodeRuns(PatSlots[2])[15][15], 32 + 15 + 15);
  const std::string sheet = Write(Sheet(64, 32, CellPixel), "EIGHT.BMP");
  ASSERT_EQ(PatEntryBitmap(0, 3, sheet.c_str(), 0, 16, 16, -1, nullptr), 3);
  EXPECT_EQ(DecodeRuns(PatSlots[2])[0][0], 3);
  EXPECT_EQ(PatEntryBitmap(0, PatMax, sheet.c_str(), 0, 65, 16, -1, nullptr), 0);
  EXPECT_EQ(PatEntryBitmap(0, 0, sheet.c_str(), 0, 16, 16, -1, nullptr), 0);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(BitmapEntryTest, CornerKeysAndKeyColours) {
  // Two 2 x 2 cells: the left one's bottom-right pixel is 7, the right one's 0.
  const std::string path = Write(Sheet(4, 2, [](int x, int y) {
    const int left[2][2] = {{7, 3}, {3, 7}};
    const int right[2][2] = {{0, 5}, {5, 0}};
    return x < 2 ? left[y][x] : right[y][x - 2];
  }));
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.c_str(), 0, 2, 2, -2, nullptr), 2);
  EXPECT_EQ(PatSlots[0].key, 7);
  EXPECT_EQ(PatSlots[1].key, 0);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{-1, 3}, {3, -1}}));

  // Entry i of the test files is blue i+1, green 2i, red 255-i.
  const std::uint8_t colourOf5[3] = {6, 10, 250};
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.c_str(), 0, 2, 2, 0, colourOf5), 2);
  EXPECT_EQ(PatSlots[1].key, 5);
  const std::uint8_t absent[3] = {0, 1, 0};
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.c_str(), 0, 2, 2, 0, absent), 2);
  EXPECT_EQ(PatSlots[1].key, -1);
  EXPECT_EQ(PatSlots[1].pitch, 8) << "no key: the plain form";
}

TEST_F(BitmapEntryTest, FileFailuresReportThePathThenTheName) {
  const std::string missing = (dir_.path() / "NONE.BMP").string();
  EXPECT_EQ(PatEntryBitmap(0, PatMax, missing.c_str(), 0, 0, 0, -1, nullptr), 0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryName('" + missing + "')"});

  errors_.Clear();
  Bmp deep{.width = 2, .height = 2};
  deep.Build();
  Put(deep.bytes, Bmp::kInfo + 14, 24, 2);
  const std::string path = Write(deep.bytes);
  EXPECT_EQ(PatEntryBitmap(0, PatMax, path.c_str(), 0, 0, 0, -1, nullptr), 0);
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{path, "PatEntryName('" + path + "')"}));
  EXPECT_EQ(PatCount, 0u);

  errors_.Clear();
  EXPECT_EQ(PatEntryBitmap(-1, 5, path.c_str(), 0, 0, 0, -1, nullptr), 0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryDAR"});
}

// Whichever allocation fails, a failed registration leaves nothing behind:
// a cell whose runs cannot be built takes every cell of the call with it,
// the file image goes with the last of them, and the count comes back down.
TEST_F(BitmapEntryTest, OutOfMemoryAnywhereLeavesNothingBehind) {
  ASSERT_EQ(PatAlloc(0, 2, 2, 1, -1), 0);
  const std::string path = Write(Sheet(64, 32, CellPixel));
  int failures = 0;
  for (int nth = 1; nth <= 40; ++nth) {
    SCOPED_TRACE(nth);
    errors_.Clear();
    platform::FailNthAllocation(nth);
    const int registered = PatEntryBitmap(5, PatMax - 5, path.c_str(), 0, 16, 16, 3, nullptr);
    platform::FailNthAllocation(0);
    if (registered == 8) {
      PatFreeAll(1);
      continue;
    }
    ++failures;
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(errors_.Subjects().back(), "PatEntryName('" + path + "')");
    // Short of memory for the cells' runs, the report names a cell's build as it would alone.
    const std::string first = errors_.Subjects().front();
    if (first != path) {
      EXPECT_TRUE(first == "PatBuildDAR 16x16" || first == "PatBuildDAR:16x16") << first;
    }
    EXPECT_EQ(PatCount, 1u);
    EXPECT_EQ(PatSourceEnd, 1);
  }
  // The file image, the cells' run words and their one block of runs.
  EXPECT_GE(failures, 3);
}

// A sheet's cells keep their runs in one block: freeing the cell at its
// start must leave that block to the cells still holding it, a whole
// bitmap's one cell is rebuilt into runs of its own, and the last cell
// frees the block.
TEST_F(BitmapEntryTest, CellsKeepTheirRunsWhateverIsFreedOrRebuiltFirst) {
  const auto holed = [](int x, int y) { return (x + 2 * y) % 5 == 0 ? 0 : CellPixel(x, y); };
  const std::string sheet = Write(Sheet(64, 32, holed));
  ASSERT_EQ(PatEntryBitmap(0, PatMax, sheet.c_str(), 0, 16, 16, 0, nullptr), 8);
  std::vector<Rows> cells;
  for (int n = 0; n < 8; ++n) cells.push_back(DecodeRuns(PatSlots[n]));
  PatFree(0);
  // Whatever takes the memory a freed block leaves would show in the cells.
  const std::string other = Write(Sheet(64, 32, CellPixel), "O.BMP");
  ASSERT_EQ(PatEntryBitmap(8, PatMax - 8, other.c_str(), 0, 16, 16, -1, nullptr), 8);
  for (int n = 1; n < 8; ++n) EXPECT_EQ(DecodeRuns(PatSlots[n]), cells[static_cast<std::size_t>(n)]) << n;

  const std::string whole = Write(Sheet(16, 16, holed), "W.BMP");
  ASSERT_EQ(PatEntryBitmap(20, 1, whole.c_str(), 0, 0, 0, 0, nullptr), 1);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 20), 1);
  s.bits[s.topOffset] = 0;  // the top-left pixel
  ASSERT_EQ(PatUnlock(&s, 20), 1);
  Rows edited = cells[0];
  edited[0][0] = -1;
  EXPECT_EQ(DecodeRuns(PatSlots[20]), edited);
  PatFreeAll(0);
  EXPECT_EQ(PatSourceEnd, 1);
}

// Registering over the only slot of the highest source frees that source
// and lowers PatSourceEnd; a source taken before that free would sit above
// the end and be handed out again while its cells still use it.
TEST_F(BitmapEntryTest, RegisteringOverTheLastSourceKeepsEverySourceCounted) {
  const std::string one = Write(Sheet(2, 2, [](int, int) { return 1; }), "ONE.BMP");
  const std::string sheet = Write(Sheet(64, 32, CellPixel));
  ASSERT_EQ(PatEntryBitmap(0, 1, one.c_str(), 0, 0, 0, -1, nullptr), 1);
  ASSERT_EQ(PatEntryBitmap(0, 2, sheet.c_str(), 0, 16, 16, -1, nullptr), 2);
  ASSERT_EQ(PatEntryBitmap(2, 1, one.c_str(), 0, 0, 0, -1, nullptr), 1);
  ASSERT_EQ(PatEntryBitmap(3, 1, one.c_str(), 0, 0, 0, -1, nullptr), 1);
  for (int n = 0; n < 4; ++n) EXPECT_LT(PatSlots[n].source, PatSourceEnd) << "pattern " << n;
  EXPECT_EQ(PatSources[PatSlots[0].source].refCount, 2);
  EXPECT_NE(PatSlots[2].source, PatSlots[0].source);
  EXPECT_NE(PatSlots[3].source, PatSlots[0].source);

  // The sheet's image must outlive its first cell.
  PatFree(0);
  PatRebuildDAR(1);
  EXPECT_EQ(DecodeRuns(PatSlots[1]), Rows(16, std::vector<int>(16, 2)));
}

// A full store refuses with the bitmap's name; the result alone cannot
// tell, since 0 is also the first new number of an empty store.
TEST_F(BitmapEntryTest, AFullStoreIsReportedWithTheName) {
  ASSERT_EQ(PatAlloc(PatMax - 1, 1, 1, 0, -1), PatMax - 1);
  EXPECT_EQ(PatEntryImage("tiny2x2", -1), 0);
  EXPECT_EQ(PatEntryCells(KELVO_RESOURCE_ID(77), 2, 2, -1), 0);
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"PatEntryName('tiny2x2')", "PatEntryID(#77)"}));
  ASSERT_EQ(errors_.Boxes().size(), 2u);
  EXPECT_NE(errors_.Boxes()[0].text.find("登録パターンが多すぎます"), std::string::npos);
  EXPECT_EQ(PatCount, static_cast<std::uint32_t>(PatMax));
}

// Cells wider or higher than a slot can hold fit no slot, as cells wider
// than the bitmap fit none: nothing is registered and nothing reported.
TEST_F(BitmapEntryTest, CellsBeyondTheSlotSizesFitNoSlot) {
  const std::string wide = Write(Sheet(32768, 1, [](int, int) { return 1; }));
  for (const int cellWidth : {0, 32768}) {
    SCOPED_TRACE(cellWidth);
    EXPECT_EQ(PatEntryBitmap(0, PatMax, wide.c_str(), 0, cellWidth, 1, -1, nullptr), 0);
  }
  EXPECT_TRUE(errors_.Boxes().empty());
  EXPECT_EQ(PatCount, 0u);
}

// Waiting for a writer that never comes would hang the caller; a pipe is
// no file and is refused as one that cannot be opened.
TEST_F(BitmapEntryTest, APipeIsRefusedWithoutWaitingForAWriter) {
  const std::string pipe = (dir_.path() / "PIPE.BMP").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(PatLoadBmpFile(pipe.c_str()), nullptr);
  EXPECT_TRUE(errors_.Boxes().empty());
  EXPECT_EQ(PatEntryBitmap(0, PatMax, pipe.c_str(), 0, 0, 0, -1, nullptr), 0);
  EXPECT_EQ(PatEntryDARFile(-1, 0, pipe.c_str()), -1);
  EXPECT_EQ(PatEntryDARFile(0, PatMax, pipe.c_str()), 0);
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"PatEntryName('" + pipe + "')",
                                                           pipe + " -> " + std::to_string(EINVAL)}));
  EXPECT_EQ(PatCount, 0u);
}

// An 8-bit bitmap resource of 2 x 1 pixels {0, 3} whose table holds four
// entries (entry i: blue 10i+1, green 10i+2, red 10i+3); the rows follow
// the short table directly, and the data ends with them.
Bytes ShortTableBitmap() {
  constexpr std::size_t kColours = 4;
  Bytes bytes(40 + 4 * kColours + 4, 0);
  Put(bytes, 0, 40, 4);
  Put(bytes, 4, 2, 4);
  Put(bytes, 8, 1, 4);
  Put(bytes, 12, 1, 2);
  Put(bytes, 14, 8, 2);
  Put(bytes, 32, kColours, 4);
  for (std::size_t i = 0; i < kColours; ++i) {
    for (std::size_t c = 0; c < 3; ++c) bytes[40 + 4 * i + c] = static_cast<std::uint8_t>(10 * i + c + 1);
  }
  bytes[40 + 4 * kColours + 1] = 3;
  return bytes;
}

const char* ShortTableResource() {
  // Resource data lives as long as the program.
  static const Bytes bytes = ShortTableBitmap();
  static const bool registered = [] {
    platform::AddMainModuleResource(KELVO_RT_BITMAP, "SHORTTABLE", bytes.data(), bytes.size());
    return true;
  }();
  return registered ? "SHORTTABLE" : nullptr;
}

// Every reader of a pattern's colour table takes 256 entries: a resource's
// short table is made whole, the entries it lacks black.
TEST_F(BitmapEntryTest, AShortResourceColourTableIsMadeWhole) {
  ASSERT_EQ(PatEntryImage(ShortTableResource(), -1), 0);
  ASSERT_EQ(PatCount, 1u);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{0, 3}}));
  const PATSOURCE& source = PatSources[PatSlots[0].source];
  EXPECT_EQ(source.kind, PatSrcResBitmap);
  const void* wholeTable = source.data;
  ASSERT_EQ(PatSlots[0].info, wholeTable);

  KELVOSURFACE surface;
  ASSERT_EQ(PatAlloc2(&surface, 1, 1, 1, nullptr, 0, -1), 1) << "takes the latest pattern's table";
  const auto* table = reinterpret_cast<const std::uint8_t*>(PatSlots[1].info) + 40;
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t blue = i < 4 ? static_cast<std::uint8_t>(10 * i + 1) : 0;
    EXPECT_EQ(table[4 * i], blue) << "entry " << i;
    EXPECT_EQ(table[4 * i + 2], i < 4 ? blue + 2 : 0) << "entry " << i;
  }
  const KELVOPALETTE palette = PatCreatePalette(0);
  EXPECT_NE(palette, nullptr);
  platform::DeletePalette(palette);

  PatFree(0);
  EXPECT_EQ(platform::BlockSize(wholeTable), 0u) << "the copy went with the last cell";
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(BitmapEntryTest, NoMemoryForAWholeTableRefusesTheResource) {
  platform::FailNthAllocation(1);
  EXPECT_EQ(PatEntryImage(ShortTableResource(), -1), 0);
  platform::FailNthAllocation(0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryName('SHORTTABLE')"});
  EXPECT_EQ(PatCount, 0u);
}

TEST_F(BitmapEntryTest, ResourcesWholeAndCut) {
  // tiny_2x2.bmp: picture rows {3, 0} over {1, 2}.
  EXPECT_EQ(PatEntryImage("tiny2x2", -1), 0) << "no pattern before it: 0 either way";
  ASSERT_EQ(PatCount, 1u);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{3, 0}, {1, 2}}));
  EXPECT_EQ(PatSources[PatSlots[0].source].kind, PatSrcResBitmap);

  // sheet_8x4.bmp: 2 x 2 cells, cell c holding 10c+1..10c+4 from its top left.
  ASSERT_EQ(PatEntryCells("SHEET", 2, 2, -2), 1);
  EXPECT_EQ(PatCount, 9u);
  EXPECT_EQ(PatSlots[6].key, 54);
  EXPECT_EQ(DecodeRuns(PatSlots[6]), (Rows{{51, 52}, {53, -1}}));
  EXPECT_TRUE(errors_.Boxes().empty());

  EXPECT_EQ(PatEntryImage(KELVO_RESOURCE_ID(77), -1), 0);
  EXPECT_EQ(PatEntryImage("RGB1X1", -1), 0) << "24 bits per pixel";
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"PatEntryID(#77)", "PatEntryName('RGB1X1')"}));
  EXPECT_EQ(PatCount, 9u);
}

}  // namespace
}  // namespace kelvo::testing

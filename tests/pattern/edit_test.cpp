// Drawing on patterns: surfaces on their pixels, the other form brought up
// to date on unlock, and archive patterns that leave their archive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/resources.h"
#include "pattern/bmp_bytes.h"
#include "pattern/dar_image.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// A 3x2 arrow with a transparent corner (key 0), and a 2x1 plain pattern.
const Rows kArrow = {{5, 6, -1}, {-1, 7, 8}};
const Rows kPlain = {{1, 2}};

class EditTest : public StoreTest {
 protected:
  // Registers the named arrow, the plain pattern and a 16-bit pattern from one archive file.
  void RegisterArchive() {
    const Bytes image = DarImage(1)
                            .Add(HeaderWithName(3, 2, 12, 0, "Arrow", 8), RunRows(kArrow, 12))
                            .Add(Header(2, 1, 8, -1), RunRows(kPlain, 8))
                            .Add(HeaderWithName(1, 1, 8, -1, "w", 16), Bytes{0, 0, 1, 0, 9, 9, 0, 0})
                            .Build();
    const auto path = dir_.path() / "E.DAR";
    WriteFileBytes(path, image);
    ASSERT_EQ(PatEntryDARFile(0, PatMax, path.string().c_str()), 3);
  }
  static std::uint8_t& Pixel(const KELVOSURFACE& s, int x, int y) {
    return s.bits[s.topOffset + y * s.pitch + x * s.bytesPerPixel];
  }
  TempDir dir_;
};

TEST_F(EditTest, PlainPatternIsDrawnOnInPlace) {
  ASSERT_EQ(PatAlloc(0, 10, 4, 3, -1), 0);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 0), 1);
  EXPECT_EQ(s.bits, PatSlots[0].runs);
  EXPECT_EQ(s.topOffset, 52);
  EXPECT_EQ(s.pitch, -16);
  Pixel(s, 2, 0) = 9;
  Pixel(s, 9, 3) = 8;
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  const Rows rows = DecodeRuns(PatSlots[0]);
  EXPECT_EQ(rows[0][2], 9);
  EXPECT_EQ(rows[3][9], 8);
  EXPECT_EQ(rows[1], std::vector<int>(10, 3));
}

TEST_F(EditTest, ArchivePatternEditedLeavesItsArchiveAndOutlivesIt) {
  RegisterArchive();
  const void* image = PatSources[PatSlots[0].source].data;
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 0), 1);
  ASSERT_NE(PatSlots[0].dib, nullptr);
  // Unpacked on the key colour: the transparent corners hold 0.
  EXPECT_EQ(Pixel(s, 0, 0), 5);
  EXPECT_EQ(Pixel(s, 2, 0), 0);
  EXPECT_EQ(Pixel(s, 0, 1), 0);
  EXPECT_EQ(PatSources[PatSlots[0].source].kind, PatSrcFileDAR) << "locking alone keeps it in the archive";
  Pixel(s, 0, 1) = 4;
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(PatSlots[0].source, 0);
  EXPECT_EQ(PatSlots[0].name, nullptr) << "its name lay in the archive image";
  EXPECT_EQ(PatFindName(0, 2, "Arrow", 0), -1);

  PatFree(1);
  PatFree(2);
  EXPECT_EQ(platform::BlockSize(image), 0u) << "the archive went with its last slot";
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{5, 6, -1}, {4, 7, 8}}));
  const auto* info = static_cast<const std::uint8_t*>(PatSlots[0].info);
  EXPECT_EQ(info[0], 40) << "its own header now";
}

// The last slot of its archive: leaving it frees the image, and the runs
// are rebuilt from the pattern's own rows before anything reads them.
TEST_F(EditTest, LastPatternOfAnArchiveIsEditedAfterTheOthersAreFreed) {
  RegisterArchive();
  const void* image = PatSources[PatSlots[0].source].data;
  PatFree(1);
  PatFree(2);
  ASSERT_NE(platform::BlockSize(image), 0u);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 0), 1);
  Pixel(s, 2, 0) = 9;
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(platform::BlockSize(image), 0u);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{5, 6, 9}, {-1, 7, 8}}));
  EXPECT_EQ(PatSourceEnd, 1);
}

// Rows outside the drawn window are the pattern's too: locking and unlocking
// with nothing drawn changes nothing, hidden rows and window included.
TEST_F(EditTest, LockAndUnlockKeepTheRowsOutsideTheDrawnWindow) {
  const Rows stored = {{5, 6, -1}, {-1, 7, 8}, {9, -1, 4}};
  const Bytes image = DarImage(1).Add(HeaderWithHotSpot(3, 3, 16, 0, 1, 1, 2), RunRows(stored, 16)).Build();
  const auto path = dir_.path() / "W.DAR";
  WriteFileBytes(path, image);
  ASSERT_EQ(PatEntryDARFile(0, PatMax, path.string().c_str()), 1);
  PatSlots[0].topSkip = 1;
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 0), 1);
  EXPECT_EQ(Pixel(s, 0, 0), 5);
  EXPECT_EQ(Pixel(s, 2, 2), 4);
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), stored);
  EXPECT_EQ(PatSlots[0].topSkip, 1);
  EXPECT_EQ(PatSlots[0].visibleRows, 2);
  EXPECT_EQ(PatSlots[0].hotX, 1);
  EXPECT_EQ(PatSlots[0].hotY, 1);
}

TEST_F(EditTest, DibRowsAreDroppedBackToTheArchiveOrShrunk) {
  RegisterArchive();
  ASSERT_EQ(PatUnpack(0), 1);
  ASSERT_EQ(PatDropDib(0), 1);
  EXPECT_EQ(PatSlots[0].dib, nullptr);
  EXPECT_EQ(static_cast<const std::uint8_t*>(PatSlots[0].info), PatSources[PatSlots[0].source].data + 8);
  EXPECT_EQ(PatDropDib(0), 0);

  KELVOSURFACE s;
  ASSERT_EQ(PatAlloc2(&s, 5, 8, 8, nullptr, 1, 1), 5);
  ASSERT_EQ(PatUnlock(&s, 5), 1);
  ASSERT_EQ(PatDropDib(5), 1);
  EXPECT_EQ(platform::BlockSize(PatSlots[5].info), 1064u);
  EXPECT_EQ(DecodeRuns(PatSlots[5]), Rows(8, std::vector<int>(8, -1)));
}

TEST_F(EditTest, WhatCannotBeLockedOrUnlocked) {
  RegisterArchive();
  EXPECT_EQ(PatUnpack(2), 0) << "16-bit pixels are not drawn";
  EXPECT_EQ(PatSlots[2].dib, nullptr);
  KELVOSURFACE s;
  EXPECT_EQ(PatLock(&s, 7), 0);
  EXPECT_EQ(PatLock(&s, -1), 0);

  // A surface on other memory is not the pattern's.
  ASSERT_EQ(PatLock(&s, 0), 1);
  KELVOSURFACE other = s;
  std::vector<std::uint8_t> elsewhere(64);
  other.bits = elsewhere.data();
  const std::uint8_t* runs = PatSlots[0].runs;
  EXPECT_EQ(PatUnlock(&other, 0), 0);
  EXPECT_EQ(PatSlots[0].runs, runs);
  EXPECT_NE(PatSources[PatSlots[0].source].kind, PatSrcOwn);
}

// Resource archives are read-only data: drawing on their rows would fault.
TEST_F(EditTest, ResourceArchiveRowsAreNotLockedInPlace) {
  ASSERT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  KELVOSURFACE s;
  EXPECT_EQ(PatLock(&s, 1), 0) << "a plain pattern would be drawn on in the resource";
  // A keyed one gets rows of its own, and leaves the archive on unlock.
  ASSERT_EQ(PatLock(&s, 0), 1);
  Pixel(s, 1, 0) = 3;
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(PatSlots[0].source, 0);
  EXPECT_EQ(DecodeRuns(PatSlots[0])[0][1], 3);
}

// A cell's header describes the whole sheet, so only a whole bitmap's DIB
// rows are locked; what is drawn on them goes into the file image and then
// into its runs.
TEST_F(EditTest, WholeBitmapIsLockedButTheDibRowsOfACellAreNot) {
  Bmp bmp{.width = 4, .height = 2};
  bmp.Build();
  const auto path = dir_.path() / "S.BMP";
  WriteFileBytes(path, bmp.bytes);
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.string().c_str(), 0, 2, 2, 0, nullptr), 2);
  KELVOSURFACE s;
  EXPECT_EQ(PatLock(&s, 0), 0) << "a keyed cell";
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.string().c_str(), 0, 0, 0, 0, nullptr), 1);
  ASSERT_EQ(PatLock(&s, 0), 1);
  EXPECT_EQ(s.bits, PatSlots[0].dib);
  Pixel(s, 3, 0) = 0;  // stored row 1, column 3: 19 before
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{16, 17, 18, -1}, {-1, 1, 2, 3}}));
  EXPECT_EQ(PatSources[PatSlots[0].source].kind, PatSrcFileBitmap);
}

// Plain rows are a bitmap pattern's own block: a cell of a file sheet is
// drawn on there and the sheet's image follows; a bitmap resource cannot,
// so its pattern lets go of the resource's rows.
TEST_F(EditTest, PlainRowsOfBitmapPatternsAreDrawnOn) {
  Bmp bmp{.width = 4, .height = 2};
  bmp.Build();
  const auto path = dir_.path() / "S.BMP";
  WriteFileBytes(path, bmp.bytes);
  ASSERT_EQ(PatEntryBitmap(0, PatMax, path.string().c_str(), 0, 2, 2, -1, nullptr), 2);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 1), 1);
  EXPECT_EQ(s.bits, PatSlots[1].runs);
  Pixel(s, 1, 0) = 40;  // the top right of the sheet: 19 before
  ASSERT_EQ(PatUnlock(&s, 1), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[1]), (Rows{{18, 40}, {2, 3}}));
  const std::uint8_t* sheetRows = static_cast<const std::uint8_t*>(PatSlots[0].info) + 1064;
  EXPECT_EQ(std::vector<int>(sheetRows, sheetRows + 8), (std::vector<int>{0, 1, 2, 3, 16, 17, 18, 40}));
  PatRebuildDAR(1);
  EXPECT_EQ(DecodeRuns(PatSlots[1]), (Rows{{18, 40}, {2, 3}})) << "the two forms agree";

  // tiny_2x2.bmp as a resource: picture rows {3, 0} over {1, 2}.
  ASSERT_EQ(PatEntryBitmap(2, 1, "tiny2x2", 1, 0, 0, -1, nullptr), 1);
  const std::uint8_t* resourceRows = PatSlots[2].dib;
  ASSERT_EQ(PatLock(&s, 2), 1);
  Pixel(s, 0, 0) = 9;
  ASSERT_EQ(PatUnlock(&s, 2), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[2]), (Rows{{9, 0}, {1, 2}}));
  EXPECT_EQ(PatSlots[2].dib, nullptr);
  EXPECT_EQ(resourceRows[4], 3) << "the resource is never written";
  EXPECT_EQ(PatUnpack(2), 0) << "no storage of its own beside the resource's header";
  PatRebuildDAR(2);
  EXPECT_EQ(DecodeRuns(PatSlots[2]), (Rows{{9, 0}, {1, 2}}));
}

// A resource archive's image stays with the program, and so does the name
// that lies in it, when a pattern leaves the archive.
TEST_F(EditTest, ResourceArchivePatternKeepsItsNameWhenEdited) {
  // Resource data lives as long as the program.
  static const Bytes image =
      DarImage(1).Add(HeaderWithName(3, 2, 12, 0, "Arrow", 8), RunRows(kArrow, 12)).Build();
  static const bool registered = [] {
    platform::AddMainModuleResource("DAR", "NAMEDARROW", image.data(), image.size());
    return true;
  }();
  ASSERT_TRUE(registered);
  ASSERT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "NAMEDARROW", "DAR", nullptr), 1);
  KELVOSURFACE s;
  ASSERT_EQ(PatLock(&s, 0), 1);
  ASSERT_EQ(PatUnlock(&s, 0), 1);
  EXPECT_EQ(PatSlots[0].source, 0);
  EXPECT_EQ(PatFindName(0, 0, "arrow", 0), 0);
}

TEST_F(EditTest, UnpackOutOfMemoryLeavesThePatternAsItWas) {
  RegisterArchive();
  platform::FailNthAllocation(1);
  KELVOSURFACE s;
  EXPECT_EQ(PatLock(&s, 0), 0);
  platform::FailNthAllocation(0);
  EXPECT_EQ(PatSlots[0].dib, nullptr);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), kArrow);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(EditTest, RebuildOutOfMemoryKeepsTheDibRowsAndReportsBoth) {
  KELVOSURFACE s;
  ASSERT_EQ(PatAlloc2(&s, 0, 4, 2, nullptr, 0, 0), 0);
  platform::FailNthAllocation(1);
  EXPECT_EQ(PatUnlock(&s, 0), 1);
  platform::FailNthAllocation(0);
  EXPECT_EQ(PatSlots[0].runs, nullptr);
  EXPECT_NE(PatSlots[0].dib, nullptr);
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"PatBuildDAR 4x2", "PatRebuildDAR"}));
}

TEST_F(EditTest, RequestsDrawnIntoPatternsAndDibs) {
  RegisterArchive();
  ASSERT_EQ(PatAlloc(4, 4, 2, 0, 0), 4);
  PATDRAW request{};
  request.pattern = 0;
  request.x = 1;
  ASSERT_EQ(PatDrawToPat(4, &request), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[4]), (Rows{{-1, 5, 6, -1}, {-1, -1, 7, 8}}));

  // A top-down DIB, and the depths and compressions refused.
  KELVODIBHEADER header{40, 4, -2, 1, 8, KELVO_BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> bits(8, 1);
  EXPECT_NE(PatDrawToDib(&header, bits.data(), &request), 0);
  EXPECT_EQ(bits, (std::vector<std::uint8_t>{1, 5, 6, 1, 1, 1, 7, 8}));
  header.bitCount = 4;
  EXPECT_EQ(PatDrawToDib(&header, bits.data(), &request), 0);
  header.bitCount = 8;
  header.compression = KELVO_BI_RLE8;
  EXPECT_EQ(PatDrawToDib(&header, bits.data(), &request), 0);
}

}  // namespace
}  // namespace kelvo::testing

/*
 * Checks drawing that writes pixels directly (clears, clipped fills, backups and raw row helpers)
 * and the BMP snapshots read back from disk. Both fixtures give pixels values computed from their
 * position, so an expected number identifies the source pixel. FillTest forces global memory,
 * where a width of 10 is stored in rows of 12 bytes and the two spare bytes reveal writes past the
 * row.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "kelvo/kelvo.h"
#include "support/temp_dir.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

class FillTest : public ContextTest {
 protected:
  void SetUp() override {
    platform::SetModuleHidden("GDI32", true);  // global memory: stride may exceed width
    KelvoInit(&a_);
    FillColours(a_);
    KelvoSize(&a_, 10, 6, KELVO_NO_PATTERN, nullptr);
    // Pixel (x, y) holds 10 * y + x, so 47 is column 7 of row 4.
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 10; ++x) At(x, y) = static_cast<std::uint8_t>(10 * y + x);
    }
  }
  std::uint8_t& At(int x, int y) { return a_.bits[a_.topOffset + y * a_.pitch + x]; }
};

TEST_F(FillTest, ClearSetsEveryPixelButNotTheRowPadding) {
  ASSERT_EQ(a_.stride, 12);
  a_.bits[10] = 0x77;  // padding after the first stored row
  KelvoClear(&a_, 255);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 10; ++x) ASSERT_EQ(At(x, y), 255);
  }
  EXPECT_EQ(a_.bits[10], 0x77);
}

TEST_F(FillTest, FillRectFillsOnlyInsideTheClip) {
  const KELVORECT outside{20, 0, 30, 6};
  EXPECT_EQ(KelvoFillRect(&a_, &outside, 1), 0);
  EXPECT_EQ(At(9, 0), 9);
  // Cut to columns 8 and 9 of rows 4 and 5; the neighbours to the left and above keep 47 and 38.
  const KELVORECT partly{8, 4, 14, 9};
  EXPECT_EQ(KelvoFillRect(&a_, &partly, 3), 1);
  EXPECT_EQ(At(8, 4), 3);
  EXPECT_EQ(At(9, 5), 3);
  EXPECT_EQ(At(7, 4), 47);
  EXPECT_EQ(At(8, 3), 38);
}

TEST_F(FillTest, BackupsKeepRowsOfWholeWordsAndRestoreWhatStillFits) {
  KelvoBackup backup{};
  const KELVORECT three{2, 1, 5, 3};
  ASSERT_EQ(KelvoBackupSave(&a_, &three, &backup), 1);
  // Three pixels per row are rounded up to four bytes.
  EXPECT_EQ(backup.rowBytes, 4);
  KelvoClear(&a_, 0);
  // Mode 2 restores the pixels and keeps the buffer for another restore; mode 3, used below, also
  // frees it.
  ASSERT_EQ(KelvoBackupRestore(&a_, &backup, 2), 1);
  EXPECT_EQ(At(2, 1), 12);
  EXPECT_EQ(At(4, 2), 24);
  // Just right of the saved rectangle, so it keeps the cleared value.
  EXPECT_EQ(At(5, 2), 0);
  ASSERT_NE(backup.buffer, nullptr);

  KelvoSize(&a_, 4, 2, KELVO_NO_PATTERN, nullptr);  // the surface shrank
  std::memset(a_.bits, 0, static_cast<std::size_t>(a_.stride) * 2);
  // On the 4 x 2 surface only (2, 1) and (3, 1) of the saved area still exist.
  EXPECT_EQ(KelvoBackupRestore(&a_, &backup, 3), 1);
  EXPECT_EQ(At(2, 1), 12);
  EXPECT_EQ(At(3, 1), 13);
  EXPECT_EQ(backup.buffer, nullptr);
  // With the buffer gone there is nothing to restore.
  EXPECT_EQ(KelvoBackupRestore(&a_, &backup, 3), 0);
}

TEST_F(FillTest, PixelRowHelpersWriteTheirWidthOnly) {
  std::vector<std::uint8_t> rows(2 * 16, 0xEE);
  // Two rows of two 3-byte pixels, low byte first: EF CD AB. Bytes 0 to 5 of each row are written,
  // and byte 6 keeps the filler 0xEE.
  FillPixels(rows.data(), 16, 2, 2, 0x00ABCDEFu, 3);
  EXPECT_EQ(rows[0], 0xEF);
  EXPECT_EQ(rows[2], 0xAB);
  EXPECT_EQ(rows[5], 0xAB);
  EXPECT_EQ(rows[6], 0xEE);
  EXPECT_EQ(rows[16 + 3], 0xEF);
  // A width of zero writes nothing, so byte 0 is not changed to 1.
  FillBytes(rows.data(), 16, 0, 2, 1);
  EXPECT_EQ(rows[0], 0xEF);
}

class SaveBmpTest : public ContextTest {
 protected:
  std::vector<std::uint8_t> Saved(const KELVORECT* rect) {
    const auto path = dir_.path() / "SNAP.BMP";
    EXPECT_EQ(KelvoSaveBMP(&a_, rect, path.c_str()), 1);
    return ReadFileBytes(path);
  }
  static std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    std::uint32_t v;
    // Copied bytewise because BMP fields such as the one at offset 2 are not aligned to four
    // bytes.
    std::memcpy(&v, b.data() + at, 4);
    return v;
  }
  TempDir dir_;
};

TEST_F(SaveBmpTest, ZoomScalesTheSnapshot) {
  KelvoInit(&a_);
  FillColours(a_);
  KelvoSize(&a_, 100, 50, KELVO_NO_PATTERN, nullptr);
  for (int y = 0; y < 50; ++y) {
    for (int x = 0; x < 100; ++x) a_.bits[a_.topOffset + y * a_.pitch + x] = static_cast<std::uint8_t>(x + y);
  }
  std::vector<std::uint8_t> file = Saved(nullptr);
  // Headers of 14 and 40 bytes plus a 1024-byte colour table put the pixels at 1078; 100 * 50 more
  // bytes give 6078.
  ASSERT_EQ(file.size(), 6078u);
  EXPECT_EQ(U32(file, 2), 6078u);
  EXPECT_EQ(U32(file, 10), 1078u);
  EXPECT_EQ(file[1078], 49);  // bottom line first: (0, 49)
  EXPECT_EQ(file[54 + 4 * 7 + 1], a_.colors[7].green);

  a_.zoom = 2;
  file = Saved(nullptr);
  EXPECT_EQ(U32(file, 18), 200u);
  EXPECT_EQ(U32(file, 22), 100u);
  EXPECT_EQ(file[1078 + 200 + 3], 50);  // second output row, pixel (1, 49)

  a_.zoom = 0;
  file = Saved(nullptr);
  EXPECT_EQ(U32(file, 18), 50u);
  // Zoom 0 halves both sides; 50 pixels are padded to a row of 52 bytes.
  EXPECT_EQ(file[1078 + 52 + 1], 49);  // second output row: line 47, pixel 2

  // 5 x 3 pixels halve to 2 x 1, fractions dropped, and the single row is padded to 4 bytes.
  const KELVORECT five{1, 1, 6, 4};
  file = Saved(&five);
  EXPECT_EQ(U32(file, 18), 2u);
  EXPECT_EQ(U32(file, 22), 1u);
  EXPECT_EQ(file.size(), 1078u + 4);

  const KELVORECT past{90, 40, 200, 200};  // cut to the surface
  a_.zoom = 1;
  file = Saved(&past);
  EXPECT_EQ(U32(file, 18), 10u);
  EXPECT_EQ(U32(file, 22), 10u);
  // The directory does not exist, so the file cannot be created and the call returns 0.
  EXPECT_EQ(KelvoSaveBMP(&a_, nullptr, (dir_.path() / "missing" / "X.BMP").c_str()), 0);
}

}  // namespace
}  // namespace kelvo::testing

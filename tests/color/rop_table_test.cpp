/*
 * Exercises creating, filling and freeing ROP tables, where the byte at RopIndex(s, d) is the
 * result for source s over destination d. Tests of the builders mostly start from the identity
 * table, in which that byte is s, apply one builder and look at which bytes moved. The remaining
 * tests pass null pointers or make an allocation fail, and read the outcome from an error recorder
 * set up before the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "kelvo/color/rop_index.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "support/error_recorder.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

using Table = std::vector<std::uint8_t>;

Table Identity() {
  Table table(kRopSize);
  RopInit(table.data());
  return table;
}

// Offsets whose bytes differ between two tables.
std::vector<std::size_t> Changed(const Table& before, const Table& after) {
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (before[i] != after[i]) offsets.push_back(i);
  }
  return offsets;
}

TEST(RopTableTest, CreateRopGivesTheIdentityAndDeleteRopFreesIt) {
  testing::ErrorRecorder errors;
  std::uint8_t* table = CreateRop();
  ASSERT_NE(table, nullptr);
  for (unsigned s = 0; s < 256; ++s) {
    for (unsigned d = 0; d < 256; ++d) ASSERT_EQ(table[RopIndex(s, d)], s);
  }
  DeleteRop(table);
  EXPECT_TRUE(errors.Boxes().empty());
}

TEST(RopTableTest, CreateRopReportsOutOfMemory) {
  testing::ErrorRecorder errors;
  platform::FailNthAllocation(1);
  EXPECT_EQ(CreateRop(), nullptr);
  EXPECT_EQ(errors.Subjects(), std::vector<std::string>{"CreateRop"});
  EXPECT_NE(errors.Boxes()[0].text.find("メモリ不足です"), std::string::npos);
}

TEST(RopTableTest, RowAndColumnBuildersTouchOnlyTheirBytes) {
  Table tbl(256);
  for (int i = 0; i < 256; ++i) tbl[i] = static_cast<std::uint8_t>(255 - i);

  Table t = Identity();
  RopFromTbl(t.data(), tbl.data(), 5, 10);
  // A row is 256 bytes long, so off / 256 is the source index: offset 1290 is row 5, column 10.
  for (std::size_t off : Changed(Identity(), t)) ASSERT_TRUE(off / 256 >= 5 && off / 256 <= 10);
  // Row 7 is filled with tbl[7], which is 255 - 7 = 248.
  for (unsigned d = 0; d < 256; ++d) ASSERT_EQ(t[RopIndex(7, d)], 248);

  t = Identity();
  TransparentRop(t.data(), 9);
  for (unsigned d = 0; d < 256; ++d) ASSERT_EQ(t[RopIndex(9, d)], d);
  // One byte short of a full row, because column 9 of row 9 already held 9 in the identity.
  EXPECT_EQ(Changed(Identity(), t).size(), 255u);

  // Starts from a fill of 7 since row 200 of the identity already holds 200 and would show no
  // change.
  t = Table(kRopSize, 7);
  VisibleRop(t.data(), 200);
  for (unsigned d = 0; d < 256; ++d) ASSERT_EQ(t[RopIndex(200, d)], 200);
  EXPECT_EQ(Changed(Table(kRopSize, 7), t).size(), 256u);

  t = Identity();
  ForwardBackgroundRop(t.data(), 0);
  for (unsigned s = 0; s < 256; ++s) ASSERT_EQ(t[RopIndex(s, 0)], 0);
  // Column 0 sits at the multiples of 256.
  for (std::size_t off : Changed(Identity(), t)) ASSERT_EQ(off % 256, 0u);

  t = Identity();
  ChangeColorRop(t.data(), 0, 255, 42);
  EXPECT_EQ(t, Table(kRopSize, 42));
}

TEST(RopTableTest, FirstAfterLastChangesNothing) {
  Table tbl(256, 1);
  Table t = Identity();
  // A range whose first lies above its last, here 10 to 9, counts as empty and is not swapped
  // round.
  RopFromTbl(t.data(), tbl.data(), 10, 9);
  ChangeColorRop(t.data(), 200, 100, 3);
  const testing::Palette palette = testing::RandomPalette(1);
  TranslucentRop(palette.data(), t.data(), 255, 0, 50);
  GrayScaleRop(palette.data(), t.data(), 1, 0, 0, 255);
  EXPECT_EQ(t, Identity());
}

TEST(RopTableTest, EveryOperationRefusesANullTable) {
  const testing::Palette palette = testing::CubePalette();
  const std::uint8_t tbl[256] = {};
  struct Case {
    const char* subject;
    std::function<void()> call;
  };
  // Each subject is the name that the error text must begin with. The null table has to be noticed
  // before the file or resource is looked for, as the folder that does not exist and the name ANY
  // may not add a second message.
  const Case cases[] = {
      {"DeleteRop", [] { DeleteRop(nullptr); }},
      {"RopInit", [] { RopInit(nullptr); }},
      {"RopFromTbl", [&] { RopFromTbl(nullptr, tbl, 0, 255); }},
      {"TransparentRop", [] { TransparentRop(nullptr, 1); }},
      {"VisibleRop", [] { VisibleRop(nullptr, 1); }},
      {"ForwardBackgroundRop", [] { ForwardBackgroundRop(nullptr, 1); }},
      {"ChangeColorRop", [] { ChangeColorRop(nullptr, 0, 255, 1); }},
      {"TranslucentRop", [&] { TranslucentRop(palette.data(), nullptr, 0, 255, 50); }},
      {"GrayScaleRop", [&] { GrayScaleRop(palette.data(), nullptr, 0, 255, 0, 255); }},
      {"WriteRopToFile", [] { WriteRopToFile(nullptr, "/nonexistent/never.rop"); }},
      {"ReadRopFromResource",
       [] { ReadRopFromResource(nullptr, KelvoMainModule(), "ROP", "ANY"); }},
  };
  for (const Case& c : cases) {
    // A fresh recorder for each case, so that the single box belongs to this call alone.
    testing::ErrorRecorder errors;
    c.call();
    ASSERT_EQ(errors.Boxes().size(), 1u) << c.subject;
    EXPECT_EQ(errors.Boxes()[0].text,
              std::string(c.subject) +
                  ": ROPがCreateRopされていません\n(上記をアプリケーションの作者に正確にお伝えください)");
  }
}

TEST(RopTableTest, RopFromTblRefusesANullTbl) {
  testing::ErrorRecorder errors;
  Table t = Identity();
  RopFromTbl(t.data(), nullptr, 0, 255);
  EXPECT_EQ(errors.Subjects(), std::vector<std::string>{"RopFromTbl"});
  EXPECT_NE(errors.Boxes()[0].text.find("ハンドルが無効です"), std::string::npos);
  // The null tbl must be noticed before any row is written.
  EXPECT_EQ(t, Identity());
}

}  // namespace
}  // namespace kelvo::color

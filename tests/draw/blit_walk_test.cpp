// Hand-worked rows: which columns each mapping writes, and with which pixel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw/row_draw.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

constexpr std::uint8_t kBackground = 0xEE;
// Held as an int outside 0 to 255, so it cannot be confused with a pixel value; Row turns it into
// kBackground.
constexpr int E = -1;  // a column left as it was

// The length of expected is also the row's width, because CheckRows sizes the destination from it.
// It must therefore include the clipped columns, written as E.
struct RowCase {
  std::string name;
  PATBLITTER blit;
  std::vector<RunSpec> runs;
  RowSetup setup;
  std::vector<int> expected;  // the whole unclipped row
};

std::vector<std::uint8_t> Row(const std::vector<int>& columns) {
  std::vector<std::uint8_t> row;
  for (const int c : columns) row.push_back(static_cast<std::uint8_t>(c == E ? kBackground : c));
  return row;
}

void CheckRows(const std::vector<RowCase>& cases) {
  for (const RowCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The row starts as background throughout, so a write into a skip or a clipped column shows up
    // as a mismatch just as a missing pixel does.
    const std::vector<std::uint8_t> before(c.expected.size(), kBackground);
    EXPECT_EQ(DrawRow(c.blit, c.runs, c.setup, before), Row(c.expected));
  }
}

// Both amounts count destination columns from the row's left and right edges, even for mirrored
// blitters. That is why clipRight removes the first source pixels of a mirrored row.
RowSetup Clip(std::int32_t left, std::int32_t right, std::int32_t scaleX = 256) {
  RowSetup setup;
  setup.clipLeft = left;
  setup.clipRight = right;
  setup.scaleX = scaleX;
  return setup;
}

TEST(BlitDirectWalk, RowsEndAndClipWhereTheRunsSay) {
  const std::vector<RunSpec> twelveBytes = {{2, {5, 6, 7}}, {1, {}}};
  EXPECT_EQ(EncodeRow(twelveBytes).size(), 12u);
  // In the case of a skip reaching the width, six columns less one clipped leave five visible. The
  // skip of 3 covers columns 2 to 4 and uses them up, so the pixel 2, due on column 5, must not
  // appear.
  CheckRows({
      {"12-byte row", BlitCopy, twelveBytes, {}, {E, E, 5, 6, 7, E}},
      {"12-byte row mirrored", BlitCopyMirror, twelveBytes, {}, {E, 7, 6, 5, E, E}},
      {"a skip reaching the width ends the row", BlitCopy, {{1, {1}}, {3, {2}}}, Clip(0, 1),
       {E, 1, E, E, E, E}},
      {"a copy reaching the width ends the row", BlitCopy, {{0, {1, 2, 3, 4}}}, Clip(0, 2),
       {1, 2, E, E}},
      {"clipLeft inside a skip", BlitCopy, {{3, {1, 2, 3}}}, Clip(2, 0), {E, E, E, 1, 2, 3}},
      {"clipLeft inside a copy", BlitCopy, {{1, {1, 2, 3}}, {2, {}}}, Clip(2, 0),
       {E, E, 2, 3, E, E}},
      {"clipLeft past whole runs", BlitCopy, {{0, {1}}, {1, {2, 3}}, {1, {4}}}, Clip(3, 0),
       {E, E, E, 3, E, 4}},
      {"clipLeft at the end of a run", BlitCopy, {{0, {1, 2}}, {0, {3, 4}}}, Clip(2, 0),
       {E, E, 3, 4}},
      {"mirrored: clipRight drops the first source pixels", BlitCopyMirror, {{0, {1, 2, 3, 4}}},
       Clip(0, 1), {4, 3, 2, E}},
      {"mirrored: clipLeft drops the last ones", BlitCopyMirror, {{0, {1, 2, 3, 4}}}, Clip(1, 0),
       {E, 3, 2, 1}},
      {"mirrored: clipRight inside a skip", BlitCopyMirror, {{2, {1, 2}}, {1, {3}}}, Clip(1, 1),
       {E, E, 2, 1, E, E}},
  });
}

TEST(BlitScaledWalk, EnlargedPixelsFillTheirBlocks) {
  const std::vector<RunSpec> three = {{0, {1, 2, 3}}};
  // Source column i starts at i * scaleX / 256, rounded down. At 1200 the starts are 0, 4 and 9
  // and the end is 14, hence blocks of 4, 5 and 5. Clipping to columns 6 to 10 leaves three
  // columns of the second block and two of the third, so the uneven widths must survive a start
  // inside a block.
  CheckRows({
      {"512 doubles", BlitCopyScale, three, Clip(0, 0, 512), {1, 1, 2, 2, 3, 3}},
      {"512 mirrored", BlitCopyScaleMirror, three, Clip(0, 0, 512), {3, 3, 2, 2, 1, 1}},
      {"512 cut at the start keeps the block's rest", BlitCopyScale, three, Clip(1, 0, 512),
       {E, 1, 2, 2, 3, 3}},
      {"512 cut at both ends", BlitCopyScaleMirror, three, Clip(1, 2, 512), {E, 3, 2, 2, E, E}},
      {"1200 gives blocks of 4, 5 and 5", BlitCopyScale, three, Clip(0, 0, 1200),
       {1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3}},
      {"1200 cut inside the second block", BlitCopyScale, three, Clip(6, 3, 1200),
       {E, E, E, E, E, E, 2, 2, 2, 3, 3, E, E, E}},
      {"skips move the blocks", BlitCopyScale, {{1, {1}}, {1, {2}}}, Clip(0, 0, 384),
       {E, 1, 1, E, 2, 2}},
  });
}

TEST(BlitScaledWalk, DotsMarkTheStartOfEachBlock) {
  const std::vector<RunSpec> three = {{0, {1, 2, 3}}};
  // A dot belongs to the block's first column in drawing direction, so a mirrored block carries it
  // on its right. If clipping removes that column, the rest of the block stays empty; the dot does
  // not move to the first visible column.
  CheckRows({
      {"512", BlitCopyScaleDot, three, Clip(0, 0, 512), {1, E, 2, E, 3, E}},
      {"512 mirrored", BlitCopyScaleDotMirror, three, Clip(0, 0, 512), {E, 3, E, 2, E, 1}},
      {"a dot whose block start is clipped is not shown", BlitCopyScaleDot, three,
       Clip(1, 0, 512), {E, E, 2, E, 3, E}},
      {"mirrored, the same at the right edge", BlitCopyScaleDotMirror, three, Clip(0, 1, 512),
       {E, 3, E, 2, E, E}},
      {"1200", BlitCopyScaleDot, three, Clip(0, 0, 1200),
       {1, E, E, E, 2, E, E, E, E, 3, E, E, E, E}},
      {"shrinking dots draw like shrinking", BlitCopyScaleDot, {{0, {1, 2, 3, 4, 5, 6}}},
       Clip(0, 0, 128), {1, 3, 5}},
  });
}

TEST(BlitScaledWalk, ShrunkColumnsTakeTheFirstPixelThatReachesThem) {
  const std::vector<RunSpec> six = {{0, {1, 2, 3, 4, 5, 6}}};
  // At 180 the positions 0, 180, 360, 540, 720 fall on columns 0, 0, 1, 2, 2.
  const std::vector<RunSpec> splitAfterOne = {{0, {1}}, {0, {2, 3, 4, 5}}};
  // Here the 5 starts its own run at position 720, on column 2, where the 4 from position 540
  // already is. That is the last of 5 * 180 / 256 = 3 columns, and the 4 stays.
  const std::vector<RunSpec> splitAfterFour = {{0, {1, 2, 3, 4}}, {0, {5}}};
  // At 128 the six pixels fall on columns 0, 0, 1, 1, 2, 2, so 1, 3 and 5 are shown. Clipping must
  // not restart this count: with column 0 cut off, column 1 still shows 3.
  CheckRows({
      {"128 shows source 0, 2, 4", BlitCopyScale, six, Clip(0, 0, 128), {1, 3, 5}},
      {"128 mirrored", BlitCopyScaleMirror, six, Clip(0, 0, 128), {5, 3, 1}},
      {"128 clipped at the start shows the pixel that reached the column", BlitCopyScale, six,
       Clip(1, 0, 128), {E, 3, 5}},
      {"a later run starts on the column an earlier one wrote", BlitCopyScale, splitAfterOne,
       Clip(0, 0, 180), {2, 3, 4}},
      {"so it does when that column is the last visible one", BlitCopyScale, splitAfterOne,
       Clip(0, 2, 180), {2, E, E}},
      {"mirrored, the same at the left edge", BlitCopyScaleMirror, splitAfterOne, Clip(2, 0, 180),
       {E, E, 2}},
      {"the row ends once its last column is written", BlitCopyScale, splitAfterFour,
       Clip(0, 0, 180), {1, 3, 4}},
      {"clipped at the start it ends there too", BlitCopyScale, splitAfterFour, Clip(1, 0, 180),
       {E, 3, 4}},
      {"256 draws 1:1", BlitCopyScale, {{1, {1, 2}}, {1, {3}}}, Clip(1, 0, 256), {E, 1, 2, E, 3}},
  });
}

}  // namespace
}  // namespace kelvo::testing

/*
 * Draws one run-encoded row twice into identical fenced buffers, first through the reference and
 * then through the blitter under test, and compares the buffers whole. Both draws use one span in
 * which only dst is reassigned, so they share source, clips and table. The row handed back is cut
 * from the blitter's buffer, so a caller can also check it against bytes worked out by hand.
 */
#include "draw/row_draw.h"

#include <gtest/gtest.h>

#include "draw/blitter_list.h"
#include "draw/reference_blit.h"

namespace kelvo::testing {
namespace {

constexpr std::size_t kFence = 8;
constexpr std::uint8_t kFenceByte = 0xA5;

std::int32_t SourceWidth(const std::vector<RunSpec>& runs) {
  std::int32_t width = 0;
  for (const RunSpec& run : runs) width += static_cast<std::int32_t>(run.skip + run.pixels.size());
  return width;
}

}  // namespace

std::vector<std::uint8_t> DrawRow(PATBLITTER blit, const std::vector<RunSpec>& runs,
                                  const RowSetup& setup, const std::vector<std::uint8_t>& before) {
  const NamedBlitter& named = FindBlitter(blit);
  const std::vector<std::uint8_t> source = EncodeRow(runs, 0xC3);
  const std::int32_t sourceWidth = SourceWidth(runs);
  const std::int32_t fullWidth = MappedWidth(sourceWidth, named.kind.mapping, setup.scaleX);
  // The buffers take their size from `before` but the span takes its width from the mapped runs,
  // so the two must agree before anything is drawn.
  if (before.size() != static_cast<std::size_t>(fullWidth)) {
    ADD_FAILURE() << named.name << " draws " << fullWidth << " columns, not " << before.size();
    return before;
  }

  // The comparison covers the fences too, so a store up to eight bytes beside the row shows.
  std::vector<std::uint8_t> fenced(before.size() + 2 * kFence, kFenceByte);
  for (std::size_t i = 0; i < before.size(); ++i) fenced[kFence + i] = before[i];
  std::vector<std::uint8_t> expected = fenced;

  PATSPAN span{};
  span.x = setup.x;
  span.scaleX = setup.scaleX;
  span.table = setup.table;
  // Width counts the columns left after clipping and dst points at the first of them: 20 columns
  // clipped by 3 and 2 give width 15, starting 3 bytes into the row.
  span.width = fullWidth - setup.clipLeft - setup.clipRight;
  span.rows = 1;
  span.src = source.data();
  span.clipLeft = setup.clipLeft;
  span.clipRight = setup.clipRight;
  span.stipple = setup.stipple;
  span.dst = expected.data() + kFence + setup.clipLeft;
  ReferenceBlit(named.kind, span, sourceWidth);
  span.dst = fenced.data() + kFence + setup.clipLeft;
  blit(&span);

  EXPECT_EQ(fenced, expected) << named.name << ": the blitter and the reference differ";
  std::vector<std::uint8_t> row(before.size());
  for (std::size_t i = 0; i < row.size(); ++i) row[i] = fenced[kFence + i];
  return row;
}

}  // namespace kelvo::testing

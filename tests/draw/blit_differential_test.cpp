// Every blitter against the reference on random patterns, scales and clips.
//
// Case i draws from a generator seeded with i; a mismatch names the case, and
// KELVO_BLIT_CASE=i runs that case alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "draw/blitter_list.h"
#include "draw/reference_blit.h"
#include "draw/run_rows.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

// Cases 0 to 399 read the source rows in turn; the kBandCases after them read the first row again
// and again.
constexpr int kCases = 400;
constexpr int kBandCases = 100;
constexpr std::int32_t kFence = 6;  // sentinel bytes on each side of every destination row

using Random = std::mt19937;

// Both ends can be drawn. low must not exceed high, which callers ensure when they compute a
// limit.
std::int32_t Uniform(Random& rng, std::int32_t low, std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(rng);
}

std::uint8_t Byte(Random& rng) { return static_cast<std::uint8_t>(rng()); }

// Runs covering `width` pixels, with words that skip nothing, copy nothing or
// both mixed in, so that runs meet inside a column when shrinking.
std::vector<RunSpec> RandomRuns(Random& rng, std::int32_t width) {
  std::vector<RunSpec> runs;
  for (std::int32_t left = width; left > 0;) {
    const std::int32_t skip = Uniform(rng, 0, 2) == 0 ? 0 : std::min(left, Uniform(rng, 1, 8));
    // The limit leaves room for the skip, so the runs add up to exactly width pixels. With 5 left
    // and a skip of 5, copy is 0.
    const std::int32_t copy = Uniform(rng, 0, 5) == 0 ? 0 : Uniform(rng, 0, std::min(left - skip, 16));
    RunSpec run{static_cast<std::uint32_t>(skip), {}};
    for (std::int32_t i = 0; i < copy; ++i) run.pixels.push_back(Byte(rng));
    runs.push_back(run);
    // A run that neither skips nor copies changes nothing here, and the loop simply draws another.
    left -= skip + copy;
  }
  return runs;
}

// Source rows `step` bytes apart (either way), starting at any address, the
// row highest in memory ending exactly where the buffer does.
struct Source {
  std::int32_t width;
  std::int32_t rows;
  std::int32_t step;
  std::vector<std::uint8_t> bytes;
  // Points into bytes. Moving a Source keeps it valid, but a copy would still point into the
  // buffer of the original.
  const std::uint8_t* first;
};

Source RandomSource(Random& rng) {
  Source source{Uniform(rng, 1, 80), Uniform(rng, 1, 6), 0, {}, nullptr};
  std::vector<std::vector<std::uint8_t>> rows;
  std::size_t longest = 0;
  for (std::int32_t r = 0; r < source.rows; ++r) {
    rows.push_back(EncodeRow(RandomRuns(rng, source.width), Byte(rng)));
    longest = std::max(longest, rows.back().size());
  }
  // No shorter than the longest row, so rows cannot overlap in either direction.
  const auto pitch = static_cast<std::int32_t>(longest) + Uniform(rng, 0, 7);
  const bool upward = Uniform(rng, 0, 3) == 0;
  const std::int32_t offset = Uniform(rng, 0, 3);
  const std::size_t top = upward ? 0 : rows.size() - 1;
  // Ends the buffer with the last byte of the top row, so reading beyond that row leaves the
  // allocation. With offset 2, 3 rows, pitch 20 and a top row of 15 bytes the size is 2 + 40 + 15
  // = 57.
  source.bytes.resize(static_cast<std::size_t>(offset + (source.rows - 1) * pitch) + rows[top].size());
  // Noise in the gaps between rows keeps a read past a row's end from finding convenient zeros.
  std::generate(source.bytes.begin(), source.bytes.end(), [&] { return Byte(rng); });
  for (std::int32_t r = 0; r < source.rows; ++r) {
    // For upward sources the first row goes into the last slot: of 3 rows, row 0 takes slot 2 and
    // row 2 takes slot 0.
    const std::int32_t slot = upward ? source.rows - 1 - r : r;
    const auto& row = rows[static_cast<std::size_t>(r)];
    std::copy(row.begin(), row.end(), source.bytes.begin() + offset + slot * pitch);
  }
  source.step = upward ? -pitch : pitch;
  source.first = source.bytes.data() + offset + (upward ? (source.rows - 1) * pitch : 0);
  return source;
}

std::int32_t RandomScale(Random& rng) {
  // Three draws in eight return a fixed scale, which a uniform draw from 40 to 1500 would seldom
  // hit.
  switch (Uniform(rng, 0, 7)) {
    case 0:
      return 256;
    case 1:
      return 128;
    case 2:
      return 512;
    default:
      return Uniform(rng, 40, 1500);
  }
}

// The fields a blitter must leave as they were.
auto Kept(const PATSPAN& s) {
  // The tuple holds references, so the span must outlive it. rows, dst and stipple are left out
  // because drawing changes them, and src is left out as well.
  return std::tie(s.x, s.y, s.pattern, s.scaleX, s.scaleY, s.table, s.width, s.dstStep, s.srcStep,
                  s.clipLeft, s.clipRight, s.skipRows);
}

std::string Describe(const PATSPAN& span) {
  std::ostringstream out;
  // The stipple comes last because std::hex would also apply to the numbers after it.
  out << "x " << span.x << " scaleX " << span.scaleX << " width " << span.width << " rows "
      << span.rows << " dstStep " << span.dstStep << " srcStep " << span.srcStep << " clipLeft "
      << span.clipLeft << " clipRight " << span.clipRight << " stipple 0x" << std::hex
      << span.stipple;
  return out.str();
}

// Where two destinations first differ, as row and column of the fenced rows.
std::string FirstDifference(const std::vector<std::uint8_t>& actual,
                            const std::vector<std::uint8_t>& expected, std::int32_t pitch) {
  // Call this only when the two differ; otherwise the position is the end and the reads below go
  // past it.
  const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin()).first - actual.begin();
  std::ostringstream out;
  // Bytes count from the first column after the left fence, clipped columns included. With a pitch
  // of 32, offset 70 is row 2 byte 0, and offset 67 is byte -3, inside the fence. The unary plus
  // prints a byte as a number.
  out << "row " << at / pitch << " byte " << at % pitch - kFence << " of the visible columns: got "
      << +actual[static_cast<std::size_t>(at)] << ", want " << +expected[static_cast<std::size_t>(at)];
  return out.str();
}

struct Tables {
  // One byte for each pair of source and destination values, 256 * 256; tbl maps a single value.
  std::vector<std::uint8_t> rop = std::vector<std::uint8_t>(65536);
  std::vector<std::uint8_t> tbl = std::vector<std::uint8_t>(256);
};

Tables RandomTables() {
  // The seed does not depend on the case, so a case run alone gets the same tables.
  Random rng(0x7AB1E);
  Tables tables;
  std::generate(tables.rop.begin(), tables.rop.end(), [&] { return Byte(rng); });
  std::generate(tables.tbl.begin(), tables.tbl.end(), [&] { return Byte(rng); });
  return tables;
}

// Draws one source, scale and stipple, then gives each blitter its own clips and destination. The
// reference and the blitter start from equal copies of that destination, and afterwards the
// pixels, the fences and the span's fields are compared.
void RunCase(int number, const Tables& tables) {
  Random rng(static_cast<std::uint32_t>(number));
  const Source source = RandomSource(rng);
  const std::int32_t scaleX = RandomScale(rng);
  const std::int32_t x = Uniform(rng, -20, 100);
  std::uint32_t stipple = static_cast<std::uint32_t>(rng());
  // In a third of the cases one whole byte is cleared; for byte 1 the mask is 0xFFFF00FF.
  if (Uniform(rng, 0, 2) == 0) stipple &= ~(0xFFu << (8 * Uniform(rng, 0, 3)));
  // The cases after the first kCases draw every row from the first source
  // row, as the rows of a scaled band do.
  const bool band = number >= kCases;

  for (const NamedBlitter& blitter : kBlitters) {
    const std::int32_t full = MappedWidth(source.width, blitter.kind.mapping, scaleX);
    // A source that maps to no columns has nothing to draw, and the clip draws below need full - 1
    // to be at least 0.
    if (full < 1) continue;
    // The two clips together stay below full, so at least one column remains: with full 10 and
    // clipLeft 9, clipRight can only be 0.
    const std::int32_t clipLeft = Uniform(rng, 0, 2) == 0 ? 0 : Uniform(rng, 0, full - 1);
    const std::int32_t clipRight =
        Uniform(rng, 0, 2) == 0 ? 0 : Uniform(rng, 0, full - 1 - clipLeft);
    const std::int32_t pitch = full + 2 * kFence + Uniform(rng, 0, 3);
    const std::int32_t downward = Uniform(rng, 0, 3) == 0 ? -1 : 1;
    std::vector<std::uint8_t> actual(static_cast<std::size_t>(pitch * source.rows));
    // Random contents make a stray write likely to show, and vary the input of operations that
    // read the destination.
    std::generate(actual.begin(), actual.end(), [&] { return Byte(rng); });
    std::vector<std::uint8_t> expected = actual;

    PATSPAN span{};
    span.x = x;
    // Nonzero here, as in pattern, scaleY and skipRows, so that a blitter clearing the field fails
    // the Kept check.
    span.y = 7;
    span.pattern = 3;
    span.scaleX = scaleX;
    span.scaleY = 300;
    span.table = blitter.kind.op == BlitOp::kRop ? tables.rop.data() : tables.tbl.data();
    span.width = full - clipLeft - clipRight;
    span.rows = source.rows;
    span.src = source.first;
    span.dstStep = downward * pitch;
    span.srcStep = band ? 0 : source.step;
    span.clipLeft = clipLeft;
    span.clipRight = clipRight;
    span.skipRows = 2;
    span.stipple = stipple;
    // When the rows go upward, the first one drawn is the last in the buffer, so that stepping by
    // -pitch stays inside it.
    const std::int32_t firstRow = downward > 0 ? 0 : source.rows - 1;
    // With pitch 30, firstRow 2 and clipLeft 4 this is 60 + 6 + 4 = 70.
    const std::ptrdiff_t start = firstRow * pitch + kFence + clipLeft;

    span.dst = expected.data() + start;
    ReferenceBlit(blitter.kind, span, source.width);
    span.dst = actual.data() + start;
    // The blitter works on a copy, which leaves span as the record of the values before the call.
    PATSPAN after = span;
    blitter.blit(&after);

    const std::string where = "case " + std::to_string(number) + " " + blitter.name + ": " +
                              Describe(span) + " (source width " +
                              std::to_string(source.width) + ")";
    if (actual != expected) {
      ADD_FAILURE() << where << "\n  " << FirstDifference(actual, expected, pitch);
    }
    // A stippling blitter turns the pattern by 8 bits per row: 0x11223344 becomes 0x44112233 after
    // one row and is back to itself after four. Others must leave it alone.
    const std::uint32_t wantStipple = blitter.kind.op == BlitOp::kStipple
                                          ? std::rotr(stipple, 8 * source.rows)
                                          : stipple;
    EXPECT_EQ(after.rows, 0) << where;
    // dst ends one step past the last row, so a caller could go on from there.
    EXPECT_EQ(after.dst, span.dst + std::ptrdiff_t{source.rows} * span.dstStep) << where;
    EXPECT_EQ(after.stipple, wantStipple) << where;
    EXPECT_TRUE(Kept(after) == Kept(span)) << where << ": other fields changed";
  }
}

TEST(BlitDifferential, EveryBlitterDrawsWhatTheReferenceDraws) {
  const Tables tables = RandomTables();
  if (const char* only = std::getenv("KELVO_BLIT_CASE")) {
    // atoi gives 0 for text that is not a number, which runs case 0.
    RunCase(std::atoi(only), tables);
    return;
  }
  // Stops after the first case that fails, though every blitter of that case has still been tried.
  for (int number = 0; number < kCases + kBandCases && !HasFailure(); ++number) {
    RunCase(number, tables);
  }
}

// A band's rows may copy what its first row wrote; a row of more separate
// runs than that copy keeps track of must still draw every row right, each
// over its own destination bytes.
TEST(BlitDifferential, BandRowsWithManySeparateRunsMatchTheReference) {
  Random rng(0xBA4D);
  std::vector<RunSpec> runs;
  // Each run skips one pixel and copies two, so 90 of them cover the 270 pixels of kSourceWidth.
  for (int i = 0; i < 90; ++i) runs.push_back({1, {Byte(rng), Byte(rng)}});
  const std::vector<std::uint8_t> row = EncodeRow(runs);
  constexpr std::int32_t kSourceWidth = 270;
  constexpr std::int32_t kRows = 3;
  const Tables tables = RandomTables();
  for (const NamedBlitter& blitter : kBlitters) {
    for (const std::int32_t scaleX : {512, 700}) {
      const std::int32_t full = MappedWidth(kSourceWidth, blitter.kind.mapping, scaleX);
      const std::int32_t pitch = full + 2 * kFence;
      std::vector<std::uint8_t> actual(static_cast<std::size_t>(pitch * kRows));
      std::generate(actual.begin(), actual.end(), [&] { return Byte(rng); });
      std::vector<std::uint8_t> expected = actual;
      // srcStep stays 0 from this initialisation, so all three rows read the same source row.
      PATSPAN span{};
      span.scaleX = scaleX;
      span.scaleY = 512;
      span.table = blitter.kind.op == BlitOp::kRop ? tables.rop.data() : tables.tbl.data();
      // The 3 columns missing here are those of clipLeft; clipRight stays 0.
      span.width = full - 3;
      span.rows = kRows;
      span.src = row.data();
      span.dstStep = pitch;
      span.clipLeft = 3;
      span.stipple = 0xFFFFFFFFu;
      span.dst = expected.data() + kFence + span.clipLeft;
      ReferenceBlit(blitter.kind, span, kSourceWidth);
      span.dst = actual.data() + kFence + span.clipLeft;
      blitter.blit(&span);
      if (actual != expected) {
        ADD_FAILURE() << blitter.name << " scaleX " << scaleX << "\n  "
                      << FirstDifference(actual, expected, pitch);
      }
    }
  }
}

TEST(BlitSpanContract, RowsZeroOrBelowChangeNothing) {
  const std::vector<std::uint8_t> source = EncodeRow({{0, {1, 2}}});
  // Large enough for either kind of table, so one buffer serves all blitters.
  const std::vector<std::uint8_t> table(65536, 9);
  for (const NamedBlitter& blitter : kBlitters) {
    for (const std::int32_t rows : {0, -2}) {
      // Neither the source pixels 1 and 2 nor the table's 9 equal 0xEE, so a copied or mapped
      // pixel would be noticed.
      std::vector<std::uint8_t> dest(2, 0xEE);
      PATSPAN span{};
      span.scaleX = 256;
      span.table = table.data();
      span.width = 2;
      span.rows = rows;
      span.src = source.data();
      span.dst = dest.data();
      span.dstStep = 2;
      span.srcStep = 4;
      span.stipple = 0xFF;
      const PATSPAN before = span;
      blitter.blit(&span);
      // With no rows to draw, dst, src and stipple may not advance either, and a negative count
      // must not be reset to 0.
      EXPECT_TRUE(Kept(span) == Kept(before) && span.rows == rows && span.dst == dest.data() &&
                  span.src == source.data() && span.stipple == 0xFFu)
          << blitter.name << " rows " << rows;
      EXPECT_EQ(dest, std::vector<std::uint8_t>(2, 0xEE)) << blitter.name << " rows " << rows;
    }
  }
}

}  // namespace
}  // namespace kelvo::testing

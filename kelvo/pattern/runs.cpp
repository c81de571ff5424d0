/*
 * Turns rows of 8-bit pixels into run words, writes those words out with their pixels, and checks
 * that stored rows cover their width without leaving their pitch. Making and checking choose at
 * run time between wide-instruction versions and portable ones, by processor features that are
 * asked for once and kept. Words are made first and written afterwards from the same pixels,
 * because a word holds only counts and the writer finds the copied pixels by adding them up.
 */
#include "kelvo/pattern/runs.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kelvo/pattern/key_runs.h"
#include "kelvo/pattern/rows_check.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvo::pattern {

// Walks the chain from offset 0 until the width is covered. With width 5, pitch 12 and 1-byte
// pixels, a word of skip 2 and copy 3 ends its pixels at byte 7 and covers 5, so the row passes. A
// run of skip 0 and copy 0 covers nothing but still moves the offset by 4, so a chain of them ends
// at the pitch check.
bool RowIsWellFormed(const std::uint8_t* row, std::size_t pitch, std::uint32_t width,
                     std::uint32_t pixelBytes) {
  std::uint32_t covered = 0;
  std::size_t offset = 0;
  while (covered < width) {
    if (offset + 4 > pitch) return false;
    const Run run = ReadRun(row, offset);
    // Compared with what is left of the width: `covered` is below `width` here, so the subtraction
    // cannot wrap, and two 16-bit counts cannot overflow the sum.
    if (run.skip + run.copy > width - covered) return false;
    if (PixelsOffset(offset) + std::size_t{run.copy} * pixelBytes > pitch) return false;
    covered += run.skip + run.copy;
    // Rounding up may put the offset past the pitch; that matters only if the row is unfinished,
    // and then the next pass refuses it.
    offset = NextRunOffset(offset, run.copy, pixelBytes);
  }
  return true;
}

namespace {

// Walks rows of runs `pitch` apart, one run word a step; a row's end moves
// the walk to the next row by masks rather than a branch, which the varying
// run counts of rows would mispredict.
template <std::uint32_t kPixelBytes>
class RowChecker {
 public:
  RowChecker(const std::uint8_t* row, std::size_t pitch, std::size_t rows)
      : row_(row), pitch_(pitch), rows_(rows) {}
  bool Busy() const { return rows_ > 0; }

  // False when the current run word lies outside the row or its pixels do,
  // or when the row's runs would cover more than `width` (which is not 0).
  [[gnu::always_inline]] bool Step(std::uint32_t width) {
    // Call only while Busy: with no rows left, `row_` is past the last one and this would read
    // there.
    if (offset_ + 4 > pitch_) return false;
    const Run run = ReadRun(row_, offset_);
    if (run.skip + run.copy > width - covered_) return false;
    const std::size_t end = PixelsOffset(offset_) + std::size_t{run.copy} * kPixelBytes;
    if (end > pitch_) return false;
    covered_ += run.skip + run.copy;
    // The same offset as NextRunOffset gives, taken from the end already worked out.
    offset_ = (end + 3) & ~std::size_t{3};
    // Covering more was refused above, so this means exactly covered; whatever follows the last
    // run up to the pitch is not looked at.
    if (covered_ >= width) {
      row_ += pitch_;
      offset_ = 0;
      covered_ = 0;
      --rows_;
    }
    return true;
  }

 private:
  const std::uint8_t* row_;
  std::size_t pitch_;
  std::size_t rows_;
  std::size_t offset_ = 0;
  std::uint32_t covered_ = 0;
};

// Two halves of the rows are walked together, so that two chains of
// dependent loads are in flight.
template <std::uint32_t kPixelBytes>
bool WellFormed(const std::uint8_t* first, std::size_t pitch, std::size_t rows, std::uint32_t width) {
  // An odd row goes to the upper half: 5 rows split into 2 and 3, and a single row leaves the
  // lower half empty.
  const std::size_t half = rows / 2;
  RowChecker<kPixelBytes> low(first, pitch, half);
  RowChecker<kPixelBytes> high(first + half * pitch, pitch, rows - half);
  while (low.Busy() && high.Busy()) {
    if (!low.Step(width) || !high.Step(width)) return false;
  }
  // The halves can need different numbers of steps, so either may be left over; at most one of
  // these two loops runs.
  while (low.Busy()) {
    if (!low.Step(width)) return false;
  }
  while (high.Busy()) {
    if (!high.Step(width)) return false;
  }
  return true;
}

// Bit i set where pixels[i] is the key, for the `n` (at most 64) pixels from `pixels`.
std::uint64_t KeyMask(const std::uint8_t* pixels, std::uint32_t n, std::uint8_t key) {
  std::uint64_t mask = 0;
  std::uint32_t i = 0;
#if defined(__SSE2__)
  const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
  // Takes whole blocks only, so nothing past pixels[n - 1] is read. For n = 20 one block fills
  // bits 0 to 15 and the loop below fills bits 16 to 19.
  for (; i + 16 <= n; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + i));
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, keys)));
    mask |= std::uint64_t{bits} << i;
  }
#endif
  // Widened to 64 bits before the shift, as `i` can reach 63.
  for (; i < n; ++i) mask |= std::uint64_t{pixels[i] == key} << i;
  return mask;
}

}  // namespace

bool HasWideCompares() {
#ifdef KELVO_X86_RUNS
  static const bool wide = [] {
    __builtin_cpu_init();
    // BMI2 is asked for as well because the wide row check makes its lane masks with _bzhi_u32.
    return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi2");
  }();
  return wide;
#else
  return false;
#endif
}

bool HasByteCompress() {
#ifdef KELVO_X86_RUNS
  static const bool compress = [] {
    __builtin_cpu_init();
    return HasWideCompares() && __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("popcnt");
  }();
  return compress;
#else
  return false;
#endif
}

std::size_t MakeRowRuns(const std::uint8_t* pixels, std::uint32_t width, std::int32_t key,
                        std::uint32_t* runs) {
  // No pixel can match, so the whole row is one copying run. Its count has 16 bits, so a width
  // above 65535 would lose its high bits in the word.
  if (key < 0 || key > 255) {
    runs[0] = RunWord(0, width);
    return 1;
  }
  const auto index = static_cast<std::uint8_t>(key);
  if (HasWideCompares()) return KeyRunsAvx512(pixels, width, index, runs);
  return KeyRunsPortable(pixels, width, index, runs);
}

std::size_t KeyRunsPortable(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                            std::uint32_t* runs) {
  return KeyRuns(pixels, width, key, runs, KeyMask);
}

bool RowsAreWellFormedPortable(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                               std::uint32_t width) {
  return WellFormed<1>(first, pitch, rows, width);
}

RowsOfRuns KeyRowRunsPortable(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room) {
  return KeyRowRuns<false>(picture, from, runs, room, KeyMask);
}

RowsOfRuns MakeRowsOfRuns(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room) {
  // The compressing version takes rows of at most 64 pixels; narrow rows on a processor without it
  // still get the wide compares below.
  if (picture.width <= 64 && HasByteCompress()) return KeyRowRunsCompressed(picture, from, runs, room);
  if (HasWideCompares()) return KeyRowRunsAvx512(picture, from, runs, room);
  return KeyRowRunsPortable(picture, from, runs, room);
}

bool RowsAreWellFormed(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                       std::uint32_t width, std::uint32_t pixelBytes) {
  // RowChecker::Step needs a width that is not 0, and a table of no rows must not be read at all.
  if (width == 0 || rows == 0) return true;
  switch (pixelBytes) {
    case 1:
      // A pitch too large for the gathers' 32-bit offsets falls back to the portable walk.
      if (HasWideCompares() && GatherReaches(pitch)) return RowsAreWellFormedAvx512(first, pitch, rows, width);
      return RowsAreWellFormedPortable(first, pitch, rows, width);
    case 2:
      return WellFormed<2>(first, pitch, rows, width);
    case 3:
      return WellFormed<3>(first, pitch, rows, width);
    case 4:
      return WellFormed<4>(first, pitch, rows, width);
    default:
      // Other pixel sizes have no compiled walker, so each row is checked alone with the size as a
      // run-time value.
      for (std::size_t r = 0; r < rows; ++r) {
        if (!RowIsWellFormed(first + r * pitch, pitch, width, pixelBytes)) return false;
      }
      return true;
  }
}

// Words of skip 2, copy 3 and skip 1, copy 5 describe 11 pixels. The first run puts pixels 2 to 4
// at bytes 4 to 6 and ends at 8; the second puts pixels 6 to 10 at bytes 12 to 16, and 20 is
// returned.
std::size_t WriteRowRuns(const std::uint32_t* runs, std::size_t count, const std::uint8_t* pixels,
                         std::uint8_t* out) {
  std::size_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t skip = runs[i] & 0xFFFF;
    // Skipped pixels move the source on but take no room in `out`.
    pixels += skip;
    offset = WriteRun(out, offset, skip, runs[i] >> 16, pixels);
    pixels += runs[i] >> 16;
  }
  return offset;
}

// Fills PlainPitch(width) bytes of `out`, padding included: 12 for a width of 5. The width must
// fit the word's 16-bit copy count.
void WritePlainRow(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t* out) {
  const std::uint32_t run = RunWord(0, width);
  WriteRowRuns(&run, 1, pixels, out);
}

}  // namespace kelvo::pattern

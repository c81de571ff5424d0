// KeyRowRuns for rows of at most 64 pixels, one 512-bit register a row and
// no branch on the pixels but one for rows all key: the places where the pixels turn from key to
// opaque or back are compressed out of an index vector, and the difference
// of each place from the one before is a run's skip or copy in turn.
// Sheets of small cells are built of such rows, where a branch per run
// boundary mispredicts on almost every row.
#include <immintrin.h>

#include <algorithm>
#include <array>

#include "kelvo/pattern/key_runs.h"

namespace kelvo::pattern {
namespace {

using Lanes = std::array<std::uint8_t, 64>;

constexpr Lanes Indices(int from, int step) {
  Lanes lanes{};
  for (int i = 0; i < 64; ++i) lanes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(from + i / step);
  return lanes;
}

constexpr Lanes kIndices = Indices(0, 1);
constexpr Lanes kPrevious = Indices(-1, 1);  // lane 0 is masked off
// Bytes 0..31, or 32..63, widened to 16 bits: byte j to the even byte lane 2 j.
constexpr Lanes kFirstHalf = Indices(0, 2);
constexpr Lanes kSecondHalf = Indices(32, 2);
constexpr std::uint64_t kEvenLanes = 0x5555555555555555;
constexpr std::uint64_t kOddLanes = ~kEvenLanes;

__m512i Load(const Lanes& lanes) { return _mm512_loadu_si512(lanes.data()); }

// The padding after runs of these copy counts up to the next multiple of 4
// (3 after 1 mod 4, 2 after 2, 1 after 3), from the counts' two low bits.
std::size_t PaddingOf(__m512i copies, std::uint64_t lanes) {
  const std::uint64_t odd = _mm512_mask_test_epi8_mask(lanes, copies, _mm512_set1_epi8(1));
  const std::uint64_t twos = _mm512_mask_test_epi8_mask(lanes, copies, _mm512_set1_epi8(2));
  return static_cast<std::size_t>(_mm_popcnt_u64(odd) + 2 * _mm_popcnt_u64(odd ^ twos));
}

}  // namespace

RowsOfRuns KeyRowRunsCompressed(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room) {
  const std::uint32_t width = picture.width;
  const __m512i keys = _mm512_set1_epi8(static_cast<char>(picture.key));
  const std::uint64_t inRow = _bzhi_u64(~std::uint64_t{0}, width);
  const __m512i indices = Load(kIndices);
  const __m512i previous = Load(kPrevious);
  const __m512i firstHalf = Load(kFirstHalf);
  const __m512i secondHalf = Load(kSecondHalf);
  // Lanes past the last turn: the row's end. A row ending in key pixels thus
  // gets its last word (a skip to the end) from them, and a row of 64 ending
  // in opaque pixels the end of its last run, which is no pixel's place.
  const __m512i rowEnd = _mm512_set1_epi8(static_cast<char>(width));
  const std::uint8_t* pixels = picture.Row(from);
  const std::ptrdiff_t stride = picture.stride;
  const std::size_t rows = std::min(picture.rows - from, room / RowRunCapacity(width));
  std::size_t words = 0;
  std::size_t longest = 0;
  std::uint64_t keyedPixels = 0;
  for (std::size_t r = 0; r < rows; ++r, pixels += stride) {
    const std::uint64_t opaque =
        _mm512_mask_cmpneq_epi8_mask(inRow, _mm512_maskz_loadu_epi8(inRow, pixels), keys);
    keyedPixels |= opaque ^ inRow;
    std::uint32_t* row = runs + words;
    // Rows all key, as around a sprite, are common enough to be taken apart:
    // they cost a third of the way through the compress.
    if (opaque == 0) {
      row[0] = RunWord(width, 0);
      longest = std::max<std::size_t>(longest, 4);
      ++words;
      continue;
    }
    // The row starts as if after a key pixel; every run starts and ends at a turn.
    const std::uint64_t turns = opaque ^ (opaque << 1);
    const auto count =
        static_cast<std::uint32_t>(_mm_popcnt_u64(opaque & ~(opaque << 1)) + (~opaque >> (width - 1) & 1));
    const __m512i places = _mm512_mask_compress_epi8(rowEnd, turns, indices);
    // Skip and copy of each run in turn, in the order of a run word's bytes.
    const __m512i steps = _mm512_sub_epi8(places, _mm512_maskz_permutexvar_epi8(~std::uint64_t{1}, previous, places));
    _mm512_mask_storeu_epi32(row, static_cast<__mmask16>(_bzhi_u32(0xFFFF, count)),
                             _mm512_maskz_permutexvar_epi8(kEvenLanes, firstHalf, steps));
    // More than 16 runs only in rows of nearly every other pixel the key.
    if (count > 16) {
      _mm512_mask_storeu_epi32(row + 16, static_cast<__mmask16>(_bzhi_u32(0xFFFF, count - 16)),
                               _mm512_maskz_permutexvar_epi8(kEvenLanes, secondHalf, steps));
      // 33 runs: 64 pixels, each other one the key from the second on.
      if (count > 32) row[32] = RunWord(1, 0);
    }
    // Each word, each copied pixel and the padding after each run.
    const std::size_t bytes =
        4 * std::size_t{count} + static_cast<std::size_t>(_mm_popcnt_u64(opaque)) + PaddingOf(steps, kOddLanes);
    longest = std::max(longest, bytes);
    words += count;
  }
  return {rows, words, longest, keyedPixels != 0};
}

}  // namespace kelvo::pattern

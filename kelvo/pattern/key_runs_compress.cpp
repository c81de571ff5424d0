// KeyRowRuns for rows of at most 64 pixels, one 512-bit register a row and
// no branch on the pixels: the run starts and ends are compressed out of an
// index vector, and the words are made from them lane by lane. Sheets of
// small cells are built of such rows, where a branch per run boundary
// mispredicts on almost every row.
#include <immintrin.h>

#include <algorithm>
#include <array>

#include "kelvo/pattern/key_runs.h"

namespace kelvo::pattern {
namespace {

using Lanes = std::array<std::uint8_t, 64>;

constexpr Lanes Indices(int from) {
  Lanes lanes{};
  for (int i = 0; i < 64; ++i) lanes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + from);
  return lanes;
}

// Bytes of 16 run words: word j's skip from lane first + j of one vector,
// its copy from the same lane of the other (64 up in a two-source permute).
constexpr Lanes WordBytes(int first) {
  Lanes lanes{};
  for (int j = 0; j < 16; ++j) {
    lanes[static_cast<std::size_t>(4 * j)] = static_cast<std::uint8_t>(first + j);
    lanes[static_cast<std::size_t>(4 * j + 2)] = static_cast<std::uint8_t>(64 + first + j);
  }
  return lanes;
}

constexpr Lanes kIndices = Indices(0);
constexpr Lanes kPrevious = Indices(-1);  // lane 0 is masked off
constexpr std::array<Lanes, 3> kWordBytes = {WordBytes(0), WordBytes(16), WordBytes(32)};
constexpr std::uint64_t kWordByteLanes = 0x5555555555555555;

__m512i Load(const Lanes& lanes) { return _mm512_loadu_si512(lanes.data()); }

// The padding after runs of these copy counts up to the next multiple of 4
// (3 after 1 mod 4, 2 after 2, 1 after 3), from the counts' two low bits.
std::size_t PaddingOf(__m512i copy) {
  const std::uint64_t odd = _mm512_test_epi8_mask(copy, _mm512_set1_epi8(1));
  const std::uint64_t twos = _mm512_test_epi8_mask(copy, _mm512_set1_epi8(2));
  return static_cast<std::size_t>(_mm_popcnt_u64(odd) + 2 * _mm_popcnt_u64(odd ^ twos));
}

}  // namespace

RowsOfRuns KeyRowRunsCompressed(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room) {
  const std::uint32_t width = picture.width;
  const __m512i keys = _mm512_set1_epi8(static_cast<char>(picture.key));
  const std::uint64_t inRow = _bzhi_u64(~std::uint64_t{0}, width);
  const __m512i indices = Load(kIndices);
  const __m512i previous = Load(kPrevious);
  const __m512i firstWords = Load(kWordBytes[0]);
  const __m512i middleWords = Load(kWordBytes[1]);
  const __m512i lastWords = Load(kWordBytes[2]);
  // Lanes past the last start or end: the row's end, so that a row ending in
  // key pixels gets its last word (a skip to the end) from the same lanes.
  const __m512i rowEnd = _mm512_set1_epi8(static_cast<char>(width));
  const __m512i lastPixel = _mm512_set1_epi8(static_cast<char>(width - 1));
  const __m512i one = _mm512_set1_epi8(1);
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
    const std::uint64_t starts = opaque & ~(opaque << 1);
    const std::uint64_t lasts = opaque & ~(opaque >> 1);
    const auto count = static_cast<std::uint32_t>(_mm_popcnt_u64(starts) + (~opaque >> (width - 1) & 1));
    const __m512i start = _mm512_mask_compress_epi8(rowEnd, starts, indices);
    const __m512i end = _mm512_add_epi8(_mm512_mask_compress_epi8(lastPixel, lasts, indices), one);
    const __m512i skip = _mm512_sub_epi8(start, _mm512_maskz_permutexvar_epi8(~std::uint64_t{1}, previous, end));
    const __m512i copy = _mm512_sub_epi8(end, start);
    std::uint32_t* row = runs + words;
    _mm512_mask_storeu_epi32(row, static_cast<__mmask16>(_bzhi_u32(0xFFFF, count)),
                             _mm512_maskz_permutex2var_epi8(kWordByteLanes, skip, firstWords, copy));
    // More than 16 runs only in rows of nearly every other pixel the key.
    if (count > 16) {
      _mm512_mask_storeu_epi32(row + 16, static_cast<__mmask16>(_bzhi_u32(0xFFFF, count - 16)),
                               _mm512_maskz_permutex2var_epi8(kWordByteLanes, skip, middleWords, copy));
      _mm512_mask_storeu_epi32(row + 32, static_cast<__mmask16>(count > 32),
                               _mm512_maskz_permutex2var_epi8(kWordByteLanes, skip, lastWords, copy));
    }
    // Each word, each copied pixel and the padding after each run.
    const std::size_t bytes =
        4 * std::size_t{count} + static_cast<std::size_t>(_mm_popcnt_u64(opaque)) + PaddingOf(copy);
    longest = std::max(longest, bytes);
    words += count;
  }
  return {rows, words, longest, keyedPixels != 0};
}

}  // namespace kelvo::pattern

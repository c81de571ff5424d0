#include <immintrin.h>

#include <algorithm>

#include "kelvo/pattern/rows_check.h"

namespace kelvo::pattern {
namespace {

// 16 rows from `base`, walked a run word of each a step.
class RowGroup {
 public:
  RowGroup(const std::uint8_t* base, std::size_t rows)
      : base_(base), busy_(static_cast<__mmask16>(_bzhi_u32(0xFFFF, static_cast<unsigned>(rows)))) {}
  bool Busy() const { return busy_ != 0; }

  // False when a busy row's run word or its pixels lie past the pitch, or
  // its runs would cover more than the width. The first words, at offset 0,
  // must lie inside the pitch; each step checks the next word of every row
  // it leaves unfinished, so that one branch serves the whole step.
  [[gnu::always_inline]] bool Step(__m512i rowStarts, __m512i pitches, __m512i widths) {
    // An ended group issues no gather: one with no lane set costs nearly as much as a full one.
    if (busy_ == 0) return true;
    const __m512i words = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), busy_,
                                                      _mm512_add_epi32(rowStarts, offsets_), base_, 1);
    const __m512i copies = _mm512_maskz_srli_epi32(0xFFFF, words, 16);
    const __m512i spans = _mm512_add_epi32(_mm512_and_si512(words, _mm512_set1_epi32(0xFFFF)), copies);
    const __m512i pixelEnds = _mm512_add_epi32(_mm512_add_epi32(offsets_, _mm512_set1_epi32(4)), copies);
    const __mmask16 overruns = _mm512_mask_cmpgt_epu32_mask(busy_, spans, _mm512_sub_epi32(widths, covered_)) |
                               _mm512_mask_cmpgt_epu32_mask(busy_, pixelEnds, pitches);
    covered_ = _mm512_mask_add_epi32(covered_, busy_, covered_, spans);
    offsets_ = _mm512_mask_mov_epi32(
        offsets_, busy_, _mm512_and_si512(_mm512_add_epi32(pixelEnds, _mm512_set1_epi32(3)), _mm512_set1_epi32(~3)));
    busy_ = _mm512_mask_cmplt_epu32_mask(busy_, covered_, widths);
    const __mmask16 wordsOutside =
        _mm512_mask_cmpgt_epu32_mask(busy_, _mm512_add_epi32(offsets_, _mm512_set1_epi32(4)), pitches);
    return (overruns | wordsOutside) == 0;
  }

 private:
  const std::uint8_t* base_;
  __mmask16 busy_;
  __m512i offsets_ = _mm512_setzero_si512();
  __m512i covered_ = _mm512_setzero_si512();
};

}  // namespace

bool RowsAreWellFormedAvx512(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                             std::uint32_t width) {
  // The first words are gathered unchecked: they must lie inside the pitch.
  if (pitch < 4) return rows == 0;
  const __m512i pitches = _mm512_set1_epi32(static_cast<int>(pitch));
  const __m512i widths = _mm512_set1_epi32(static_cast<int>(width));
  const __m512i rowStarts =
      _mm512_mullo_epi32(_mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), pitches);
  // Three groups at a time, so that three gathers are in flight.
  for (std::size_t r = 0; r < rows; r += 3 * kRowsPerCheck) {
    const std::size_t aRows = std::min(kRowsPerCheck, rows - r);
    const std::size_t bRows = std::min(kRowsPerCheck, rows - r - aRows);
    const std::size_t cRows = std::min(kRowsPerCheck, rows - r - aRows - bRows);
    RowGroup a(first + r * pitch, aRows);
    RowGroup b(first + (r + aRows) * pitch, bRows);
    RowGroup c(first + (r + aRows + bRows) * pitch, cRows);
    while (a.Busy() || b.Busy() || c.Busy()) {
      if (!a.Step(rowStarts, pitches, widths) || !b.Step(rowStarts, pitches, widths) ||
          !c.Step(rowStarts, pitches, widths)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace kelvo::pattern

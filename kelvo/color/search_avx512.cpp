// The block search on thirty-two 16-bit lanes. Compiled for AVX-512BW and
// only called after the processor has said it has it.
#include <immintrin.h>

#include "kelvo/color/search_kernel.h"

namespace kelvo::color {
namespace {

struct Avx512Lanes {
  static constexpr int kWidth = 32;
  static constexpr int kBitsPerLane = 1;
  using Vector = __m512i;

  static Vector Splat(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  static Vector Load(const std::int16_t* p) { return _mm512_loadu_si512(p); }
  static void Store(std::int16_t* p, Vector v) { _mm512_store_si512(p, v); }
  static Vector AbsDiff(Vector a, Vector b) { return _mm512_abs_epi16(_mm512_sub_epi16(a, b)); }
  static Vector Add(Vector a, Vector b) { return _mm512_add_epi16(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm512_max_epi16(a, b); }
  // Mask bits of the lanes whose green and blue differences are within the
  // bound and whose sum is below the best.
  static unsigned Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return _mm512_mask_cmplt_epi16_mask(_mm512_cmple_epi16_mask(nearer, bound), sum, bestSum);
  }
  static int FirstLane(unsigned mask) { return __builtin_ctz(mask); }
};

}  // namespace

void SearchManyAvx512(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                      const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  SearchKernel<Avx512Lanes>::SearchMany(t, palette, targets, starts, results, count);
}

}  // namespace kelvo::color

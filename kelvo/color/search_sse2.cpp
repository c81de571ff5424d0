// The block search on eight 16-bit lanes, which every x86-64 processor has.
#include <emmintrin.h>

#include "kelvo/color/search_kernel.h"

namespace kelvo::color {
namespace {

struct Sse2Lanes {
  static constexpr int kWidth = 8;
  static constexpr int kBitsPerLane = 2;  // from the byte mask
  using Vector = __m128i;

  static Vector Splat(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Vector Load(const std::int16_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(std::int16_t* p, Vector v) {
    _mm_store_si128(reinterpret_cast<__m128i*>(p), v);
  }
  static Vector AbsDiff(Vector a, Vector b) {
    const Vector d = _mm_sub_epi16(a, b);
    return _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
  }
  static Vector Add(Vector a, Vector b) { return _mm_add_epi16(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm_max_epi16(a, b); }
  // Mask bits of the lanes whose green and blue differences are within the
  // bound and whose sum is below the best.
  static unsigned Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_andnot_si128(_mm_cmpgt_epi16(nearer, bound), _mm_cmpgt_epi16(bestSum, sum))));
  }
  static int FirstLane(unsigned mask) { return __builtin_ctz(mask) / 2; }
};

}  // namespace

void SearchManySse2(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                    const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  SearchKernel<Sse2Lanes>::SearchMany(t, palette, targets, starts, results, count);
}

}  // namespace kelvo::color

// The block search on 128-bit vectors, which every x86-64 processor has:
// eight 16-bit lanes, or sixteen byte lanes.
#include <emmintrin.h>

#include "kelvo/color/search_kernel.h"

namespace kelvo::color {
namespace {

struct Sse2Lanes {
  static constexpr int kWidth = 8;
  static constexpr int kBitsPerLane = 2;  // from the byte mask
  using Element = std::int16_t;
  using Mask = unsigned;
  using Vector = __m128i;

  static Vector Splat(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static Vector Load(const Element* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(Element* p, Vector v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
  static Vector AbsDiff(Vector a, Vector b) {
    const Vector d = _mm_sub_epi16(a, b);
    return _mm_max_epi16(d, _mm_sub_epi16(_mm_setzero_si128(), d));
  }
  static Vector Add(Vector a, Vector b) { return _mm_add_epi16(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm_max_epi16(a, b); }
  // Mask bits of the lanes whose green and blue differences are within the
  // bound and whose sum is below the best.
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return static_cast<Mask>(_mm_movemask_epi8(
        _mm_andnot_si128(_mm_cmpgt_epi16(nearer, bound), _mm_cmpgt_epi16(bestSum, sum))));
  }
  static int FirstLane(Mask mask) { return __builtin_ctz(mask) / 2; }
};

struct Sse2ByteLanes {
  static constexpr int kWidth = 16;
  static constexpr int kBitsPerLane = 1;
  using Element = std::uint8_t;
  using Mask = unsigned;
  using Vector = __m128i;

  static Vector Splat(int v) { return _mm_set1_epi8(static_cast<char>(v)); }
  static Vector Load(const Element* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  }
  static void Store(Element* p, Vector v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
  static Vector AbsDiff(Vector a, Vector b) {
    return _mm_or_si128(_mm_subs_epu8(a, b), _mm_subs_epu8(b, a));
  }
  static Vector Add(Vector a, Vector b) { return _mm_adds_epu8(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm_max_epu8(a, b); }
  // Unsigned a <= b is a saturating a - b of zero.
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    const Vector zero = _mm_setzero_si128();
    const Vector withinBound = _mm_cmpeq_epi8(_mm_subs_epu8(nearer, bound), zero);
    const Vector notBelowBest = _mm_cmpeq_epi8(_mm_subs_epu8(bestSum, sum), zero);
    return static_cast<Mask>(_mm_movemask_epi8(_mm_andnot_si128(notBelowBest, withinBound)));
  }
  static int FirstLane(Mask mask) { return __builtin_ctz(mask); }
};

}  // namespace

void SearchManySse2(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                    const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  SearchManyOn<Sse2Lanes, Sse2ByteLanes>(t, palette, targets, starts, results, count);
}

}  // namespace kelvo::color

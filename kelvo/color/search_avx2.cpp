// The block search on 256-bit vectors: sixteen 16-bit lanes, or thirty-two
// byte lanes. Compiled for AVX2 and only called after the processor has
// said it has it.
#include <immintrin.h>

#include "kelvo/color/search_kernel.h"

namespace kelvo::color {
namespace {

struct Avx2Lanes {
  static constexpr int kWidth = 16;
  static constexpr int kBitsPerLane = 2;  // from the byte mask
  using Element = std::int16_t;
  using Mask = unsigned;
  using Vector = __m256i;

  static Vector Splat(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static Vector Load(const Element* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void Store(Element* p, Vector v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
  static Vector AbsDiff(Vector a, Vector b) { return _mm256_abs_epi16(_mm256_sub_epi16(a, b)); }
  static Vector Add(Vector a, Vector b) { return _mm256_add_epi16(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm256_max_epi16(a, b); }
  // Mask bits of the lanes whose green and blue differences are within the
  // bound and whose sum is below the best.
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return static_cast<Mask>(_mm256_movemask_epi8(
        _mm256_andnot_si256(_mm256_cmpgt_epi16(nearer, bound), _mm256_cmpgt_epi16(bestSum, sum))));
  }
  static int FirstLane(Mask mask) { return __builtin_ctz(mask) / 2; }
};

struct Avx2ByteLanes {
  static constexpr int kWidth = 32;
  static constexpr int kBitsPerLane = 1;
  using Element = std::uint8_t;
  using Mask = unsigned;
  using Vector = __m256i;

  static Vector Splat(int v) { return _mm256_set1_epi8(static_cast<char>(v)); }
  static Vector Load(const Element* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  }
  static void Store(Element* p, Vector v) { _mm256_store_si256(reinterpret_cast<__m256i*>(p), v); }
  static Vector AbsDiff(Vector a, Vector b) {
    return _mm256_sub_epi8(_mm256_max_epu8(a, b), _mm256_min_epu8(a, b));
  }
  static Vector Add(Vector a, Vector b) { return _mm256_adds_epu8(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm256_max_epu8(a, b); }
  // Unsigned a <= b is max(a, b) == b.
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    const Vector withinBound = _mm256_cmpeq_epi8(_mm256_max_epu8(nearer, bound), bound);
    const Vector notBelowBest = _mm256_cmpeq_epi8(_mm256_max_epu8(sum, bestSum), sum);
    return static_cast<Mask>(_mm256_movemask_epi8(_mm256_andnot_si256(notBelowBest, withinBound)));
  }
  static int FirstLane(Mask mask) { return __builtin_ctz(mask); }
};

}  // namespace

void SearchManyAvx2(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                    const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  SearchManyOn<Avx2Lanes, Avx2ByteLanes>(t, palette, targets, starts, results, count);
}

}  // namespace kelvo::color

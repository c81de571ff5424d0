// The block search on 512-bit vectors: thirty-two 16-bit lanes, or
// sixty-four byte lanes. Compiled for AVX-512BW and only called after the
// processor has said it has it.
#include <immintrin.h>

#include "kelvo/color/search_kernel.h"

namespace kelvo::color {
namespace {

struct Avx512Lanes {
  static constexpr int kWidth = 32;
  static constexpr int kBitsPerLane = 1;
  using Element = std::int16_t;
  using Mask = std::uint32_t;
  using Vector = __m512i;

  static Vector Splat(int v) { return _mm512_set1_epi16(static_cast<short>(v)); }
  static Vector Load(const Element* p) { return _mm512_loadu_si512(p); }
  static void Store(Element* p, Vector v) { _mm512_store_si512(p, v); }
  static Vector AbsDiff(Vector a, Vector b) { return _mm512_abs_epi16(_mm512_sub_epi16(a, b)); }
  static Vector Add(Vector a, Vector b) { return _mm512_add_epi16(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm512_max_epi16(a, b); }
  // Mask bits of the lanes whose green and blue differences are within the
  // bound and whose sum is below the best.
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return _mm512_mask_cmplt_epi16_mask(_mm512_cmple_epi16_mask(nearer, bound), sum, bestSum);
  }
  static int FirstLane(Mask mask) { return __builtin_ctz(mask); }
};

struct Avx512ByteLanes {
  static constexpr int kWidth = 64;
  static constexpr int kBitsPerLane = 1;
  using Element = std::uint8_t;
  using Mask = std::uint64_t;
  using Vector = __m512i;

  static Vector Splat(int v) { return _mm512_set1_epi8(static_cast<char>(v)); }
  static Vector Load(const Element* p) { return _mm512_loadu_si512(p); }
  static void Store(Element* p, Vector v) { _mm512_store_si512(p, v); }
  static Vector AbsDiff(Vector a, Vector b) {
    return _mm512_sub_epi8(_mm512_max_epu8(a, b), _mm512_min_epu8(a, b));
  }
  static Vector Add(Vector a, Vector b) { return _mm512_adds_epu8(a, b); }
  static Vector Max(Vector a, Vector b) { return _mm512_max_epu8(a, b); }
  static Mask Passing(Vector nearer, Vector sum, Vector bound, Vector bestSum) {
    return _mm512_mask_cmplt_epu8_mask(_mm512_cmple_epu8_mask(nearer, bound), sum, bestSum);
  }
  static int FirstLane(Mask mask) { return __builtin_ctzll(mask); }
};

}  // namespace

void SearchManyAvx512(const SearchTables& t, const KELVOCOLOR* palette, const Target* targets,
                      const std::uint8_t* starts, std::uint8_t* results, std::size_t count) {
  SearchManyOn<Avx512Lanes, Avx512ByteLanes>(t, palette, targets, starts, results, count);
}

}  // namespace kelvo::color

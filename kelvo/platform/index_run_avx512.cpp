// The run conversion 64 pixels at a time with byte permutes: each of the
// four bytes of a pixel is looked up in its own 256-byte table held in
// registers, and the four results are interleaved into pixels. Compiled for
// AVX-512 VBMI and only called after the processor has said it has it.
#include <immintrin.h>

#include <cstring>

#include "kelvo/platform/index_run.h"

namespace kelvo::platform::display {
namespace {

// One byte of every table entry, as four registers of 64 entries each.
struct ByteTable {
  __m512i part[4];
};

ByteTable TableOfByte(const std::uint32_t* table, int byte) {
  alignas(64) std::uint8_t bytes[256];
  for (int i = 0; i < 256; ++i) bytes[i] = static_cast<std::uint8_t>(table[i] >> (8 * byte));
  ByteTable t;
  for (int p = 0; p < 4; ++p) t.part[p] = _mm512_load_si512(bytes + 64 * p);
  return t;
}

__m512i LookUp(const ByteTable& t, __m512i indices, __mmask64 upperHalf) {
  const __m512i lower = _mm512_permutex2var_epi8(t.part[0], indices, t.part[1]);
  const __m512i upper = _mm512_permutex2var_epi8(t.part[2], indices, t.part[3]);
  return _mm512_mask_blend_epi8(upperHalf, lower, upper);
}

// The interleaving below works within 128-bit lanes; taking the indices in
// this order makes its four results come out as pixels 0-15, 16-31, 32-47, 48-63.
__m512i LaneOrder() {
  alignas(64) std::uint8_t order[64];
  for (int lane = 0; lane < 4; ++lane) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      for (int j = 0; j < 4; ++j) order[16 * lane + 4 * quarter + j] = static_cast<std::uint8_t>(16 * quarter + 4 * lane + j);
    }
  }
  return _mm512_load_si512(order);
}

}  // namespace

void IndexRunToTrueColourAvx512(std::uint8_t* dst, const std::uint8_t* run, int n,
                                const std::uint32_t* table) {
  int k = 0;
  if (n >= 64) {
    const ByteTable blue = TableOfByte(table, 0);
    const ByteTable green = TableOfByte(table, 1);
    const ByteTable red = TableOfByte(table, 2);
    const ByteTable top = TableOfByte(table, 3);
    const __m512i order = LaneOrder();
    for (; k + 64 <= n; k += 64) {
      const __m512i indices = _mm512_maskz_permutexvar_epi8(~__mmask64{0}, order, _mm512_loadu_si512(run + k));
      const __mmask64 upper = _mm512_movepi8_mask(indices);
      const __m512i b = LookUp(blue, indices, upper);
      const __m512i g = LookUp(green, indices, upper);
      const __m512i r = LookUp(red, indices, upper);
      const __m512i x = LookUp(top, indices, upper);
      const __m512i bgLow = _mm512_unpacklo_epi8(b, g);
      const __m512i bgHigh = _mm512_unpackhi_epi8(b, g);
      const __m512i rxLow = _mm512_unpacklo_epi8(r, x);
      const __m512i rxHigh = _mm512_unpackhi_epi8(r, x);
      std::uint8_t* out = dst + 4 * k;
      _mm512_storeu_si512(out, _mm512_unpacklo_epi16(bgLow, rxLow));
      _mm512_storeu_si512(out + 64, _mm512_unpackhi_epi16(bgLow, rxLow));
      _mm512_storeu_si512(out + 128, _mm512_unpacklo_epi16(bgHigh, rxHigh));
      _mm512_storeu_si512(out + 192, _mm512_unpackhi_epi16(bgHigh, rxHigh));
    }
  }
  for (; k < n; ++k) std::memcpy(dst + 4 * k, &table[run[k]], 4);
}

}  // namespace kelvo::platform::display

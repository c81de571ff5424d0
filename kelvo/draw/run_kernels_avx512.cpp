#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelvo/draw/run_kernels.h"
#include "kelvo/draw/whole_rows.h"

namespace kelvo::draw {
namespace {

// Long runs store whole cache lines: a head up to the destination's next
// line, then aligned blocks, so no store straddles two lines.
[[gnu::noinline]] void CopyLongRun(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  const auto head = static_cast<unsigned>(-reinterpret_cast<std::uintptr_t>(to) & 63);
  const __mmask64 first = _bzhi_u64(~std::uint64_t{0}, head);
  _mm512_mask_storeu_epi8(to, first, _mm512_maskz_loadu_epi8(first, from));
  to += head, from += head, n -= head;
  for (; n >= 64; n -= 64, to += 64, from += 64) {
    _mm512_store_si512(to, _mm512_loadu_si512(from));
  }
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

// One masked copy of up to 64 pixels: runs of sprites and tiles are short.
[[gnu::always_inline]] inline void CopyShortRun(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
  if (n > 64) return CopyRunMasked(to, from, n);
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, n);
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

}  // namespace

void CopyRowsMasked(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                    std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width) {
  WalkWholeRows(src, srcStep, dst, dstStep, rows, width, CopyShortRun);
}

void CopyRunMasked(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n > 192) return CopyLongRun(to, from, n);
  for (; n > 64; n -= 64, to += 64, from += 64) {
    _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  }
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

}  // namespace kelvo::draw

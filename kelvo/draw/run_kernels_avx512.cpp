#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelvo/draw/run_kernels.h"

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

// One masked copy of at most 64 pixels.
[[gnu::always_inline]] inline void CopyBlock(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, n);
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

// One masked copy of up to 64 pixels: runs of sprites and tiles are short.
[[gnu::always_inline]] inline void CopyShortRun(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
  if (n > 64) return CopyRunMasked(to, from, n);
  CopyBlock(to, from, n);
}

// The runs of one row, walked from its first word until they reach
// `columns`. In a row of at most 64 columns every run is one block.
template <bool kRowFitsABlock>
[[gnu::always_inline]] inline void CopyRowRuns(const std::uint8_t* src, std::uint8_t* dst, std::uint32_t columns) {
  std::size_t offset = 0;
  for (std::uint32_t at = 0;;) {
    std::uint32_t word;
    std::memcpy(&word, src + offset, 4);
    at += word & 0xFFFF;
    if (at >= columns) break;
    const std::uint32_t copy = word >> 16;
    const std::uint32_t n = std::min(copy, columns - at);
    if constexpr (kRowFitsABlock) {
      CopyBlock(dst + at, src + offset + 4, n);
    } else {
      CopyShortRun(dst + at, src + offset + 4, n);
    }
    at += copy;
    if (at >= columns) break;
    offset = (offset + 4 + copy + 3) & ~std::size_t{3};
  }
}

// Rows wider than a block, apart: the long runs' calls need a frame that
// the short rows' loop does without.
[[gnu::noinline]] void CopyWideRows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                                    std::ptrdiff_t dstStep, std::int32_t rows, std::uint32_t columns) {
  for (; rows > 0; --rows, src += srcStep, dst += dstStep) CopyRowRuns<false>(src, dst, columns);
}

}  // namespace

void CopyRowsMasked(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                    std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width) {
  const auto columns = static_cast<std::uint32_t>(width);
  if (columns > 64) return CopyWideRows(src, srcStep, dst, dstStep, rows, columns);
  // Rows of opaque tiles and sprites are one run across the width: its word
  // is compared whole, and its pixels copied under one mask made here.
  const std::uint32_t wholeRow = columns << 16;
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, columns);
  for (; rows > 0; --rows, src += srcStep, dst += dstStep) {
    std::uint32_t word;
    std::memcpy(&word, src, 4);
    if (word == wholeRow) {
      _mm512_mask_storeu_epi8(dst, mask, _mm512_maskz_loadu_epi8(mask, src + 4));
    } else {
      CopyRowRuns<true>(src, dst, columns);
    }
  }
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

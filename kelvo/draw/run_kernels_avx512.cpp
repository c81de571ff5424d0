#include <immintrin.h>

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

// One masked copy of at most kMostPixels pixels. A pattern of at most 16 or
// 32 columns has no longer runs, and a copy of that width touches less
// memory: where a load of the pattern and an earlier store of the
// destination lie in reach of each other in the low 12 bits of their
// addresses, the load waits for the store, and 64-byte copies meet that at
// many more placements of pattern and destination.
struct Block16 {
  static constexpr std::uint32_t kMostPixels = 16;
  [[gnu::always_inline]] static void Copy(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
    const auto mask = static_cast<__mmask16>(_bzhi_u32(0xFFFF, n));
    _mm_mask_storeu_epi8(to, mask, _mm_maskz_loadu_epi8(mask, from));
  }
};
struct Block32 {
  static constexpr std::uint32_t kMostPixels = 32;
  [[gnu::always_inline]] static void Copy(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
    const __mmask32 mask = _bzhi_u32(~0u, n);
    _mm256_mask_storeu_epi8(to, mask, _mm256_maskz_loadu_epi8(mask, from));
  }
};
struct Block64 {
  static constexpr std::uint32_t kMostPixels = 64;
  [[gnu::always_inline]] static void Copy(std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
    const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, n);
    _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
  }
};

// Rows of at most one block: every run is one block, and the rows of opaque
// tiles and sprites are one run across the width, whose word is compared whole.
template <class Block>
void CopyShortRows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst, std::ptrdiff_t dstStep,
                   std::int32_t rows, std::uint32_t columns) {
  const std::uint32_t wholeRow = columns << 16;
  const auto copy = [](std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) { Block::Copy(to, from, n); };
  for (; rows > 0; --rows, src += srcStep, dst += dstStep) {
    std::uint32_t word;
    std::memcpy(&word, src, 4);
    if (word == wholeRow) {
      Block::Copy(dst, src + 4, columns);
    } else {
      WalkRowRuns(src, dst, columns, copy);
    }
  }
}

// Rows wider than a block, apart: the long runs' calls need a frame that
// the short rows' loop does without.
[[gnu::noinline]] void CopyWideRows(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                                    std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width) {
  WalkWholeRows(src, srcStep, dst, dstStep, rows, width,
                [](std::uint8_t* to, const std::uint8_t* from, std::uint32_t n) {
                  if (n > Block64::kMostPixels) return CopyRunMasked(to, from, n);
                  Block64::Copy(to, from, n);
                });
}

}  // namespace

void CopyRowsMasked(const std::uint8_t* src, std::ptrdiff_t srcStep, std::uint8_t* dst,
                    std::ptrdiff_t dstStep, std::int32_t rows, std::int32_t width) {
  const auto columns = static_cast<std::uint32_t>(width);
  if (columns <= Block16::kMostPixels) return CopyShortRows<Block16>(src, srcStep, dst, dstStep, rows, columns);
  if (columns <= Block32::kMostPixels) return CopyShortRows<Block32>(src, srcStep, dst, dstStep, rows, columns);
  if (columns <= Block64::kMostPixels) return CopyShortRows<Block64>(src, srcStep, dst, dstStep, rows, columns);
  CopyWideRows(src, srcStep, dst, dstStep, rows, width);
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

#include <immintrin.h>

#include <cstdint>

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

}  // namespace

void CopyRunMasked(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n > 192) return CopyLongRun(to, from, n);
  for (; n > 64; n -= 64, to += 64, from += 64) {
    _mm512_storeu_si512(to, _mm512_loadu_si512(from));
  }
  const __mmask64 mask = _bzhi_u64(~std::uint64_t{0}, static_cast<unsigned>(n));
  _mm512_mask_storeu_epi8(to, mask, _mm512_maskz_loadu_epi8(mask, from));
}

}  // namespace kelvo::draw

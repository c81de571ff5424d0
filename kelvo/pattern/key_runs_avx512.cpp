/*
 * Makes run words with AVX-512 compares, giving the templates of key_runs.h a mask function that
 * tests up to 64 pixels at once.
 */
#include <immintrin.h>

#include "kelvo/pattern/key_runs.h"

namespace kelvo::pattern {

namespace {

// The key's places among n pixels; the masked load reads nothing past the row's last pixel.
class WideKeyMask {
 public:
  explicit WideKeyMask(std::uint8_t key) : keys_(_mm512_set1_epi8(static_cast<char>(key))) {}
  // Lanes from n on load as 0 and so match a key of 0; KeyRuns must mask those bits off, and does.
  std::uint64_t operator()(const std::uint8_t* p, std::uint32_t n, std::uint8_t) const {
    return static_cast<std::uint64_t>(
        _mm512_cmpeq_epi8_mask(_mm512_maskz_loadu_epi8(_bzhi_u64(~std::uint64_t{0}, n), p), keys_));
  }

 private:
  __m512i keys_;
};

}  // namespace

std::size_t KeyRunsAvx512(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                          std::uint32_t* runs) {
  return KeyRuns(pixels, width, key, runs, WideKeyMask(key));
}

RowsOfRuns KeyRowRunsAvx512(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room) {
  const WideKeyMask mask(static_cast<std::uint8_t>(picture.key));
  // A row this narrow fits one mask, so KeyRuns needs no loop over blocks.
  if (picture.width <= 64) return KeyRowRuns<true>(picture, from, runs, room, mask);
  return KeyRowRuns<false>(picture, from, runs, room, mask);
}

}  // namespace kelvo::pattern

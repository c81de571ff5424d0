// Run words of a row of 8-bit pixels from the places of its key pixels,
// found 64 pixels at a time by a mask function (bit i set where pixel i is
// the key); the processor's widest compares pick the function.
//
// Of the key's places only those where key and opaque pixels meet are
// visited: one step per run boundary, whatever the runs' lengths.
// Boundaries alternate between the start of opaque pixels and the start of
// key pixels, the row beginning as if after a key pixel.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "kelvo/pattern/runs.h"

namespace kelvo::pattern {

// keyMask(pixels, n, key) gives the key's places among the n (1..64) pixels from `pixels`.
template <class KeyMask>
[[gnu::always_inline]] inline std::size_t KeyRuns(const std::uint8_t* pixels, std::uint32_t width,
                                                  std::uint8_t key, std::uint32_t* runs, KeyMask keyMask) {
  std::size_t count = 0;
  std::uint32_t skipStart = 0;  // where the current run word's skip starts
  std::uint32_t copyStart = 0;  // where its copied pixels start, once they have
  bool opaque = false;
  std::uint64_t previousKey = 1;
  for (std::uint32_t x = 0; x < width; x += 64) {
    const std::uint32_t n = std::min<std::uint32_t>(64, width - x);
    const std::uint64_t keys = keyMask(pixels + x, n, key);
    const std::uint64_t inBlock = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    std::uint64_t boundaries = (keys ^ ((keys << 1) | previousKey)) & inBlock;
    previousKey = keys >> (n - 1) & 1;
    for (; boundaries != 0; boundaries &= boundaries - 1) {
      const std::uint32_t at = x + static_cast<std::uint32_t>(std::countr_zero(boundaries));
      if (opaque) {
        runs[count++] = RunWord(copyStart - skipStart, at - copyStart);
        skipStart = at;
      } else {
        copyStart = at;
      }
      opaque = !opaque;
    }
  }
  runs[count++] = opaque ? RunWord(copyStart - skipStart, width - copyStart) : RunWord(width - skipStart, 0);
  return count;
}

// KeyRuns with 128-bit compares where there are any, which any processor can run.
std::size_t KeyRunsPortable(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                            std::uint32_t* runs);
// KeyRuns with the 512-bit masked compares; only where the processor has them.
std::size_t KeyRunsAvx512(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                          std::uint32_t* runs);

}  // namespace kelvo::pattern

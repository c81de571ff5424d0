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

#include "kelvo/pattern/picture_runs.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::pattern {

// keyMask(pixels, n, key) gives the key's places among the n (1..64) pixels
// from `pixels`. With kOneBlock the row is at most 64 pixels wide.
template <bool kOneBlock = false, class KeyMask>
[[gnu::always_inline]] inline std::size_t KeyRuns(const std::uint8_t* pixels, std::uint32_t width,
                                                  std::uint8_t key, std::uint32_t* runs, KeyMask keyMask,
                                                  std::size_t* bytes = nullptr) {
  std::size_t count = 0;
  std::size_t copied = 0;
  std::uint32_t skipStart = 0;  // where the current run word's skip starts
  std::uint32_t copyStart = 0;  // where its copied pixels start, once they have
  bool opaque = false;
  std::uint64_t previousKey = 1;
  for (std::uint32_t x = 0; kOneBlock ? x == 0 : x < width; x += 64) {
    const std::uint32_t n = kOneBlock ? width : std::min<std::uint32_t>(64, width - x);
    const std::uint64_t keys = keyMask(pixels + x, n, key);
    const std::uint64_t inBlock = n == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    std::uint64_t boundaries = (keys ^ ((keys << 1) | previousKey)) & inBlock;
    previousKey = keys >> (n - 1) & 1;
    for (; boundaries != 0; boundaries &= boundaries - 1) {
      const std::uint32_t at = x + static_cast<std::uint32_t>(std::countr_zero(boundaries));
      if (opaque) {
        runs[count++] = RunWord(copyStart - skipStart, at - copyStart);
        copied += (at - copyStart + 3) & ~std::uint32_t{3};
        skipStart = at;
      } else {
        copyStart = at;
      }
      opaque = !opaque;
    }
  }
  runs[count++] = opaque ? RunWord(copyStart - skipStart, width - copyStart) : RunWord(width - skipStart, 0);
  if (bytes != nullptr) *bytes = 4 * count + copied + (opaque ? (width - copyStart + 3) & ~std::uint32_t{3} : 0);
  return count;
}

// The run words of a picture's rows from `from` on, made one after another
// into `runs`, as many rows as `room` words hold at their most; how many rows
// were made, the words they took, the bytes of the longest and whether any
// skips pixels. One call for many rows, so that a narrow picture's rows
// cost no call each.
struct RowsOfRuns {
  std::size_t rows;
  std::size_t words;
  std::size_t longest;
  bool keyed;
};
template <bool kOneBlock, class KeyMask>
[[gnu::always_inline]] inline RowsOfRuns KeyRowRuns(const DibRows& picture, std::size_t from, std::uint32_t* runs,
                                                    std::size_t room, KeyMask keyMask) {
  // Everything in locals: the stores of run words might otherwise be taken
  // to change the picture or the counts.
  const auto key = static_cast<std::uint8_t>(picture.key);
  const std::uint32_t width = picture.width;
  const std::uint8_t* pixels = picture.Row(from);
  const std::ptrdiff_t stride = picture.stride;
  const std::size_t rows = std::min(picture.rows - from, room / RowRunCapacity(width));
  std::size_t words = 0;
  std::size_t longest = 0;
  bool keyed = false;
  for (std::size_t r = 0; r < rows; ++r, pixels += stride) {
    std::uint32_t* row = runs + words;
    std::size_t bytes;
    const std::size_t count = KeyRuns<kOneBlock>(pixels, width, key, row, keyMask, &bytes);
    keyed = keyed || count > 1 || (row[0] & 0xFFFF) != 0;
    longest = std::max(longest, bytes);
    words += count;
  }
  return {rows, words, longest, keyed};
}

// KeyRowRuns with the compares of KeyRunsPortable or KeyRunsAvx512, the
// picture's key being 0..255.
RowsOfRuns KeyRowRunsPortable(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room);
RowsOfRuns KeyRowRunsAvx512(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room);
// KeyRowRuns of rows of at most 64 pixels with the 512-bit byte compress,
// without a branch on the pixels; only where HasByteCompress.
RowsOfRuns KeyRowRunsCompressed(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room);
// True when the processor has the 512-bit byte compress besides the wide compares, asked once.
bool HasByteCompress();
// KeyRowRuns with the widest compares the processor has.
RowsOfRuns MakeRowsOfRuns(const DibRows& picture, std::size_t from, std::uint32_t* runs, std::size_t room);

// KeyRuns with 128-bit compares where there are any, which any processor can run.
std::size_t KeyRunsPortable(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                            std::uint32_t* runs);
// KeyRuns with the 512-bit masked compares; only where the processor has them.
std::size_t KeyRunsAvx512(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t key,
                          std::uint32_t* runs);

}  // namespace kelvo::pattern

// The DAR pixel form's rows of runs, read and written in one place.
//
// A row is a chain of runs. A run is a little-endian 32-bit word, pixels
// skipped in its low 16 bits and pixels copied in its high 16 bits, then the
// copied pixels, padded so that the next run word starts a multiple of 4
// bytes from the row's start. A row's runs cover exactly its width; rows are
// `pitch` bytes apart, bottom row first, and nothing ends a row but its width.
//
// Offsets are taken from the row's start, and words are read without
// assuming alignment, so a row need not start on an aligned address.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kelvo::pattern {

struct Run {
  std::uint32_t skip;
  std::uint32_t copy;
};

// One word load and a shift: the walk's next address waits on the copy count.
inline Run ReadRun(const std::uint8_t* row, std::size_t offset) {
  std::uint32_t word;
  std::memcpy(&word, row + offset, 4);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
  return {word & 0xFFFF, word >> 16};
}

constexpr std::uint32_t RunWord(std::uint32_t skip, std::uint32_t copy) {
  return skip | (copy << 16);
}

// Stores a run word little-endian, whatever the processor's order.
inline void WriteRunWord(std::uint8_t* out, std::uint32_t skip, std::uint32_t copy) {
  const std::uint8_t word[4] = {static_cast<std::uint8_t>(skip), static_cast<std::uint8_t>(skip >> 8),
                                static_cast<std::uint8_t>(copy), static_cast<std::uint8_t>(copy >> 8)};
  std::memcpy(out, word, 4);
}

// Where the copied pixels of the run at `offset` start, and where the next run starts.
constexpr std::size_t PixelsOffset(std::size_t offset) { return offset + 4; }
constexpr std::size_t NextRunOffset(std::size_t offset, std::uint32_t copy,
                                    std::uint32_t pixelBytes) {
  return (offset + 4 + std::size_t{copy} * pixelBytes + 3) & ~std::size_t{3};
}

// True when the row's runs cover exactly `width` pixels and every run word
// and every copied pixel lies within its `pitch` bytes.
bool RowIsWellFormed(const std::uint8_t* row, std::size_t pitch, std::uint32_t width,
                     std::uint32_t pixelBytes);
// RowIsWellFormed of `rows` rows, `pitch` bytes apart from `first`, quicker.
bool RowsAreWellFormed(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                       std::uint32_t width, std::uint32_t pixelBytes);

// Making runs from a row of 8-bit pixels: a pixel equal to `key` is skipped
// (a key outside 0..255 matches nothing). `runs` must hold RowRunCapacity.
constexpr std::size_t RowRunCapacity(std::uint32_t width) { return width / 2 + 1; }
std::size_t MakeRowRuns(const std::uint8_t* pixels, std::uint32_t width, std::int32_t key,
                        std::uint32_t* runs);
// Bytes the runs take: per run, the word and its copied pixels rounded up to
// 4. From offset 0 every run starts a multiple of 4 bytes in, so this is a
// sum, not a chain of offsets; inline, as it is asked once a row.
inline std::size_t RowRunBytes(const std::uint32_t* runs, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes += 4 + ((std::size_t{runs[i] >> 16} + 3) & ~std::size_t{3});
  return bytes;
}
// Runs are mostly short, where a library call costs more than the copy:
// blocks of fixed size, the last one overlapping what is already copied.
inline void CopyPixels(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  if (n >= 16) {
    for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(to + i, from + i, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    for (std::size_t i = 0; i < n; ++i) to[i] = from[i];
  }
}

// Writes the run at `offset` with its `copy` pixels from `pixels`, its
// padding zeroed; returns where the next run starts.
inline std::size_t WriteRun(std::uint8_t* out, std::size_t offset, std::uint32_t skip, std::uint32_t copy,
                            const std::uint8_t* pixels) {
  WriteRunWord(out + offset, skip, copy);
  const std::size_t next = NextRunOffset(offset, copy, 1);
  // The padding is the last word's tail: zeroed whole first, then the pixels over it.
  if (copy > 0) std::memset(out + next - 4, 0, 4);
  CopyPixels(out + PixelsOffset(offset), pixels, copy);
  return next;
}

// Writes the runs with their pixels (padding zeroed); returns RowRunBytes.
std::size_t WriteRowRuns(const std::uint32_t* runs, std::size_t count, const std::uint8_t* pixels,
                         std::uint8_t* out);

// The plain form: one run copying the whole row.
constexpr std::size_t PlainPitch(std::uint32_t width) { return (std::size_t{width} + 7) & ~std::size_t{3}; }
void WritePlainRow(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t* out);

}  // namespace kelvo::pattern

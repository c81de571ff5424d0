// The five pixel operations of the span blitters.
//
// An operation writes one destination column (Put), a block of columns that
// show one source pixel (Fill), a 1:1 run of source pixels (Run), a
// mirrored one, the last pixel in the first column (RunReversed), a run
// doubled across, each pixel in two columns, either way (Double,
// DoubleReversed), and every other pixel of a run, either way (Halve,
// HalveReversed). Columns are counted from the row's first visible column.
// Only where a wider store gives the same bytes does an operation do more
// than put column by column.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "kelvo/color/rop_index.h"
#include "kelvo/draw/run_kernels.h"
#include "kelvo/kelvo.h"

namespace kelvo::draw {

template <class Self>
struct PerColumn {
  // A row is drawn unless the operation says otherwise, and only the stipple
  // keeps state from one row to the next.
  static constexpr bool Draws() { return true; }
  static void NextRow(PATSPAN&) {}
  // True when what a row writes depends on its source row alone: every row
  // drawn from one source row is then the same bytes in the same columns.
  static constexpr bool kSameEveryRow = false;

  void Fill(std::uint8_t* row, std::int32_t k, std::int32_t n, std::uint8_t s) const {
    for (std::int32_t i = 0; i < n; ++i) Me().Put(row, k + i, s);
  }
  void Run(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels, std::int32_t n) const {
    for (std::int32_t i = 0; i < n; ++i) Me().Put(row, k + i, pixels[i]);
  }
  void RunReversed(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                   std::int32_t n) const {
    for (std::int32_t i = 0; i < n; ++i) Me().Put(row, k + n - 1 - i, pixels[i]);
  }
  // Halving: column k + j shows pixels[2 j].
  void Halve(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
             std::int32_t columns) const {
    for (std::int32_t j = 0; j < columns; ++j) Me().Put(row, k + j, pixels[2 * j]);
  }
  // Column k + j shows pixels[2 (columns - 1 - j)].
  void HalveReversed(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                     std::int32_t columns) const {
    for (std::int32_t j = 0; j < columns; ++j) Me().Put(row, k + j, pixels[2 * (columns - 1 - j)]);
  }
  // Horizontal doubling: column k + j shows pixels[j / 2].
  void Double(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
              std::int32_t columns) const {
    for (std::int32_t j = 0; j < columns; ++j) Me().Put(row, k + j, pixels[j / 2]);
  }
  // Column k + j shows pixels[(columns - 1 - j) / 2].
  void DoubleReversed(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                      std::int32_t columns) const {
    for (std::int32_t j = 0; j < columns; ++j) {
      Me().Put(row, k + j, pixels[(columns - 1 - j) / 2]);
    }
  }

 private:
  const Self& Me() const { return static_cast<const Self&>(*this); }
};

template <void (*kCopyRun)(std::uint8_t*, const std::uint8_t*, std::size_t)>
struct CopyWith : PerColumn<CopyWith<kCopyRun>> {
  explicit CopyWith(const PATSPAN&) {}
  static constexpr bool kSameEveryRow = true;
  static void Put(std::uint8_t* row, std::int32_t k, std::uint8_t s) { row[k] = s; }
  static void Fill(std::uint8_t* row, std::int32_t k, std::int32_t n, std::uint8_t s) {
    FillRun(row + k, s, static_cast<std::size_t>(n));
  }
  static void Run(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels, std::int32_t n) {
    kCopyRun(row + k, pixels, static_cast<std::size_t>(n));
  }
  static void RunReversed(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                          std::int32_t n) {
    CopyRunReversed(row + k, pixels, static_cast<std::size_t>(n));
  }
  static void Halve(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                    std::int32_t columns) {
    HalveRun(row + k, pixels, static_cast<std::size_t>(columns));
  }
  static void Double(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                     std::int32_t columns) {
    DoubleRun(row + k, pixels, static_cast<std::size_t>(columns));
  }
  static void DoubleReversed(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
                             std::int32_t columns) {
    DoubleRunReversed(row + k, pixels, static_cast<std::size_t>(columns));
  }
};
using CopyOp = CopyWith<CopyRunInline>;
using MaskedCopyOp = CopyWith<CopyRunMasked>;

struct RopOp : PerColumn<RopOp> {
  explicit RopOp(const PATSPAN& span) : table(span.table) {}
  void Put(std::uint8_t* row, std::int32_t k, std::uint8_t s) const {
    row[k] = table[color::RopIndex(s, row[k])];
  }
  void Run(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels, std::int32_t n) const {
    RopRun(row + k, pixels, static_cast<std::size_t>(n), table);
  }
  const std::uint8_t* table;
};

struct TblOp : PerColumn<TblOp> {
  explicit TblOp(const PATSPAN& span) : table(span.table) {}
  static constexpr bool kSameEveryRow = true;
  void Put(std::uint8_t* row, std::int32_t k, std::uint8_t s) const { row[k] = table[s]; }
  void Fill(std::uint8_t* row, std::int32_t k, std::int32_t n, std::uint8_t s) const {
    FillRun(row + k, table[s], static_cast<std::size_t>(n));
  }
  void Double(std::uint8_t* row, std::int32_t k, const std::uint8_t* pixels,
              std::int32_t columns) const {
    std::uint8_t* to = row + k;
    const std::int32_t n = columns / 2;
    for (std::int32_t i = 0; i < n; ++i) {
      const auto pair = static_cast<std::uint16_t>(table[pixels[i]] * 0x101u);
      std::memcpy(to + 2 * i, &pair, 2);
    }
    if (columns & 1) to[columns - 1] = table[pixels[n]];
  }
  const std::uint8_t* table;
};

// Column k stands on absolute destination column x + clipLeft + k in both
// directions; bit 7 - (column mod 8) of the row's byte lets it be written.
struct StippleOp : PerColumn<StippleOp> {
  explicit StippleOp(const PATSPAN& span)
      : bits(static_cast<std::uint8_t>(span.stipple)),
        phase(static_cast<std::uint32_t>(span.x) + static_cast<std::uint32_t>(span.clipLeft)) {}
  bool Draws() const { return bits != 0; }
  static void NextRow(PATSPAN& span) { span.stipple = std::rotr(span.stipple, 8); }
  void Put(std::uint8_t* row, std::int32_t k, std::uint8_t s) const {
    const std::uint32_t column = phase + static_cast<std::uint32_t>(k);
    if ((bits >> (7 - (column & 7))) & 1) row[k] = s;
  }
  std::uint8_t bits;
  std::uint32_t phase;
};

// Only the pattern's shape counts: the source pixel is never looked at.
struct ShadeOp : PerColumn<ShadeOp> {
  explicit ShadeOp(const PATSPAN& span) : table(span.table) {}
  void Put(std::uint8_t* row, std::int32_t k, std::uint8_t) const { row[k] = table[row[k]]; }
  const std::uint8_t* table;
};

}  // namespace kelvo::draw

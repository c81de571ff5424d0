// The walk shared by the thirty span blitters.
//
// Source rows are run-encoded. A row is a chain of runs; a run is a 32-bit
// little-endian word, pixels skipped in its low 16 bits and pixels copied in
// its high 16 bits, followed by the copied pixel bytes, padded so that the
// next word starts a multiple of 4 bytes from the row's start (the row itself
// may start anywhere). Rows are `srcStep` apart, the picture's bottom row
// first. Nothing but the width ends a row: the walk stops once the visible
// columns are used up and never reads a run word beyond that point.
//
// Columns are counted from the near edge, where the walk starts: the left
// edge, or the right edge when mirrored. `lead` is the clip on that side.
// A clipped row shows exactly the visible columns of the unclipped row.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "kelvo/draw/blit_ops.h"
#include "kelvo/draw/rop_rows.h"
#include "kelvo/draw/run_kernels.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::draw {

enum class Direction { kLeftToRight, kMirrored };
enum class Mapping { kDirect, kScaled, kDots };

// How one source pixel of a scaled row covers destination columns.
enum class Step { kShrink, kEnlarge, kDot };

class RunCursor {
 public:
  explicit RunCursor(const std::uint8_t* row) : row_(row), run_(pattern::ReadRun(row, 0)) {}
  const pattern::Run& run() const { return run_; }
  const std::uint8_t* Pixels() const { return row_ + pattern::PixelsOffset(offset_); }
  void Next() {
    offset_ = pattern::NextRunOffset(offset_, run_.copy, 1);
    run_ = pattern::ReadRun(row_, offset_);
  }

 private:
  const std::uint8_t* row_;
  std::size_t offset_ = 0;
  pattern::Run run_;
};

// Turns columns counted from the near edge into columns counted from the
// row's first visible byte.
template <class Op, Direction D>
struct RowWriter {
  void Put(std::int32_t j, std::uint8_t s) const {
    if constexpr (D == Direction::kLeftToRight) {
      op.Put(row, j, s);
    } else {
      op.Put(row, width - 1 - j, s);
    }
  }
  // Columns [from, to) show pixel s.
  void Fill(std::int32_t from, std::int32_t to, std::uint8_t s) const {
    if constexpr (D == Direction::kLeftToRight) {
      op.Fill(row, from, to - from, s);
    } else {
      op.Fill(row, width - to, to - from, s);
    }
  }
  void Run(std::int32_t j, const std::uint8_t* pixels, std::int32_t n) const {
    if constexpr (D == Direction::kLeftToRight) {
      op.Run(row, j, pixels, n);
    } else {
      op.RunReversed(row, width - j - n, pixels, n);
    }
  }
  // Columns [from, to) show pixels[2 (column - from)].
  void Halve(std::int32_t from, std::int32_t to, const std::uint8_t* pixels) const {
    if constexpr (D == Direction::kLeftToRight) {
      op.Halve(row, from, pixels, to - from);
    } else {
      op.HalveReversed(row, width - to, pixels, to - from);
    }
  }
  // Columns [from, to) show pixels[(column - from) / 2].
  void Double(std::int32_t from, std::int32_t to, const std::uint8_t* pixels) const {
    if constexpr (D == Direction::kLeftToRight) {
      op.Double(row, from, pixels, to - from);
    } else {
      op.DoubleReversed(row, width - to, pixels, to - from);
    }
  }

  const Op& op;
  std::uint8_t* row;
  std::int32_t width;
};

// Moves to the first run word whose pixels reach past the `lead` clipped
// columns and returns where its copied pixels start, counted from the clip
// edge: negative when the clip cuts into them.
inline std::int64_t FirstVisibleRun(RunCursor& cursor, std::int32_t lead) {
  std::int64_t total = 0;
  while (total + cursor.run().skip + cursor.run().copy < lead) {
    total += cursor.run().skip + cursor.run().copy;
    cursor.Next();
  }
  return total + cursor.run().skip - lead;
}

template <class Op, Direction D>
[[gnu::always_inline]] inline void DirectRow(const RowWriter<Op, D>& out, const std::uint8_t* row,
                                             std::int32_t lead) {
  RunCursor cursor(row);
  std::int32_t remaining = out.width;
  const std::int64_t start = lead > 0 ? FirstVisibleRun(cursor, lead) : cursor.run().skip;
  if (start >= remaining) return;
  const std::int64_t dropped = std::max<std::int64_t>(-start, 0);
  auto j = static_cast<std::int32_t>(std::max<std::int64_t>(start, 0));
  remaining -= j;
  const std::uint8_t* pixels = cursor.Pixels() + dropped;
  auto copy = static_cast<std::int32_t>(cursor.run().copy - dropped);
  for (;;) {
    if (copy >= remaining) {
      out.Run(j, pixels, remaining);
      return;
    }
    out.Run(j, pixels, copy);
    j += copy;
    remaining -= copy;
    cursor.Next();
    const auto skip = static_cast<std::int32_t>(cursor.run().skip);
    if (skip >= remaining) return;
    j += skip;
    remaining -= skip;
    pixels = cursor.Pixels();
    copy = static_cast<std::int32_t>(cursor.run().copy);
  }
}

// The pixels of a run that lie before the near edge, from position p (in
// 1/256 columns, p < 0). A shrunk pixel or a dot shows only once its position
// has reached column 0; an enlarged pixel shows while its block reaches past it.
template <Step S>
std::int64_t HiddenPixels(std::int64_t p, std::int64_t scaleX) {
  if constexpr (S == Step::kEnlarge) {
    return -p / scaleX;
  } else {
    return (-p + scaleX - 1) / scaleX;
  }
}

// Shrinking, a run can start on the column where the previous run ended, and
// its first pixel then takes that column. So the column a run reached last is
// held back until the next run starts elsewhere or the row ends: each column
// is written once, which matters to operations that read the destination.
struct HeldColumn {
  template <class Op, Direction D>
  void WriteTo(const RowWriter<Op, D>& out) const {
    if (column >= 0) out.Put(column, pixel);
  }
  std::int32_t column = -1;
  std::uint8_t pixel = 0;
};

// The three run writers take a run's pixels from position p and return true
// when the row is done; otherwise p ends after the run's last pixel.

// Within a run a column takes the first pixel that reaches it. With the far
// side clipped a later run may still land on the last visible column; with
// it unclipped the row ends there, as the whole row does.
//
// Pixels advance at most one column each, so a run reaches every column from
// its first pixel's to its last one's, and the walk steps over columns:
// column c shows pixel ceil((256 c - p) / scaleX), one division per run.
//
// The scale is a number, or for halving a compile-time constant, which turns
// the divisions into shifts and the columns into every other pixel.
template <class Op, Direction D, class Scale>
bool ShrinkRun(const RowWriter<Op, D>& writer, const std::uint8_t* pixels, std::int64_t n,
               std::int64_t& p, Scale scale, bool farClipped, HeldColumn& held) {
  if (n <= 0) return false;
  const std::int64_t scaleX = scale;
  constexpr bool kHalving = !std::is_same_v<Scale, std::int64_t>;
  // A local copy keeps the row pointer in a register across the stores.
  const RowWriter<Op, D> out = writer;
  const std::int64_t first = p >> 8;
  if (first >= out.width) return true;
  if (first != held.column) held.WriteTo(out);
  std::int64_t last = (p + (n - 1) * scaleX) >> 8;
  const bool done = last >= out.width || (last == out.width - 1 && !farClipped);
  last = std::min<std::int64_t>(last, out.width - 1);
  std::int64_t i = 0;
  if (first < last) {
    out.Put(static_cast<std::int32_t>(first), pixels[0]);
    // 256 c - p + scaleX - 1 for the next column c, as quotient i and remainder r.
    const std::int64_t q = ((first + 1) << 8) - p + scaleX - 1;
    i = q / scaleX;
    if constexpr (kHalving) {
      const auto from = static_cast<std::int32_t>(first + 1);
      if (from < last) out.Halve(from, static_cast<std::int32_t>(last), pixels + i);
      i += 2 * std::max<std::int64_t>(last - from, 0);
    } else {
      const std::int64_t wholeStep = 256 / scaleX;
      const std::int64_t partStep = 256 % scaleX;
      std::int64_t r = q % scaleX;
      for (auto c = static_cast<std::int32_t>(first + 1); c < last; ++c) {
        out.Put(c, pixels[i]);
        i += wholeStep;
        r += partStep;
        if (r >= scaleX) {
          r -= scaleX;
          ++i;
        }
      }
    }
  }
  held = {static_cast<std::int32_t>(last), pixels[i]};
  p += n * scaleX;
  return done;
}

template <class Op, Direction D>
bool DotRun(const RowWriter<Op, D>& out, const std::uint8_t* pixels, std::int64_t n,
            std::int64_t& p, std::int64_t scaleX) {
  for (std::int64_t i = 0; i < n; ++i, p += scaleX) {
    const std::int64_t c = p >> 8;
    if (c >= out.width) return true;
    out.Put(static_cast<std::int32_t>(c), pixels[i]);
  }
  return false;
}

// The columns a row wrote, counted from the near edge, merged where runs
// meet; up to a limit, past which the list is marked full.
struct WrittenColumns {
  static constexpr int kLimit = 64;
  void Add(std::int32_t from, std::int32_t to) {
    if (from >= to) return;
    if (count > 0 && spans[count - 1][1] == from) {
      spans[count - 1][1] = to;
    } else if (count < kLimit) {
      spans[count][0] = from;
      spans[count][1] = to;
      ++count;
    } else {
      full = true;
    }
  }
  // The same columns of another row, copied from the row that wrote them.
  template <Direction D>
  void CopyRow(const std::uint8_t* written, std::uint8_t* row, std::int32_t width) const {
    for (int i = 0; i < count; ++i) {
      const std::int32_t from = D == Direction::kLeftToRight ? spans[i][0] : width - spans[i][1];
      const auto n = static_cast<std::size_t>(spans[i][1] - spans[i][0]);
      CopyRunInline(row + from, written + from, n);
    }
  }
  std::int32_t spans[kLimit][2];
  int count = 0;
  bool full = false;
};

// Only the run's first pixel can start before the near edge. Doubling,
// positions are whole columns, so the first pixel shows one column or two.
template <class Op, Direction D>
bool EnlargeRun(const RowWriter<Op, D>& out, const std::uint8_t* pixels, std::int64_t n,
                std::int64_t& p, std::int64_t scaleX, WrittenColumns* written) {
  if (n <= 0) return false;
  const std::int64_t end = (p + n * scaleX) >> 8;
  const auto last = static_cast<std::int32_t>(std::min<std::int64_t>(end, out.width));
  if constexpr (Op::kSameEveryRow) {
    if (written != nullptr) {
      written->Add(static_cast<std::int32_t>(std::max<std::int64_t>(p >> 8, 0)), last);
    }
  }
  if (scaleX == 512) {
    auto first = static_cast<std::int32_t>(p >> 8);
    if (first < 0) {
      out.Put(0, *pixels++);
      first = 1;
    }
    if (first < last) out.Double(first, last, pixels);
    p += n * scaleX;
    return end >= out.width;
  }
  for (std::int64_t i = 0; i < n; ++i, p += scaleX) {
    const auto c = static_cast<std::int32_t>(std::max<std::int64_t>(p >> 8, 0));
    const std::int64_t e = (p + scaleX) >> 8;
    if (e >= out.width) {
      out.Fill(c, out.width, pixels[i]);
      return true;
    }
    out.Fill(c, static_cast<std::int32_t>(e), pixels[i]);
  }
  return false;
}

// Position p counts 1/256 columns from the near edge. The row ends once p
// passes the visible width, checked before the next run word is read.
template <Step S, class Op, Direction D>
void ScaledRow(const RowWriter<Op, D>& out, const std::uint8_t* row, std::int32_t lead,
               bool farClipped, std::int64_t scaleX, WrittenColumns* written) {
  RunCursor cursor(row);
  const std::int64_t end = std::int64_t{out.width} * 256;
  std::int64_t p = -std::int64_t{lead} * 256;
  HeldColumn held;
  for (;;) {
    p += cursor.run().skip * scaleX;
    if (p >= end) break;
    const std::uint8_t* pixels = cursor.Pixels();
    std::int64_t n = cursor.run().copy;
    if (p < 0) {
      const std::int64_t hidden = std::min(n, HiddenPixels<S>(p, scaleX));
      p += hidden * scaleX;
      pixels += hidden;
      n -= hidden;
    }
    bool done = false;
    if constexpr (S == Step::kShrink) {
      done = scaleX == 128
                 ? ShrinkRun(out, pixels, n, p, std::integral_constant<std::int64_t, 128>{},
                             farClipped, held)
                 : ShrinkRun(out, pixels, n, p, scaleX, farClipped, held);
    } else if constexpr (S == Step::kDot) {
      done = DotRun(out, pixels, n, p, scaleX);
    } else {
      done = EnlargeRun(out, pixels, n, p, scaleX, written);
    }
    if (done || p >= end) break;
    cursor.Next();
  }
  held.WriteTo(out);
}

// What every row of a span shares.
struct RowShape {
  std::int32_t width;
  std::int32_t lead;  // columns clipped on the near side
  bool farClipped;    // columns clipped on the far side
  std::int64_t scaleX;
};

template <Direction D>
RowShape ShapeOf(const PATSPAN& span) {
  constexpr bool kLeftToRight = D == Direction::kLeftToRight;
  return {span.width, kLeftToRight ? span.clipLeft : span.clipRight,
          (kLeftToRight ? span.clipRight : span.clipLeft) > 0, span.scaleX};
}

// Inlined into the row loop so that the walk's state stays in registers.
// An enlarged row notes the columns it writes in `written` when given one.
template <class Op, Direction D, Mapping M>
[[gnu::always_inline]] inline void BlitRow(const Op& op, const RowShape& shape,
                                           const std::uint8_t* src, std::uint8_t* dst,
                                           WrittenColumns* written) {
  const RowWriter<Op, D> out{op, dst, shape.width};
  if constexpr (M == Mapping::kDirect) {
    DirectRow(out, src, shape.lead);
  } else if (shape.scaleX <= 256) {
    ScaledRow<Step::kShrink>(out, src, shape.lead, shape.farClipped, shape.scaleX, nullptr);
  } else if constexpr (M == Mapping::kDots) {
    ScaledRow<Step::kDot>(out, src, shape.lead, shape.farClipped, shape.scaleX, nullptr);
  } else {
    ScaledRow<Step::kEnlarge>(out, src, shape.lead, shape.farClipped, shape.scaleX, written);
  }
}

// An enlarged band: rows that all show one source row (srcStep 0) through an
// operation that never reads the destination. The first row is walked and
// the others copy the columns it wrote, unless rows overlap in memory or the
// first row wrote more separate blocks than are noted.
inline bool CopiesBandRows(const PATSPAN& walk, const RowShape& shape) {
  const std::int64_t step = walk.dstStep;
  return walk.srcStep == 0 && walk.rows > 1 && shape.scaleX > 256 &&
         (step < 0 ? -step : step) >= shape.width;
}

template <class Op, Direction D>
void BandRows(PATSPAN& walk, const RowShape& shape) {
  WrittenColumns written;
  const std::uint8_t* firstRow = nullptr;
  for (; walk.rows > 0; --walk.rows) {
    const Op op(walk);
    if (op.Draws() && shape.width > 0) {
      if (firstRow != nullptr) {
        written.CopyRow<D>(firstRow, walk.dst, shape.width);
      } else {
        BlitRow<Op, D, Mapping::kScaled>(op, shape, walk.src, walk.dst, &written);
        if (!written.full) firstRow = walk.dst;
      }
    }
    Op::NextRow(walk);
    walk.dst += walk.dstStep;
  }
}

// The rows of a span kept where stores through the destination cannot
// alias it (a copy of the record, or the master blitter's own span).
template <class Op, Direction D, Mapping M>
[[gnu::always_inline]] inline void WalkSpan(PATSPAN& walk) {
  const RowShape shape = ShapeOf<D>(walk);
  if constexpr (std::is_same_v<Op, MaskedCopyOp> && D == Direction::kLeftToRight && M == Mapping::kDirect) {
    if (shape.lead == 0 && !shape.farClipped && walk.rows > 0) {
      if (shape.width > 0) CopyRowsMasked(walk.src, walk.srcStep, walk.dst, walk.dstStep, walk.rows, shape.width);
      walk.dst += static_cast<std::ptrdiff_t>(walk.rows) * walk.dstStep;
      walk.rows = 0;
      return;
    }
  }
  if constexpr (std::is_same_v<Op, RopOp> && D == Direction::kLeftToRight && M == Mapping::kDirect) {
    if (shape.lead == 0 && !shape.farClipped && walk.rows > 0) {
      if (shape.width > 0) {
        RopWholeRows(walk.src, walk.srcStep, walk.dst, walk.dstStep, walk.rows, shape.width, walk.table);
      }
      walk.dst += static_cast<std::ptrdiff_t>(walk.rows) * walk.dstStep;
      walk.rows = 0;
      return;
    }
  }
  if constexpr (Op::kSameEveryRow && M == Mapping::kScaled) {
    if (CopiesBandRows(walk, shape)) {
      BandRows<Op, D>(walk, shape);
      return;
    }
  }
  const std::uint8_t* src = walk.src;
  for (; walk.rows > 0; --walk.rows) {
    const Op op(walk);
    if (op.Draws() && shape.width > 0) BlitRow<Op, D, M>(op, shape, src, walk.dst, nullptr);
    Op::NextRow(walk);
    walk.dst += walk.dstStep;
    src += walk.srcStep;
  }
}

template <class Op, Direction D, Mapping M>
void BlitSpan(PATSPAN* span) {
  // Walked on a copy: stores through the destination could otherwise alias
  // the record and force its fields to be reloaded per run.
  PATSPAN walk = *span;
  WalkSpan<Op, D, M>(walk);
  *span = walk;
}

}  // namespace kelvo::draw

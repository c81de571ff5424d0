/*
 * Works out what a blitter should draw by building each row in full before touching the
 * destination. ReferenceBlit asks MapRow for a row, which decodes the runs, shrinks or enlarges
 * them and mirrors the result last; Apply then combines each visible pixel with the destination.
 * Nothing is kept between rows, so MapRow can also be used alone.
 */
#include "draw/reference_blit.h"

#include <algorithm>
#include <cstddef>

namespace kelvo::testing {
namespace {

struct SourcePixel {
  int value;      // -1 when skipped
  bool runStart;  // the first copied pixel of its run word
};

// A run is two little-endian 16-bit counts, skip and copy, then the copied pixels, padded to 4
// bytes: 5 pixels at offset 0 put the next run at 12. The result can exceed `width` if the last
// run does.
std::vector<SourcePixel> DecodeRow(const std::uint8_t* row, std::int32_t width) {
  std::vector<SourcePixel> pixels;
  std::size_t offset = 0;
  while (pixels.size() < static_cast<std::size_t>(width)) {
    const std::uint32_t skip = row[offset] | (row[offset + 1] << 8);
    const std::uint32_t copy = row[offset + 2] | (row[offset + 3] << 8);
    pixels.insert(pixels.end(), skip, SourcePixel{-1, false});
    for (std::uint32_t i = 0; i < copy; ++i) pixels.push_back({row[offset + 4 + i], i == 0});
    offset = (offset + 4 + copy + 3) / 4 * 4;
  }
  return pixels;
}

std::int64_t Column(std::int64_t pixel, std::int32_t scaleX) { return pixel * scaleX / 256; }

// Shrinking, each run's first pixel lands on its column and every later
// column takes the run's first pixel that reaches it; the row ends once its
// last column is written.
void Shrink(const std::vector<SourcePixel>& pixels, std::int32_t scaleX, std::vector<int>& out) {
  const auto width = static_cast<std::int64_t>(out.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i].value < 0) continue;
    const std::int64_t column = Column(static_cast<std::int64_t>(i), scaleX);
    if (column >= width) return;
    // At scale 128 pixels 0 and 1 share column 0 and pixel 0 stays, unless pixel 1 starts a run
    // and overwrites it. Pixel 0 can only be a run start, so -1 is never mapped.
    if (!pixels[i].runStart && column == Column(static_cast<std::int64_t>(i) - 1, scaleX)) continue;
    out[static_cast<std::size_t>(column)] = pixels[i].value;
    if (column == width - 1) return;
  }
}

void Enlarge(const std::vector<SourcePixel>& pixels, std::int32_t scaleX, bool dots,
             std::vector<int>& out) {
  const auto width = static_cast<std::int64_t>(out.size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    if (pixels[i].value < 0) continue;
    const std::int64_t from = Column(static_cast<std::int64_t>(i), scaleX);
    // At scale 384 pixel 1 fills columns 1 and 2; as a dot it fills column 1 and leaves 2
    // untouched.
    const std::int64_t to = dots ? from + 1 : Column(static_cast<std::int64_t>(i) + 1, scaleX);
    for (std::int64_t c = from; c < std::min(to, width); ++c) {
      out[static_cast<std::size_t>(c)] = pixels[i].value;
    }
  }
}

std::uint8_t Apply(const BlitKind& kind, const PATSPAN& span, std::uint8_t stippleBits,
                   std::int64_t column, std::uint8_t s, std::uint8_t d) {
  switch (kind.op) {
    case BlitOp::kCopy:
      return s;
    case BlitOp::kRop:
      return span.table[s * 256 + d];
    case BlitOp::kTbl:
      return span.table[s];
    case BlitOp::kStipple:
      // Bit 7 belongs to column 0 of each eight. Adding 8 keeps negative columns in step: -1 gives
      // 7, the lowest bit.
      return (stippleBits >> (7 - ((column % 8 + 8) % 8))) & 1 ? s : d;
    case BlitOp::kShade:
      return span.table[d];
  }
  return d;
}

}  // namespace

std::int32_t MappedWidth(std::int32_t sourceWidth, BlitMapping mapping, std::int32_t scaleX) {
  if (mapping == BlitMapping::kDirect) return sourceWidth;
  return static_cast<std::int32_t>(Column(sourceWidth, scaleX));
}

std::vector<int> MapRow(const std::uint8_t* row, std::int32_t sourceWidth, const BlitKind& kind,
                        std::int32_t scaleX) {
  const std::vector<SourcePixel> pixels = DecodeRow(row, sourceWidth);
  std::vector<int> out(static_cast<std::size_t>(MappedWidth(sourceWidth, kind.mapping, scaleX)), -1);
  if (kind.mapping == BlitMapping::kDirect) {
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = pixels[i].value;
  } else if (scaleX <= 256) {
    Shrink(pixels, scaleX, out);
  } else {
    Enlarge(pixels, scaleX, kind.mapping == BlitMapping::kDots, out);
  }
  if (kind.mirrored) std::reverse(out.begin(), out.end());
  return out;
}

void ReferenceBlit(const BlitKind& kind, const PATSPAN& span, std::int32_t sourceWidth) {
  for (std::int32_t j = 0; j < span.rows; ++j) {
    // Four stipple bytes repeat by row, lowest first, counted from the first row drawn.
    const auto stippleBits = static_cast<std::uint8_t>(span.stipple >> (8 * (j % 4)));
    if (kind.op == BlitOp::kStipple && stippleBits == 0) continue;
    const std::vector<int> mapped =
        MapRow(span.src + std::ptrdiff_t{j} * span.srcStep, sourceWidth, kind, span.scaleX);
    std::uint8_t* dst = span.dst + std::ptrdiff_t{j} * span.dstStep;
    for (std::int32_t k = 0; k < span.width; ++k) {
      // The span must fit inside the mapped row; at() throws if clipLeft + width runs past it.
      const int s = mapped.at(static_cast<std::size_t>(span.clipLeft + k));
      if (s < 0) continue;
      // Counting clipLeft in keeps the stipple fixed in place however much is clipped.
      const std::int64_t column = std::int64_t{span.x} + span.clipLeft + k;
      dst[k] = Apply(kind, span, stippleBits, column, static_cast<std::uint8_t>(s), dst[k]);
    }
  }
}

}  // namespace kelvo::testing

/*
 * Copies a rectangle between surfaces of any supported depths, stretching by picking source pixels
 * without blending. CopyRect first clips each axis to a span of destination offsets, then works
 * out the source column of each offset once and uses that list for all rows. Each row goes through
 * one of three kernels: a plain copy for equal formats, a table look-up from 8 to 32 bits, or a
 * detour through an RGB row buffer for the other pairs. When both surfaces start at the same
 * address, the source is first copied aside.
 */
#include "kelvo/platform/copy_rect.h"

#include "kelvo/platform/index_run.h"
#include "kelvo/platform/nearest_colour.h"

#include <algorithm>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace kelvo::platform::display {
namespace {

// Offsets from first up to but not including end; empty when the two are equal.
struct Span {
  int first;
  int end;
};

// Rounds up for a positive b. Division truncates towards zero, which already rounds a negative
// quotient up: -7 / 2 gives -3, while 7 / 2 needs the added b - 1 to give 4.
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return a >= 0 ? (a + b - 1) / b : -(-a / b); }

// The product is taken in 64 bits so that large sizes do not overflow. Stretching 2 source pixels
// over 5 gives the source offsets 0, 0, 0, 1, 1.
int SourceAt(int start, int offset, int sourceLength, int destinationLength) {
  return start + static_cast<int>(std::int64_t{offset} * sourceLength / destinationLength);
}

// The destination offsets whose pixel lies inside the destination and whose
// source pixel lies inside the source. The source position only grows with
// the offset, so they form one span.
Span ClipAxis(int d, int dLength, int dLimit, int s, int sLength, int sLimit) {
  std::int64_t first = std::max<std::int64_t>(0, -std::int64_t{d});
  std::int64_t end = std::min<std::int64_t>(dLength, std::int64_t{dLimit} - d);
  // The first offset whose source position reaches 0. With s = -1 and 2 source pixels over 5,
  // CeilDiv(5, 2) = 3, and offset 3 is indeed the first to take source pixel 0.
  first = std::max(first, CeilDiv(-std::int64_t{s} * dLength, sLength));
  // The same rounding gives the exclusive end: the first offset whose source position would reach
  // sLimit.
  end = std::min(end, CeilDiv((std::int64_t{sLimit} - s) * dLength, sLength));
  // Without any overlap end would fall below first; raising it gives an empty span.
  return {static_cast<int>(first), static_cast<int>(std::max(first, end))};
}

// Copying the bytes avoids assuming that a pixel's address is aligned.
std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint16_t Load16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, sizeof v); }

void Store16(std::uint8_t* p, std::uint16_t v) { std::memcpy(p, &v, sizeof v); }

// Repeats the top bits in the low ones so that the full range is reached: 31 becomes 248 | 7 =
// 255, and 0 stays 0.
std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

std::uint32_t Rgb555ToRgb(std::uint16_t v) {
  return (Expand5((v >> 10) & 31u) << 16) | (Expand5((v >> 5) & 31u) << 8) | Expand5(v & 31u);
}

// Drops the low 3 bits of each channel, so a colour that came from Rgb555ToRgb returns to its
// exact 5-5-5 value.
std::uint16_t RgbTo555(std::uint32_t rgb) {
  return static_cast<std::uint16_t>(((rgb >> 19) & 31u) << 10 | ((rgb >> 11) & 31u) << 5 |
                                    ((rgb >> 3) & 31u));
}

int Channel(std::uint32_t rgb, int shift) { return static_cast<int>((rgb >> shift) & 0xFFu); }

int Distance(std::uint32_t a, std::uint32_t b) {
  const int dr = Channel(a, 16) - Channel(b, 16);
  const int dg = Channel(a, 8) - Channel(b, 8);
  const int db = Channel(a, 0) - Channel(b, 0);
  return dr * dr + dg * dg + db * db;
}

// The squares cancel out, so this comes down to the sum of the three channels: 383 or more is
// white, 382 or less is black.
bool NearerWhite(std::uint32_t rgb) {
  return Distance(rgb, 0xFFFFFFu) < Distance(rgb, 0u);
}

// Gathers the n source columns listed in xs into out as 0x00RRGGBB, whatever the source's depth.
void ReadRgb(const Surface& src, const std::uint8_t* row, const int* xs, int n,
             std::uint32_t* out) {
  switch (src.bitsPerPixel) {
    case 1:
      for (int k = 0; k < n; ++k) {
        const int x = xs[k];
        // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
        out[k] = (row[x >> 3] >> (7 - (x & 7))) & 1u ? 0xFFFFFFu : 0u;
      }
      break;
    case 8:
      for (int k = 0; k < n; ++k) out[k] = src.colours[row[xs[k]]];
      break;
    case 16:
      for (int k = 0; k < n; ++k) out[k] = Rgb555ToRgb(Load16(row + 2 * xs[k]));
      break;
    default:
      // The top byte of a 32-bit pixel is not part of the colour and is cleared.
      for (int k = 0; k < n; ++k) out[k] = Load32(row + 4 * xs[k]) & 0xFFFFFFu;
      break;
  }
}

// Writes n neighbouring pixels from column x0 on. Here row is the start of the whole row, since a
// 1-bit column has no byte address of its own.
void WriteRgb(const Surface& dst, std::uint8_t* row, int x0, const std::uint32_t* in, int n,
              CachedNearestColour& nearest) {
  switch (dst.bitsPerPixel) {
    case 1:
      for (int k = 0; k < n; ++k) {
        const int x = x0 + k;
        // Only this pixel's bit may change; its neighbours in the byte can lie outside the
        // rectangle.
        const auto bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        if (NearerWhite(in[k])) {
          row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] | bit);
        } else {
          row[x >> 3] = static_cast<std::uint8_t>(row[x >> 3] & ~bit);
        }
      }
      break;
    case 8:
      for (int k = 0; k < n; ++k) row[x0 + k] = nearest(in[k]);
      break;
    case 16:
      for (int k = 0; k < n; ++k) Store16(row + 2 * (x0 + k), RgbTo555(in[k]));
      break;
    default:
      for (int k = 0; k < n; ++k) Store32(row + 4 * (x0 + k), in[k]);
      break;
  }
}

// Copying onto the same pixels reads from a snapshot, so that no source
// pixel is overwritten before it is read.
std::vector<std::uint8_t> Snapshot(const Surface& src, Surface& copy) {
  // The pitch is negative when rows are stored bottom first. The snapshot is always laid out top
  // first with a positive pitch.
  const std::size_t rowBytes = static_cast<std::size_t>(std::abs(src.pitch));
  std::vector<std::uint8_t> bytes(rowBytes * static_cast<std::size_t>(src.height));
  for (int y = 0; y < src.height; ++y) {
    std::memcpy(bytes.data() + rowBytes * static_cast<std::size_t>(y), src.top + y * src.pitch,
                rowBytes);
  }
  copy = src;
  // The copy points into the returned vector's memory, so the caller must keep that vector for as
  // long as it uses the copy.
  copy.top = bytes.data();
  copy.pitch = static_cast<std::ptrdiff_t>(rowBytes);
  return bytes;
}

enum class Kernel { SameFormat, IndexToTrueColour, ThroughRgb };

Kernel KernelFor(const Surface& dst, const Surface& src) {
  // Two 1-bit surfaces do not count as the same format here, because their pixels cannot be copied
  // as whole bytes; they go through RGB.
  if (dst.bitsPerPixel == src.bitsPerPixel && dst.bitsPerPixel >= 8) return Kernel::SameFormat;
  if (src.bitsPerPixel == 8 && dst.bitsPerPixel == 32) return Kernel::IndexToTrueColour;
  return Kernel::ThroughRgb;
}

void CopySameFormat(std::uint8_t* d, const std::uint8_t* s, const int* xs, int n, int bytes,
                    bool contiguous) {
  // The columns in xs then follow one another, so the first one locates the whole run.
  if (contiguous) {
    std::memcpy(d, s + static_cast<std::ptrdiff_t>(xs[0]) * bytes,
                static_cast<std::size_t>(n) * static_cast<std::size_t>(bytes));
    return;
  }
  switch (bytes) {
    case 1:
      for (int k = 0; k < n; ++k) d[k] = s[xs[k]];
      break;
    case 2:
      for (int k = 0; k < n; ++k) Store16(d + 2 * k, Load16(s + 2 * xs[k]));
      break;
    default:
      for (int k = 0; k < n; ++k) Store32(d + 4 * k, Load32(s + 4 * xs[k]));
      break;
  }
}

// The presenting path: one table look-up per pixel.
void IndexToTrueColour(std::uint8_t* d, const std::uint8_t* s, const int* xs, int n,
                       const std::array<std::uint32_t, 256>& table, bool contiguous) {
  if (contiguous) {
    IndexRunToTrueColour(d, s + xs[0], n, table.data());
  } else {
    for (int k = 0; k < n; ++k) Store32(d + 4 * k, table[s[xs[k]]]);
  }
}

}  // namespace

void CopyRect(const Surface& dst, Rect to, const Surface& src, Rect from) {
  if (to.width <= 0 || to.height <= 0 || from.width <= 0 || from.height <= 0) return;
  // The snapshot has its own memory, so the inner call does not come back here. keep must live
  // until that call returns.
  if (src.top == dst.top && src.top) {
    Surface copy;
    const std::vector<std::uint8_t> keep = Snapshot(src, copy);
    CopyRect(dst, to, copy, from);
    return;
  }
  const Span cols = ClipAxis(to.x, to.width, dst.width, from.x, from.width, src.width);
  const Span rows = ClipAxis(to.y, to.height, dst.height, from.y, from.height, src.height);
  const int n = cols.end - cols.first;
  // The kernels read xs[0], so at least one column must be left.
  if (n <= 0 || rows.first >= rows.end) return;

  std::vector<int> xs(static_cast<std::size_t>(n));
  for (int k = 0; k < n; ++k) xs[k] = SourceAt(from.x, cols.first + k, from.width, to.width);
  // With equal widths SourceAt adds the offset unchanged, so the source columns are consecutive.
  // Heights do not matter, as each row is looked up separately.
  const bool contiguous = from.width == to.width;
  const int x0 = to.x + cols.first;
  const Kernel kernel = KernelFor(dst, src);
  // This is 0 for a 1-bit destination, but only the same-format kernel uses it, and that one needs
  // at least 8 bits.
  const int bytes = dst.bitsPerPixel / 8;
  // Only the detour through RGB needs the row buffer.
  std::vector<std::uint32_t> rgb(kernel == Kernel::ThroughRgb ? xs.size() : 0);
  CachedNearestColour nearest(dst.colours, dst.colourCount);

  for (int j = rows.first; j < rows.end; ++j) {
    // Rows are found by signed pitch from the top one, so both storage orders work.
    const std::uint8_t* s = src.top + SourceAt(from.y, j, from.height, to.height) * src.pitch;
    std::uint8_t* row = dst.top + (to.y + j) * dst.pitch;
    switch (kernel) {
      case Kernel::SameFormat:
        CopySameFormat(row + x0 * bytes, s, xs.data(), n, bytes, contiguous);
        break;
      case Kernel::IndexToTrueColour:
        IndexToTrueColour(row + x0 * 4, s, xs.data(), n, src.colours, contiguous);
        break;
      case Kernel::ThroughRgb:
        ReadRgb(src, s, xs.data(), n, rgb.data());
        WriteRgb(dst, row, x0, rgb.data(), n, nearest);
        break;
    }
  }
}

}  // namespace kelvo::platform::display

// Text into a locked 8-bit surface in one palette index, from code page 932
// (TextDraw2) or UTF-8. The display
// renders the part of the text that lies inside the surface's clip rectangle
// as one-bit masks, and only their text pixels are written, so the
// background stays as it was.
//
// A mask is a bottom-up 1-bit DIB of a tile of the text, h lines high: the
// tile's line r is stored row h - 1 - r, pixel c of a row is bit 7 - c % 8 of
// byte c / 8, rows are padded to 4 bytes. Drawn into a DIB section, a text pixel is a set bit (black is
// entry 1 of its colour table); read back from a monochrome bitmap, the
// platform gives black as 0, so there a text pixel is a cleared bit.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"
#include "kelvo/platform/memory.h"
#include "kelvo/surface/context.h"

namespace {

namespace platform = kelvo::platform;

// The display refuses bitmaps with a larger side, so a mask is made for at
// most this many columns and lines of the text at a time.
constexpr std::int32_t kMaxMaskSide = 32767;

// A piece of the text box that lies inside the clip rectangle: text columns
// left..left + width - 1 and lines top..top + height - 1, drawn with the
// text's origin at target pixel (x, y).
struct TextTile {
  std::int32_t x;
  std::int32_t y;
  std::int32_t left;
  std::int32_t top;
  std::int32_t width;
  std::int32_t height;
};

// The visible columns c0..c1 and lines r0..r1 of the text, ends exclusive.
struct VisibleRange {
  std::int32_t c0, c1;
  std::int32_t r0, r1;
};

bool VisiblePart(const KELVOSURFACE& target, std::int32_t x, std::int32_t y,
                 const platform::TextExtent& extent, VisibleRange& range) {
  const std::int64_t c0 = std::max<std::int64_t>(std::int64_t{target.clip.left} - x, 0);
  const std::int64_t c1 = std::min<std::int64_t>(std::int64_t{target.clip.right} - x, extent.cx);
  const std::int64_t r0 = std::max<std::int64_t>(std::int64_t{target.clip.top} - y, 0);
  const std::int64_t r1 = std::min<std::int64_t>(std::int64_t{target.clip.bottom} - y, extent.cy);
  if (c0 >= c1 || r0 >= r1) return false;
  range = {static_cast<std::int32_t>(c0), static_cast<std::int32_t>(c1),
           static_cast<std::int32_t>(r0), static_cast<std::int32_t>(r1)};
  return true;
}

// How far a tile starting at `from` reaches towards `end`.
std::int32_t TileSide(std::int64_t from, std::int32_t end) {
  return static_cast<std::int32_t>(std::min<std::int64_t>(end - from, kMaxMaskSide));
}

std::size_t MaskStride(std::int32_t cx) { return (static_cast<std::size_t>(cx) + 31) / 32 * 4; }

// For each mask byte, its eight pixels as bytes of 0xFF (text) or 0x00, in
// the order they lie in memory.
constexpr std::array<std::uint64_t, 256> kPixelMasks = [] {
  std::array<std::uint64_t, 256> masks{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (int bit = 0; bit < 8; ++bit) {
      const int place = std::endian::native == std::endian::little ? bit : 7 - bit;
      if (byte & (0x80u >> bit)) masks[byte] |= std::uint64_t{0xFF} << (8 * place);
    }
  }
  return masks;
}();

// Writes `colour` at every pixel of the tile whose mask bit equals `textBit`.
void WriteTextPixels(const KELVOSURFACE& target, const TextTile& tile, const std::uint8_t* mask,
                     int textBit, std::uint8_t colour) {
  const std::size_t stride = MaskStride(tile.width);
  // Flipped so that a text pixel is always a set bit; empty bytes are skipped whole.
  const unsigned flip = textBit ? 0x00u : 0xFFu;
  const std::int32_t lastByte = (tile.width - 1) / 8;
  const unsigned lastMask = (0xFF00u >> (tile.width - 8 * lastByte)) & 0xFFu;
  const std::uint64_t colours = std::uint64_t{colour} * 0x0101010101010101u;
  for (std::int32_t r = 0; r < tile.height; ++r) {
    const std::uint8_t* bits = mask + static_cast<std::size_t>(tile.height - 1 - r) * stride;
    std::uint8_t* out = target.bits + target.topOffset +
                        (std::int64_t{tile.y} + tile.top + r) * target.pitch + tile.x + tile.left;
    for (std::int32_t b = 0; b <= lastByte; ++b) {
      unsigned byte = (bits[b] ^ flip) & 0xFFu;
      const bool edge = b == lastByte && lastMask != 0xFFu;
      if (b == lastByte) byte &= lastMask;
      if (byte == 0) continue;
      if (!edge) {
        // All eight pixels are inside: the others are written back as they were.
        std::uint64_t pixels;
        std::memcpy(&pixels, out + 8 * b, sizeof pixels);
        pixels = (pixels & ~kPixelMasks[byte]) | (colours & kPixelMasks[byte]);
        std::memcpy(out + 8 * b, &pixels, sizeof pixels);
        continue;
      }
      while (byte != 0) {
        const int bit = std::countl_zero(byte) - 24;  // 0 for the byte's first pixel
        out[8 * b + bit] = colour;
        byte &= ~(0x80u >> bit);
      }
    }
  }
}

KELVODIBHEADER MaskHeader(const TextTile& tile) {
  KELVODIBHEADER header{};
  header.size = sizeof(KELVODIBHEADER);
  header.width = tile.width;
  header.height = tile.height;
  header.planes = 1;
  header.bitCount = 1;
  header.compression = KELVO_BI_RGB;
  header.clrUsed = 2;
  return header;
}

constexpr KELVOCOLOR kMaskColours[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};

// The text is written with its origin moved so that the tile's first column
// and line land at the mask's (0, 0).
void DrawTileText(KELVODC dc, const TextTile& tile, const char* text, int length,
                  platform::TextEncoding encoding) {
  platform::DrawText(dc, -tile.left, -tile.top, text, length, encoding);
}

// False when no mask could be made, so that no further tile is tried.
bool DrawThroughDibSection(const KELVOSURFACE& target, KELVODC dc, const TextTile& tile,
                           const char* text, int length, platform::TextEncoding encoding,
                           std::uint8_t colour) {
  const KELVODIBHEADER header = MaskHeader(tile);
  std::uint8_t* bits = nullptr;
  KELVOBITMAP mask = kelvo::surface::Backend.createDibSection(&header, kMaskColours, &bits);
  if (mask == nullptr) return false;
  KELVOBITMAP previous = platform::SelectBitmap(dc, mask);
  if (previous != nullptr) {
    std::memset(bits, 0, MaskStride(tile.width) * static_cast<std::size_t>(tile.height));
    platform::FlushDisplay();
    DrawTileText(dc, tile, text, length, encoding);
    platform::FlushDisplay();
    WriteTextPixels(target, tile, bits, 1, colour);
    platform::SelectBitmap(dc, previous);
  }
  platform::DeleteBitmap(mask);
  return previous != nullptr;
}

bool DrawThroughMonochromeBitmap(const KELVOSURFACE& target, KELVODC dc, const TextTile& tile,
                                 const char* text, int length,
                                 platform::TextEncoding encoding, std::uint8_t colour) {
  KELVOBITMAP mask = platform::CreateMonochromeBitmap(tile.width, tile.height);
  if (mask == nullptr) return false;
  KELVOBITMAP previous = platform::SelectBitmap(dc, mask);
  if (previous == nullptr) {
    platform::DeleteBitmap(mask);
    return false;
  }
  const KELVORECT whole{0, 0, tile.width, tile.height};
  platform::FillRectWhite(dc, &whole);
  DrawTileText(dc, tile, text, length, encoding);
  platform::FlushDisplay();
  platform::SelectBitmap(dc, previous);
  void* bits = platform::AllocateBlock(MaskStride(tile.width) * static_cast<std::size_t>(tile.height));
  const bool allocated = bits != nullptr;
  if (!allocated) {
    KelvoError(KELVO_ERR_OUT_OF_MEMORY, "TextDraw2");
  } else {
    const KELVODIBHEADER header = MaskHeader(tile);
    if (platform::ReadMonochromeAsDib(mask, 0, tile.height, bits, &header) == tile.height) {
      WriteTextPixels(target, tile, static_cast<const std::uint8_t*>(bits), 0, colour);
    }
    platform::FreeBlock(bits);
  }
  platform::DeleteBitmap(mask);
  return allocated;
}

void DrawLine(const KELVOSURFACE* target, KELVODC dc, int32_t x, int32_t y, const char* text,
              platform::TextEncoding encoding, int32_t colour) {
  // Text pixels are one byte each; wider surfaces are not drawn on.
  if (target == nullptr || text == nullptr || target->bytesPerPixel != 1) return;
  const std::size_t n = std::strlen(text);
  if (n > static_cast<std::size_t>(std::numeric_limits<int>::max())) return;
  const int length = static_cast<int>(n);
  platform::TextExtent extent{};
  if (!platform::MeasureText(dc, text, length, &extent, encoding) &&
      !platform::MeasureTextOlder(dc, text, length, &extent, encoding)) {
    return;
  }
  VisibleRange range;
  if (!VisiblePart(*target, x, y, extent, range)) return;
  const auto index = static_cast<std::uint8_t>(colour);
  const bool throughDibSection = kelvo::surface::Backend.createDibSection != nullptr;
  // Masks cover the visible part only, in tiles the display can make, so
  // that text wider than a bitmap may be is still drawn where it shows.
  for (std::int64_t top = range.r0; top < range.r1; top += kMaxMaskSide) {
    for (std::int64_t left = range.c0; left < range.c1; left += kMaxMaskSide) {
      const TextTile tile{x, y, static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                          TileSide(left, range.c1), TileSide(top, range.r1)};
      const bool drawn = throughDibSection
                             ? DrawThroughDibSection(*target, dc, tile, text, length, encoding, index)
                             : DrawThroughMonochromeBitmap(*target, dc, tile, text, length,
                                                           encoding, index);
      if (!drawn) return;
    }
  }
}

}  // namespace

extern "C" void TextDraw2(KELVOSURFACE* target, KELVODC dc, int32_t x, int32_t y, const char* text,
                          int32_t colour) {
  DrawLine(target, dc, x, y, text, platform::TextEncoding::kCp932, colour);
}

extern "C" void KelvoTextDrawUTF8(const KELVOSURFACE* target, KELVODC dc, int32_t x, int32_t y,
                                  const char* text, int32_t colour) {
  DrawLine(target, dc, x, y, text, platform::TextEncoding::kUtf8, colour);
}

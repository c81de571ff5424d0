// Text into a locked 8-bit surface in one palette index, from code page 932
// (TextDraw2) or UTF-8. The display renders the text as a one-bit mask the
// size of its extent; only the mask's text pixels inside the surface's clip
// rectangle are written, so the background stays as it was.
//
// The mask is a bottom-up 1-bit DIB: text line r is stored row cy - 1 - r,
// pixel c of a row is bit 7 - c % 8 of byte c / 8, rows are padded to 4
// bytes. Drawn into a DIB section, a text pixel is a set bit (black is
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

// What part of the text box lands inside the clip rectangle.
struct TextBox {
  std::int32_t x;
  std::int32_t y;
  std::int32_t cx;
  std::int32_t cy;
  std::int32_t c0, c1;  // columns, end exclusive
  std::int32_t r0, r1;  // lines, end exclusive
};

bool VisiblePart(const KELVOSURFACE& target, std::int32_t x, std::int32_t y,
                 const platform::TextExtent& extent, TextBox& box) {
  const std::int64_t c0 = std::max<std::int64_t>(std::int64_t{target.clip.left} - x, 0);
  const std::int64_t c1 = std::min<std::int64_t>(std::int64_t{target.clip.right} - x, extent.cx);
  const std::int64_t r0 = std::max<std::int64_t>(std::int64_t{target.clip.top} - y, 0);
  const std::int64_t r1 = std::min<std::int64_t>(std::int64_t{target.clip.bottom} - y, extent.cy);
  if (c0 >= c1 || r0 >= r1) return false;
  box = {x,
         y,
         extent.cx,
         extent.cy,
         static_cast<std::int32_t>(c0),
         static_cast<std::int32_t>(c1),
         static_cast<std::int32_t>(r0),
         static_cast<std::int32_t>(r1)};
  return true;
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

// Writes `colour` at every visible pixel whose mask bit equals `textBit`.
void WriteTextPixels(const KELVOSURFACE& target, const TextBox& box, const std::uint8_t* mask,
                     int textBit, std::uint8_t colour) {
  const std::size_t stride = MaskStride(box.cx);
  // Flipped so that a text pixel is always a set bit; empty bytes are skipped whole.
  const unsigned flip = textBit ? 0x00u : 0xFFu;
  const std::int32_t firstByte = box.c0 / 8;
  const std::int32_t lastByte = (box.c1 - 1) / 8;
  const unsigned firstMask = 0xFFu >> (box.c0 % 8);
  const unsigned lastMask = (0xFF00u >> (box.c1 - 8 * lastByte)) & 0xFFu;
  const std::uint64_t colours = std::uint64_t{colour} * 0x0101010101010101u;
  for (std::int32_t r = box.r0; r < box.r1; ++r) {
    const std::uint8_t* bits = mask + static_cast<std::size_t>(box.cy - 1 - r) * stride;
    std::uint8_t* out = target.bits + target.topOffset +
                        (std::int64_t{box.y} + r) * target.pitch + box.x;
    for (std::int32_t b = firstByte; b <= lastByte; ++b) {
      unsigned byte = (bits[b] ^ flip) & 0xFFu;
      const bool edge = (b == firstByte && firstMask != 0xFFu) || (b == lastByte && lastMask != 0xFFu);
      if (b == firstByte) byte &= firstMask;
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

KELVODIBHEADER MaskHeader(const TextBox& box) {
  KELVODIBHEADER header{};
  header.size = sizeof(KELVODIBHEADER);
  header.width = box.cx;
  header.height = box.cy;
  header.planes = 1;
  header.bitCount = 1;
  header.compression = KELVO_BI_RGB;
  header.clrUsed = 2;
  return header;
}

constexpr KELVOCOLOR kMaskColours[2] = {{255, 255, 255, 0}, {0, 0, 0, 0}};

void DrawThroughDibSection(const KELVOSURFACE& target, KELVODC dc, const TextBox& box,
                           const char* text, int length, platform::TextEncoding encoding,
                           std::uint8_t colour) {
  const KELVODIBHEADER header = MaskHeader(box);
  std::uint8_t* bits = nullptr;
  KELVOBITMAP mask = kelvo::surface::Backend.createDibSection(&header, kMaskColours, &bits);
  if (mask == nullptr) return;
  KELVOBITMAP previous = platform::SelectBitmap(dc, mask);
  if (previous != nullptr) {
    std::memset(bits, 0, MaskStride(box.cx) * static_cast<std::size_t>(box.cy));
    platform::FlushDisplay();
    platform::DrawText(dc, 0, 0, text, length, encoding);
    platform::FlushDisplay();
    WriteTextPixels(target, box, bits, 1, colour);
    platform::SelectBitmap(dc, previous);
  }
  platform::DeleteBitmap(mask);
}

void DrawThroughMonochromeBitmap(const KELVOSURFACE& target, KELVODC dc, const TextBox& box,
                                 const char* text, int length, platform::TextEncoding encoding,
                                 std::uint8_t colour) {
  KELVOBITMAP mask = platform::CreateMonochromeBitmap(box.cx, box.cy);
  if (mask == nullptr) return;
  KELVOBITMAP previous = platform::SelectBitmap(dc, mask);
  if (previous == nullptr) {
    platform::DeleteBitmap(mask);
    return;
  }
  const KELVORECT whole{0, 0, box.cx, box.cy};
  platform::FillRectWhite(dc, &whole);
  platform::DrawText(dc, 0, 0, text, length, encoding);
  platform::FlushDisplay();
  platform::SelectBitmap(dc, previous);
  void* bits = platform::AllocateBlock(MaskStride(box.cx) * static_cast<std::size_t>(box.cy));
  if (bits == nullptr) {
    KelvoError(KELVO_ERR_OUT_OF_MEMORY, "TextDraw2");
  } else {
    const KELVODIBHEADER header = MaskHeader(box);
    if (platform::ReadMonochromeAsDib(mask, 0, box.cy, bits, &header) == box.cy) {
      WriteTextPixels(target, box, static_cast<const std::uint8_t*>(bits), 0, colour);
    }
    platform::FreeBlock(bits);
  }
  platform::DeleteBitmap(mask);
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
  TextBox box;
  if (!VisiblePart(*target, x, y, extent, box)) return;
  const auto index = static_cast<std::uint8_t>(colour);
  if (kelvo::surface::Backend.createDibSection != nullptr) {
    DrawThroughDibSection(*target, dc, box, text, length, encoding, index);
  } else {
    DrawThroughMonochromeBitmap(*target, dc, box, text, length, encoding, index);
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

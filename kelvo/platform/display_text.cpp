// Text on device contexts: selecting a font, measuring and drawing code
// page 932 or UTF-8 text in it. The display's lock is taken before the fonts' lock.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "kelvo/platform/code_points.h"
#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/font_objects.h"

namespace kelvo::platform {
namespace {

using display::State;
using display::TheState;

std::atomic<bool> failNextMeasure{false};

bool Characters(const char* text, int length, TextEncoding encoding, std::u32string& out) {
  if (length < 0 || (text == nullptr && length > 0)) return false;
  const std::string_view bytes(text == nullptr ? "" : text, static_cast<std::size_t>(length));
  return encoding == TextEncoding::kUtf8 ? Utf8ToCodePoints(bytes, out) : Cp932ToCodePoints(bytes, out);
}

// With both locks held; false when the text cannot be set in the font.
bool ExtentOf(KelvoFontObject& font, std::u32string_view text, TextExtent& extent) {
  const std::int64_t advance = fonts::AdvanceOf(font, text);
  if (advance < 0 || advance > std::numeric_limits<std::int32_t>::max()) return false;
  extent = {static_cast<std::int32_t>(advance), font.ascent + font.descent};
  return true;
}

int Measure(KELVODC dc, const char* text, int length, TextExtent* extent, TextEncoding encoding) {
  if (extent == nullptr) return 0;
  std::u32string characters;
  if (!Characters(text, length, encoding, characters)) return 0;
  State& state = TheState();
  std::lock_guard displayGuard(state.lock);
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (context == nullptr) return 0;
  auto fontsGuard = fonts::Lock();
  KelvoFontObject* font = fonts::Resolve(context->font);
  return font != nullptr && ExtentOf(*font, characters, *extent) ? 1 : 0;
}

// The value of black in a 1-bit bitmap: a DIB section's colour table says
// which of its two entries is darker; a monochrome bitmap holds black as 0.
std::uint8_t BlackIn(const KelvoBitmapObject& bitmap) {
  if (!bitmap.hasColors || bitmap.colorCount < 2) return 0;
  const auto darkness = [](const KELVOCOLOR& c) {
    return c.red * c.red + c.green * c.green + c.blue * c.blue;
  };
  return darkness(bitmap.colors[1]) < darkness(bitmap.colors[0]) ? 1 : 0;
}

// The glyph's pixels that fall inside `cell`, a rectangle of the bitmap, at
// (gx, gy). A glyph row's bytes go in whole, shifted to the bitmap's bit
// position, after the columns outside the cell are masked off. Kept out of
// line: inlined into the loop over the characters, its row loop loses
// registers to that loop's state and runs measurably slower.
[[gnu::noinline]] void PlotGlyph(KelvoBitmapObject& bitmap, const fonts::Glyph& glyph, int gx, int gy,
               const KELVORECT& cell, std::uint8_t black) {
  const int top = std::max(cell.top, gy);
  const int bottom = std::min(cell.bottom, gy + glyph.rows);
  for (int y = top; y < bottom; ++y) {
    const std::uint8_t* from = glyph.bits.data() + static_cast<std::ptrdiff_t>(y - gy) * glyph.pitch;
    std::uint8_t* row = bitmap.top + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    for (int k = 0; k < glyph.pitch; ++k) {
      int bits = from[k];
      const int x = gx + 8 * k;  // the column of the byte's first bit
      if (x < cell.left) bits &= 0xFF >> std::min(cell.left - x, 8);
      if (x + 8 > cell.right) bits &= (0xFF << std::min(x + 8 - cell.right, 8)) & 0xFF;
      if (bits == 0) continue;
      const int byte = x >= 0 ? x / 8 : (x - 7) / 8;
      const int shift = x - 8 * byte;
      // Bits left after masking lie inside the cell, so their bytes are in the row.
      const auto high = static_cast<std::uint8_t>(bits >> shift);
      const auto low = static_cast<std::uint8_t>(bits << (8 - shift));
      if (high != 0) row[byte] = static_cast<std::uint8_t>(black ? row[byte] | high : row[byte] & ~high);
      if (low != 0) {
        row[byte + 1] = static_cast<std::uint8_t>(black ? row[byte + 1] | low : row[byte + 1] & ~low);
      }
    }
  }
}

}  // namespace

KELVOFONT SelectFont(KELVODC dc, KELVOFONT font) {
  State& state = TheState();
  std::lock_guard displayGuard(state.lock);
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (context == nullptr) return nullptr;
  auto fontsGuard = fonts::Lock();
  if (font != nullptr && !fonts::IsLive(font)) return nullptr;
  return std::exchange(context->font, font);
}

KELVOFONT SelectedFont(KELVODC dc) {
  State& state = TheState();
  std::lock_guard displayGuard(state.lock);
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  return context == nullptr ? nullptr : context->font;
}

int MeasureText(KELVODC dc, const char* text, int length, TextExtent* extent, TextEncoding encoding) {
  if (failNextMeasure.exchange(false)) return 0;
  return Measure(dc, text, length, extent, encoding);
}

int MeasureTextOlder(KELVODC dc, const char* text, int length, TextExtent* extent,
                     TextEncoding encoding) {
  return Measure(dc, text, length, extent, encoding);
}

void FailNextMeasureText() { failNextMeasure = true; }

int DrawText(KELVODC dc, int x, int y, const char* text, int length, TextEncoding encoding) {
  std::u32string characters;
  if (!Characters(text, length, encoding, characters)) return 0;
  State& state = TheState();
  std::lock_guard displayGuard(state.lock);
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (context == nullptr) return 0;
  KelvoBitmapObject* bitmap = display::TargetOf(state, dc);
  if (bitmap == nullptr || bitmap->bitsPerPixel != 1) return 0;
  auto fontsGuard = fonts::Lock();
  KelvoFontObject* font = fonts::Resolve(context->font);
  TextExtent extent;
  if (font == nullptr || !ExtentOf(*font, characters, extent)) return 0;
  // Glyphs that overhang their advance (italics, some accents) are cut at
  // the cell, so that nothing lands outside what was measured.
  const auto clamp = [](std::int64_t v, int high) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, 0, high));
  };
  const KELVORECT cell{clamp(x, bitmap->width), clamp(y, bitmap->height),
                       clamp(std::int64_t{x} + extent.cx, bitmap->width),
                       clamp(std::int64_t{y} + extent.cy, bitmap->height)};
  if (cell.left >= cell.right || cell.top >= cell.bottom) return 1;
  const std::uint8_t black = BlackIn(*bitmap);
  std::int64_t pen = x;
  for (char32_t character : characters) {
    const fonts::Glyph* glyph = fonts::GlyphOf(*font, character);  // rendered by ExtentOf
    if (glyph == nullptr) return 0;
    if (pen + glyph->left < cell.right && pen + glyph->left + glyph->width > cell.left) {
      PlotGlyph(*bitmap, *glyph, static_cast<int>(pen + glyph->left),
                static_cast<int>(std::int64_t{y} + font->ascent - glyph->top), cell, black);
    }
    pen += glyph->advance;
  }
  return 1;
}

}  // namespace kelvo::platform

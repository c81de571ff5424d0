// One 40-character line at 16 pixels: TextDraw2 into an 8-bit surface,
// against FreeType's own monochrome rendering of the same string into a
// one-bit buffer (the floor) and SDL2_ttf's solid rendering of the same
// string in the same face (the peer).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

namespace kelvo::bench {
namespace {

constexpr int kPixels = 16;
constexpr const char* kFace = "IPAGothic";
// The FreeType and SDL2_ttf runs draw this string and TextDraw2 draws kCp932, so a change to one
// must be made in the other or the timings no longer compare.
constexpr const char* kUtf8 =
    "Sprites \xe3\x83\x86\xe3\x82\xad\xe3\x82\xb9\xe3\x83\x88\xe6\x8f\x8f\xe7\x94\xbb"
    " in 8-bit colour at 16 px!";
// The same 40 characters in code page 932.
constexpr const char* kCp932 = "Sprites \x83\x65\x83\x4c\x83\x58\x83\x67\x95\x60\x89\xe6 in 8-bit colour at 16 px!";

// Asks fontconfig for the file of the face. Matching picks the closest installed font, so a
// missing face can yield another font's file; the abort comes only when no path is found at all.
std::string FacePath() {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFace));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  std::string path;
  if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    // The string belongs to the match pattern, so it is copied before that pattern is destroyed.
    path = reinterpret_cast<const char*>(file);
  }
  FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  if (path.empty()) std::abort();
  return path;
}

// Decodes UTF-8 for FT_Load_Char, which takes code points. The lead byte alone decides the length,
// so the text must be well-formed and end in a zero byte.
std::u32string CodePoints(const char* utf8) {
  std::u32string out;
  for (const auto* p = reinterpret_cast<const unsigned char*>(utf8); *p != 0;) {
    const int length = *p < 0x80 ? 1 : *p < 0xE0 ? 2 : *p < 0xF0 ? 3 : 4;
    // The mask keeps the payload bits of the lead byte: for E3 83 86 the length is 3 and the mask
    // 0x0F, leaving 3, and the two following bytes make it 0xC3 and then 0x30C6.
    char32_t c = length == 1 ? *p : *p & (0x7F >> length);
    for (int i = 1; i < length; ++i) c = (c << 6) | (p[i] & 0x3F);
    out.push_back(c);
    p += length;
  }
  return out;
}

// Context, font and lock are set up once outside the loop, so only the drawing is timed. Each pass
// draws over the last one without clearing.
void BM_TextDraw2(benchmark::State& state) {
  KELVO ctx{};
  KelvoInit(&ctx);
  KelvoSize(&ctx, 640, 32, KELVO_NO_PATTERN, nullptr);
  KELVODC dc = platform::CreateMemoryDC();
  KELVOFONT font = platform::CreateFont(kFace, kPixels, platform::kFontWeightNormal, false);
  platform::SelectFont(dc, font);
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, &ctx)) std::abort();
  for (auto _ : state) {
    TextDraw2(&surface, dc, 4, 4, kCp932, 255);
    benchmark::DoNotOptimize(ctx.bits);
  }
  // The lock is released before the context ends, and the DC is deleted before the font that is
  // still selected into it.
  KelvoUnlock(&ctx);
  platform::DeleteDC(dc);
  platform::DeleteFont(font);
  KelvoEnd(&ctx);
}
BENCHMARK(BM_TextDraw2);

// Each glyph loaded, hinted and rendered in monochrome, then its bits put
// into a one-bit line buffer at the pen.
void BM_FreeTypeMonochromeFloor(benchmark::State& state) {
  FT_Library library;
  FT_Face face;
  if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FacePath().c_str(), 0, &face) != 0) {
    std::abort();
  }
  FT_Set_Pixel_Sizes(face, 0, kPixels);
  const std::u32string text = CodePoints(kUtf8);
  // FreeType gives these metrics in 64ths of a pixel, hence the shift by 6. The descender is
  // negative below the baseline: 896 and -128 give an ascent of 14 and a height of 16.
  const int ascent = static_cast<int>(face->size->metrics.ascender >> 6);
  const int height = ascent + static_cast<int>(-face->size->metrics.descender >> 6);
  constexpr int kLineBytes = 1024 / 8;
  std::vector<std::uint8_t> line(static_cast<std::size_t>(kLineBytes * height));
  for (auto _ : state) {
    // Glyph bits are ORed in, so the line must start empty on every pass; the clearing is part of
    // the measured time.
    std::fill(line.begin(), line.end(), 0);
    int pen = 0;
    for (char32_t c : text) {
      // The next load overwrites the face's single glyph slot, so the bits are copied out at once.
      // A character that fails to load is skipped without moving the pen.
      if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot slot = face->glyph;
      const FT_Bitmap& bitmap = slot->bitmap;
      for (unsigned r = 0; r < bitmap.rows; ++r) {
        // bitmap_top counts up from the baseline while line rows count down from the top: with
        // ascent 14 and a top of 12, the glyph's first row lands on row 2.
        const int y = ascent - slot->bitmap_top + static_cast<int>(r);
        // A glyph may reach beyond the face's ascent or descent, and the column test below does
        // the same for the sides; both keep the write inside the buffer.
        if (y < 0 || y >= height) continue;
        for (unsigned col = 0; col < bitmap.width; ++col) {
          const int x = pen + slot->bitmap_left + static_cast<int>(col);
          if (x < 0 || x >= kLineBytes * 8) continue;
          // The leftmost pixel is the highest bit of its byte: column 10 is in byte 1, shifted
          // right by 5.
          if ((bitmap.buffer[r * static_cast<unsigned>(bitmap.pitch) + col / 8] >> (7 - col % 8)) & 1)
            line[static_cast<std::size_t>(y * kLineBytes + x / 8)] |=
                static_cast<std::uint8_t>(0x80u >> (x % 8));
        }
      }
      pen += static_cast<int>(slot->advance.x >> 6);
    }
    benchmark::DoNotOptimize(line.data());
  }
  // The face goes first, since FT_Done_FreeType also destroys the faces the library still holds.
  FT_Done_Face(face);
  FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeMonochromeFloor);

// Each pass gets a new surface from SDL2_ttf and frees it, so the time includes that allocation,
// unlike the two runs above that reuse their buffer.
void BM_SdlTtfRenderSolidPeer(benchmark::State& state) {
  if (TTF_Init() != 0) std::abort();
  TTF_Font* font = TTF_OpenFont(FacePath().c_str(), kPixels);
  if (font == nullptr) std::abort();
  const SDL_Color white{255, 255, 255, 255};
  for (auto _ : state) {
    SDL_Surface* surface = TTF_RenderUTF8_Solid(font, kUtf8, white);
    benchmark::DoNotOptimize(surface);
    SDL_FreeSurface(surface);
  }
  TTF_CloseFont(font);
  TTF_Quit();
}
BENCHMARK(BM_SdlTtfRenderSolidPeer);

}  // namespace
}  // namespace kelvo::bench

BENCHMARK_MAIN();

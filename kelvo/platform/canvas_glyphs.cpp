// The browser's glyphs: its own fonts drawn on a canvas, and every pixel
// covered by half or more taken into the one-bit mask. The browser falls
// back to another of its fonts for a character the family lacks, so a font
// needs no stand-in faces of its own.
#include <emscripten.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "kelvo/platform/font_objects.h"

namespace kelvo::platform::fonts {
namespace {

constexpr const char* kFallbackFamilies = "\"IPAGothic\", \"Noto Sans CJK JP\", sans-serif";

// The font's ascent and descent, rounded outwards to whole pixels.
EM_JS(void, MeasureFontCss, (const char* css, int* ascent, int* descent), {
  const canvas = Module.kelvoGlyphCanvas ||
                 (Module.kelvoGlyphCanvas = document.createElement("canvas"));
  const context = canvas.getContext("2d", {willReadFrequently : true});
  context.font = UTF8ToString(css);
  const metrics = context.measureText("Mg");
  HEAP32[ascent >> 2] = Math.ceil(metrics.fontBoundingBoxAscent);
  HEAP32[descent >> 2] = Math.ceil(metrics.fontBoundingBoxDescent);
});

// Draws the character in black with its pen at (penX, baseline) of a
// width x height picture, writes each pixel's coverage (0..255) to
// `coverage`, and returns the character's advance in whole pixels.
EM_JS(int, DrawCharacterCss, (const char* css, int character, int width, int height, int penX,
                              int baseline, unsigned char* coverage), {
  const canvas = Module.kelvoGlyphCanvas ||
                 (Module.kelvoGlyphCanvas = document.createElement("canvas"));
  if (canvas.width < width) canvas.width = width;
  if (canvas.height < height) canvas.height = height;
  const context = canvas.getContext("2d", {willReadFrequently : true});
  context.clearRect(0, 0, canvas.width, canvas.height);
  context.font = UTF8ToString(css);
  context.textBaseline = "alphabetic";
  context.fillStyle = "#000";
  const text = String.fromCodePoint(character);
  context.fillText(text, penX, baseline);
  const pixels = context.getImageData(0, 0, width, height).data;
  for (let i = 0; i < width * height; ++i) HEAPU8[coverage + i] = pixels[i * 4 + 3];
  return Math.round(context.measureText(text).width);
});

}  // namespace

// The browser's own font for a character the family lacks.
struct FaceSet {
  std::string css;  // the canvas's font: style, weight, size and families
};

bool FindFace(const char* name, int weight, bool italic, FaceFile& found) {
  try {
    const bool named = name != nullptr && *name != '\0';
    found.family = named ? name : "IPAGothic";
    found.path = named ? "\"" + found.family + "\", " + kFallbackFamilies : kFallbackFamilies;
    found.index = 0;
    // The browser synthesises the styles its fonts lack.
    found.needsEmbolden = weight >= 600;
    found.needsOblique = italic;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool OpenFaces(const FaceFile& file, KelvoFontObject& font) {
  try {
    auto faces = std::make_unique<FaceSet>();
    faces->css = std::string(font.italic ? "italic " : "") + std::to_string(font.weight) + " " +
                 std::to_string(font.pixelHeight) + "px " + file.path;
    MeasureFontCss(faces->css.c_str(), &font.ascent, &font.descent);
    font.faces = std::move(faces);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

Glyph Render(KelvoFontObject& font, char32_t character) {
  Glyph glyph;
  // Control characters draw as nothing in any font.
  if (character < 0x20) return glyph;
  try {
    // Room for overhangs of a whole em on each side (italics lean out).
    const int margin = font.pixelHeight;
    const int width = 2 * font.pixelHeight + 2 * margin;
    const int height = font.ascent + font.descent + 2 * margin;
    const int baseline = margin + font.ascent;
    std::vector<unsigned char> coverage(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    glyph.advance = DrawCharacterCss(font.faces->css.c_str(), static_cast<int>(character), width, height,
                                     margin, baseline, coverage.data());
    const auto inked = [&](int x, int y) { return coverage[static_cast<std::size_t>(y * width + x)] >= 128; };
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (!inked(x, y)) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return glyph;
    glyph.left = left - margin;
    glyph.top = baseline - top;
    glyph.width = right - left + 1;
    glyph.rows = bottom - top + 1;
    glyph.pitch = (glyph.width + 7) / 8;
    glyph.bits.assign(static_cast<std::size_t>(glyph.pitch * glyph.rows), 0);
    for (int r = 0; r < glyph.rows; ++r) {
      for (int c = 0; c < glyph.width; ++c) {
        if (!inked(left + c, top + r)) continue;
        auto& byte = glyph.bits[static_cast<std::size_t>(r * glyph.pitch + c / 8)];
        byte = static_cast<std::uint8_t>(byte | (0x80u >> (c % 8)));
      }
    }
  } catch (const std::bad_alloc&) {
    return Glyph{};
  }
  return glyph;
}

}  // namespace kelvo::platform::fonts

// Here, where the faces are a complete type.
KelvoFontObject::KelvoFontObject() = default;
KelvoFontObject::~KelvoFontObject() = default;

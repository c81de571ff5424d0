// Fonts: FreeType faces at a pixel size, with their glyphs rendered once in
// monochrome and kept for as long as the font lives.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cstring>
#include <new>

#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/font_objects.h"

namespace kelvo::platform {
namespace fonts {
namespace {

constexpr int kMaxPixelHeight = 1024;
constexpr int kDefaultPixelHeight = 16;

struct FontState {
  std::mutex lock;
  FT_Library library = nullptr;
  std::unordered_map<const void*, std::unique_ptr<KelvoFontObject>> live;
  std::unique_ptr<KelvoFontObject> defaultFont;
};

// Made on first use and never destroyed, like the display's state.
FontState& TheFonts() {
  static FontState* state = new FontState;
  return *state;
}

FT_Library Library(FontState& state) {
  if (state.library == nullptr && FT_Init_FreeType(&state.library) != 0) state.library = nullptr;
  return state.library;
}

// With the fonts' lock held.
std::unique_ptr<KelvoFontObject> LoadFont(const FaceFile& file, int pixelHeight, int weight, bool italic) {
  auto font = std::unique_ptr<KelvoFontObject>(new (std::nothrow) KelvoFontObject);
  if (!font) return nullptr;
  font->own.face = OpenFace(file, pixelHeight);
  if (font->own.face == nullptr) return nullptr;
  try {
    font->family = file.family;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  font->own.embolden = file.needsEmbolden;
  font->own.oblique = file.needsOblique;
  font->pixelHeight = pixelHeight;
  font->weight = weight;
  font->italic = italic;
  // Scalable faces have these rounded outwards to whole pixels already.
  const FT_Size_Metrics& metrics = font->own.face->size->metrics;
  font->ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  font->descent = static_cast<int>((-metrics.descender + 63) >> 6);
  return font;
}

bool CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph) {
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  glyph.pitch = (glyph.width + 7) / 8;
  glyph.bits.assign(static_cast<std::size_t>(glyph.pitch) * static_cast<std::size_t>(glyph.rows), 0);
  for (int r = 0; r < glyph.rows; ++r) {
    const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
    std::uint8_t* to = glyph.bits.data() + static_cast<std::ptrdiff_t>(r) * glyph.pitch;
    if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
      std::memcpy(to, from, static_cast<std::size_t>(glyph.pitch));
    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
      // An embedded grey bitmap: half coverage or more is a pixel.
      for (int c = 0; c < glyph.width; ++c) {
        if (from[c] >= 128) to[c / 8] = static_cast<std::uint8_t>(to[c / 8] | (0x80u >> (c % 8)));
      }
    } else {
      return false;
    }
  }
  return true;
}

// A glyph that cannot be loaded is shown as nothing, with no advance.
Glyph Render(KelvoFontObject& font, char32_t character) {
  Glyph glyph;
  const FaceGlyph from = FaceFor(font, character);
  const StyledFace& styled = *from.face;
  FT_Int32 flags = FT_LOAD_TARGET_MONO;
  // The synthetic styles work on outlines only.
  if (styled.embolden || styled.oblique) flags |= FT_LOAD_NO_BITMAP;
  if (FT_Load_Glyph(styled.face, from.index, flags) != 0) return glyph;
  FT_GlyphSlot slot = styled.face->glyph;
  if (styled.oblique) FT_GlyphSlot_Oblique(slot);
  if (styled.embolden) FT_GlyphSlot_Embolden(slot);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) {
    return glyph;
  }
  glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  glyph.left = slot->bitmap_left;
  glyph.top = slot->bitmap_top;
  if (!CopyBitmap(slot->bitmap, glyph)) {
    const int advance = glyph.advance;
    glyph = Glyph{};
    glyph.advance = advance;
  }
  return glyph;
}

}  // namespace

std::unique_lock<std::mutex> Lock() { return std::unique_lock(TheFonts().lock); }

bool IsLive(KELVOFONT font) { return font != nullptr && TheFonts().live.contains(font); }

FT_Face OpenFace(const FaceFile& file, int pixelHeight) {
  FT_Library library = Library(TheFonts());
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

KelvoFontObject* Resolve(KELVOFONT font) {
  FontState& state = TheFonts();
  if (font != nullptr) return IsLive(font) ? font : nullptr;
  if (!state.defaultFont) {
    FaceFile file;
    if (!FindFace(nullptr, kFontWeightNormal, false, file)) return nullptr;
    state.defaultFont = LoadFont(file, kDefaultPixelHeight, kFontWeightNormal, false);
  }
  return state.defaultFont.get();
}

const Glyph* GlyphOf(KelvoFontObject& font, char32_t character) {
  const bool first = character < font.firstGlyphs.size();
  if (first && font.firstGlyphs[character] != nullptr) return font.firstGlyphs[character];
  try {
    auto found = font.glyphs.find(character);
    if (found == font.glyphs.end()) found = font.glyphs.emplace(character, Render(font, character)).first;
    if (first) font.firstGlyphs[character] = &found->second;
    return &found->second;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

std::int64_t AdvanceOf(KelvoFontObject& font, std::u32string_view text) {
  std::int64_t advance = 0;
  for (char32_t character : text) {
    const Glyph* glyph = GlyphOf(font, character);
    if (glyph == nullptr) return -1;
    advance += glyph->advance;
  }
  return advance;
}

}  // namespace fonts

KELVOFONT CreateFont(const char* face, int pixelHeight, int weight, bool italic) {
  if (pixelHeight < 1 || pixelHeight > fonts::kMaxPixelHeight) return nullptr;
  fonts::FaceFile file;
  if (!fonts::FindFace(face, weight, italic, file)) return nullptr;
  fonts::FontState& state = fonts::TheFonts();
  std::lock_guard guard(state.lock);
  std::unique_ptr<KelvoFontObject> font = fonts::LoadFont(file, pixelHeight, weight, italic);
  if (!font) return nullptr;
  KELVOFONT handle = font.get();
  try {
    state.live.emplace(handle, std::move(font));
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  return handle;
}

void DeleteFont(KELVOFONT font) {
  display::State& display = display::TheState();
  std::lock_guard displayGuard(display.lock);
  fonts::FontState& state = fonts::TheFonts();
  std::lock_guard guard(state.lock);
  if (!fonts::IsLive(font)) return;
  display.dcs.ForEach([font](KelvoDeviceContextObject& dc) {
    if (dc.font == font) dc.font = nullptr;
  });
  state.live.erase(font);
}

std::string FontFamily(KELVOFONT font) {
  std::lock_guard guard(fonts::TheFonts().lock);
  try {
    return fonts::IsLive(font) ? font->family : std::string();
  } catch (const std::bad_alloc&) {
    return {};
  }
}

int LiveFontCount() {
  std::lock_guard guard(fonts::TheFonts().lock);
  return static_cast<int>(fonts::TheFonts().live.size());
}

}  // namespace kelvo::platform

KelvoFontObject::~KelvoFontObject() {
  for (const kelvo::platform::fonts::StandInFace& standIn : standIns) FT_Done_Face(standIn.styled.face);
  if (own.face != nullptr) FT_Done_Face(own.face);
}

// The desktop's glyphs: FreeType faces at a pixel size, rendered in
// monochrome.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cstring>
#include <new>

#include "kelvo/platform/freetype_faces.h"

namespace kelvo::platform::fonts {
namespace {

// Made on first use, with the fonts' lock held, and never destroyed, like
// the fonts' own state.
FT_Library Library() {
  static FT_Library library = nullptr;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) library = nullptr;
  return library;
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

}  // namespace

FaceSet::~FaceSet() {
  for (const StandInFace& standIn : standIns) FT_Done_Face(standIn.styled.face);
  if (own.face != nullptr) FT_Done_Face(own.face);
}

FT_Face OpenFace(const FaceFile& file, int pixelHeight) {
  FT_Library library = Library();
  FT_Face face = nullptr;
  if (library == nullptr || FT_New_Face(library, file.path.c_str(), file.index, &face) != 0) return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  return face;
}

bool OpenFaces(const FaceFile& file, KelvoFontObject& font) {
  font.faces.reset(new (std::nothrow) FaceSet);
  if (!font.faces) return false;
  font.faces->own.face = OpenFace(file, font.pixelHeight);
  if (font.faces->own.face == nullptr) return false;
  font.faces->own.embolden = file.needsEmbolden;
  font.faces->own.oblique = file.needsOblique;
  // Scalable faces have these rounded outwards to whole pixels already.
  const FT_Size_Metrics& metrics = font.faces->own.face->size->metrics;
  font.ascent = static_cast<int>((metrics.ascender + 63) >> 6);
  font.descent = static_cast<int>((-metrics.descender + 63) >> 6);
  return true;
}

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

}  // namespace kelvo::platform::fonts

// Here, where the faces are a complete type.
KelvoFontObject::KelvoFontObject() = default;
KelvoFontObject::~KelvoFontObject() = default;

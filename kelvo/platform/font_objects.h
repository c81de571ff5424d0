// The fonts behind the handles, their glyphs and the one registry that owns
// them. Private to the fonts stand-in. FreeType faces are not safe to share
// between threads, so every call holds the fonts' lock while it works; a
// call that also needs the display takes the display's lock first.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "kelvo/platform/fonts.h"

namespace kelvo::platform::fonts {

// One character's one-bit picture and how far it moves the pen. Pixel
// (c, r) of the picture is bit 7 - c % 8 of byte r * pitch + c / 8, and
// lands at pen + left, baseline - top + r.
struct Glyph {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  int pitch = 0;
  std::vector<std::uint8_t> bits;

  bool IsSet(int c, int r) const {
    return (bits[static_cast<std::size_t>(r * pitch + c / 8)] >> (7 - c % 8)) & 1u;
  }
};

// Where fontconfig found a face, and what it has of the style asked for.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool needsEmbolden = false;
  bool needsOblique = false;
};

// A face to render glyphs from, at the font's pixel height, with the
// synthetic styles it needs to look like the font asked for.
struct StyledFace {
  FT_Face face = nullptr;
  bool embolden = false;
  bool oblique = false;
};

// A face loaded to draw the characters a font's own face lacks.
struct StandInFace {
  StyledFace styled;
  std::string path;
  int index = 0;
};

}  // namespace kelvo::platform::fonts

struct KelvoFontObject {
  kelvo::platform::fonts::StyledFace own;
  std::string family;
  int pixelHeight = 0;
  int weight = 0;
  bool italic = false;
  // Loaded as characters need them, and kept with the font.
  std::vector<kelvo::platform::fonts::StandInFace> standIns;
  int ascent = 0;
  int descent = 0;
  // Rendered once per character: text is drawn far more often than fonts change.
  std::unordered_map<char32_t, kelvo::platform::fonts::Glyph> glyphs;
  // The same glyphs of the first 256 characters, found without hashing; the
  // map's elements never move, so the pointers stay good.
  std::array<const kelvo::platform::fonts::Glyph*, 256> firstGlyphs{};

  ~KelvoFontObject();
};

namespace kelvo::platform::fonts {

// The face for a name and style: the installed one of that family, else the
// Japanese Gothic; nothing when fontconfig finds neither.
bool FindFace(const char* name, int weight, bool italic, FaceFile& found);
// An installed face that has the character, the closest to the family and
// style that fontconfig finds; nothing when no installed face has it.
bool FindFaceWith(char32_t character, const std::string& family, int weight, bool italic,
                  FaceFile& found);

// With the fonts' lock held (Lock()):
std::unique_lock<std::mutex> Lock();
// The font a handle names, or the default font for null; null when the
// handle is not a live font or the default cannot be made.
KelvoFontObject* Resolve(KELVOFONT font);
// The glyph of a character, rendered on first use; null when memory is short.
const Glyph* GlyphOf(KelvoFontObject& font, char32_t character);
// True when the handle is a live font (not the default).
bool IsLive(KELVOFONT font);
// A FreeType face of the file at the pixel height, or null.
FT_Face OpenFace(const FaceFile& file, int pixelHeight);
// The face to render a character from and its glyph index in it: the
// font's own face when it has the character, else a stand-in that has it;
// the own face's missing-glyph box when no installed face has it.
struct FaceGlyph {
  const StyledFace* face;
  FT_UInt index;
};
FaceGlyph FaceFor(KelvoFontObject& font, char32_t character);

// The sum of the advances of the characters; -1 when a glyph cannot be had.
std::int64_t AdvanceOf(KelvoFontObject& font, std::u32string_view text);

}  // namespace kelvo::platform::fonts

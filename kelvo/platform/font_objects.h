// The fonts behind the handles, their glyphs and the one registry that owns
// them. Private to the fonts stand-in. Faces are not safe to share between
// threads, so every call holds the fonts' lock while it works; a call that
// also needs the display takes the display's lock first. Where glyphs come
// from is the platform's: FreeType faces on the desktop, a canvas in the
// browser.
#pragma once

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

// Where a face was found (a file on the desktop, a font family in the
// browser), and what it has of the style asked for.
struct FaceFile {
  std::string path;
  int index = 0;
  std::string family;
  bool needsEmbolden = false;
  bool needsOblique = false;
};

// The platform's faces that a font renders its glyphs from.
struct FaceSet;

}  // namespace kelvo::platform::fonts

struct KelvoFontObject {
  std::unique_ptr<kelvo::platform::fonts::FaceSet> faces;
  std::string family;
  int pixelHeight = 0;
  int weight = 0;
  bool italic = false;
  int ascent = 0;
  int descent = 0;
  // Rendered once per character: text is drawn far more often than fonts change.
  std::unordered_map<char32_t, kelvo::platform::fonts::Glyph> glyphs;
  // The same glyphs of the first 256 characters, found without hashing; the
  // map's elements never move, so the pointers stay good.
  std::array<const kelvo::platform::fonts::Glyph*, 256> firstGlyphs{};

  KelvoFontObject();
  ~KelvoFontObject();
  KelvoFontObject(const KelvoFontObject&) = delete;
  KelvoFontObject& operator=(const KelvoFontObject&) = delete;
};

namespace kelvo::platform::fonts {

// The face for a name and style: the installed one of that family, else the
// Japanese Gothic; nothing when neither is found.
bool FindFace(const char* name, int weight, bool italic, FaceFile& found);
// Opens the font's faces from the file at font.pixelHeight and sets its
// ascent and descent; false when the face cannot be loaded.
bool OpenFaces(const FaceFile& file, KelvoFontObject& font);
// A character's glyph; one that cannot be rendered is nothing, with no advance.
Glyph Render(KelvoFontObject& font, char32_t character);

// With the fonts' lock held (Lock()):
std::unique_lock<std::mutex> Lock();
// The font a handle names, or the default font for null; null when the
// handle is not a live font or the default cannot be made.
KelvoFontObject* Resolve(KELVOFONT font);
// The glyph of a character, rendered on first use; null when memory is short.
const Glyph* GlyphOf(KelvoFontObject& font, char32_t character);
// True when the handle is a live font (not the default).
bool IsLive(KELVOFONT font);

// The sum of the advances of the characters; -1 when a glyph cannot be had.
std::int64_t AdvanceOf(KelvoFontObject& font, std::u32string_view text);

}  // namespace kelvo::platform::fonts

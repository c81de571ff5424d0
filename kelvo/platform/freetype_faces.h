// The desktop's faces behind a font: FreeType faces that fontconfig found.
// Private to the fonts stand-in, with the fonts' lock held.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "kelvo/platform/font_objects.h"

namespace kelvo::platform::fonts {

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

struct FaceSet {
  StyledFace own;
  // Loaded as characters need them, and kept with the font.
  std::vector<StandInFace> standIns;

  FaceSet() = default;
  ~FaceSet();
  FaceSet(const FaceSet&) = delete;
  FaceSet& operator=(const FaceSet&) = delete;
};

// An installed face that has the character, the closest to the family and
// style that fontconfig finds; nothing when no installed face has it.
bool FindFaceWith(char32_t character, const std::string& family, int weight, bool italic,
                  FaceFile& found);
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

}  // namespace kelvo::platform::fonts

// Characters a font's own face lacks, drawn from other installed faces: the
// faces already loaded for the font are asked first, so fontconfig is asked
// once per face rather than once per character.
#include <new>

#include "kelvo/platform/freetype_faces.h"

namespace kelvo::platform::fonts {
namespace {

bool IsLoaded(const KelvoFontObject& font, const FaceFile& file) {
  for (const StandInFace& standIn : font.faces->standIns) {
    if (standIn.path == file.path && standIn.index == file.index) return true;
  }
  return false;
}

// The face fontconfig finds for the character, loaded and kept with the
// font; null when there is none or it cannot be loaded.
const StandInFace* LoadStandIn(KelvoFontObject& font, char32_t character) {
  FaceFile file;
  if (!FindFaceWith(character, font.family, font.weight, font.italic, file)) return nullptr;
  // A face loaded already that fontconfig says has the character and
  // FreeType says has not: nothing more can be found.
  if (IsLoaded(font, file)) return nullptr;
  FT_Face face = OpenFace(file, font.pixelHeight);
  if (face == nullptr) return nullptr;
  if (FT_Get_Char_Index(face, character) == 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  try {
    font.faces->standIns.push_back({StyledFace{face, file.needsEmbolden, file.needsOblique}, file.path, file.index});
    return &font.faces->standIns.back();
  } catch (const std::bad_alloc&) {
    FT_Done_Face(face);
    return nullptr;
  }
}

}  // namespace

FaceGlyph FaceFor(KelvoFontObject& font, char32_t character) {
  const FT_UInt own = FT_Get_Char_Index(font.faces->own.face, character);
  // Control characters draw as nothing in any face.
  if (own != 0 || character < 0x20) return {&font.faces->own, own};
  for (const StandInFace& standIn : font.faces->standIns) {
    const FT_UInt index = FT_Get_Char_Index(standIn.styled.face, character);
    if (index != 0) return {&standIn.styled, index};
  }
  if (const StandInFace* standIn = LoadStandIn(font, character)) {
    return {&standIn->styled, FT_Get_Char_Index(standIn->styled.face, character)};
  }
  return {&font.faces->own, 0};
}

}  // namespace kelvo::platform::fonts

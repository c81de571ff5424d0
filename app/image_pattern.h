// Images the tool opens beside archives: a BMP or PNG of any common form
// (indexed, or true colour with or without alpha) becomes its cells as
// patterns 0 up, so that a ROP table can be made for any palette an artist
// has and a sprite sheet is seen cell by cell.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/sheet_choice.h"

namespace tintora {

// True for a name ending in ".bmp" or ".png", in any case; the open command
// reads every other name as a DAR archive.
bool IsImageFileName(std::string_view fileName);

// Registers the image's cells as the choice cuts and keys them. An indexed
// image keeps its palette and indices; a true-colour one is mapped onto
// TrueColourPalette. Returns the cells registered, or 0 with the reason in
// plain English in *problem.
std::int32_t EntryImageCells(const std::string& fileName, const SheetChoice& choice,
                             std::string* problem);

}  // namespace tintora

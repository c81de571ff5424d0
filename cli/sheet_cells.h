// Sprite sheets cut into cells by the library's image registration, for
// "kelvo dar pack --cells", straight from their files. The cells stay
// registered, pointing into the sheet's image, until the store is emptied.
#pragma once

#include <cstdint>
#include <string>

#include "cli/indexed_image.h"

namespace kelvo::cli {

// Registers the cells of the sheet at `path` from slot PatCount on and
// returns how many there are; `sheet` is the picture as read (for its size),
// `mappedOnto` the palette a true-colour sheet was mapped onto (else null),
// `key` as PatEntryImageFile takes it. A RunError names the sheet when there
// are none.
std::int32_t RegisterCells(const IndexedImage& sheet, const std::string& path, std::int32_t cellWidth,
                           std::int32_t cellHeight, std::int32_t key, const Palette* mappedOnto);

// A registered cell's pixels as the archive writer takes them.
PATDARENTRY CellEntry(std::int32_t number, std::int32_t hotX, std::int32_t hotY, const char* name);

}  // namespace kelvo::cli

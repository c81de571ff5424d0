// Sprite sheets cut into cells by the library's bitmap registration, for
// "kelvo dar pack --cells". The cells stay registered, pointing into the
// sheet's image, until the store is emptied.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "cli/indexed_image.h"

namespace kelvo::cli {

struct CellKey {
  std::int32_t index = -1;                 // 0..255, -1 none, -2 each cell's bottom-right pixel
  std::optional<std::uint32_t> colour;     // RRGGBB: the first index of that colour, if any
};

// Registers the cells of `sheet` (read from `path`) from slot PatCount on and
// returns how many there are; a RunError names the sheet when there are none.
std::int32_t RegisterCells(const IndexedImage& sheet, const std::string& path, std::int32_t cellWidth,
                           std::int32_t cellHeight, const CellKey& key);

// A registered cell's pixels as the archive writer takes them.
PATDARENTRY CellEntry(std::int32_t number, std::int32_t hotX, std::int32_t hotY, const char* name);

}  // namespace kelvo::cli

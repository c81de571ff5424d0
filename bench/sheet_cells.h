// Cells of a sprite sheet: art made by code, cut where a sheet's cells fall,
// so that the transparent runs are ragged and line up with nothing.
#pragma once

#include "sprite_patterns.h"

namespace kelvo::bench {

// A width x height cell holding a figure chosen by `seed`, with about
// `transparentPercent` of its pixels turned to the key colour 0. With
// `keyed` false the cell keeps every pixel and its key is -1 (none).
Sprite SheetCell(int width, int height, int transparentPercent, int seed, bool keyed = true);

}  // namespace kelvo::bench

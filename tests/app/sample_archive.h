// The archives tool tests open: patterns of different sizes sharing one
// palette, each with transparent pixels, written by the library's writer.
#pragma once

#include <cstdint>
#include <filesystem>

#include "support/palettes.h"

namespace tintora::testing {

// Entry 0 black, entry 255 white, every entry a different colour.
kelvo::testing::Palette SamplePalette();
int SampleWidth(int pattern);
int SampleHeight(int pattern);
// Palette index of pixel (x, y) of the pattern, or -1 where it is transparent.
int SamplePixel(int pattern, int x, int y);
// The index a surface shows at (x, y) with the pattern drawn at its top left
// corner over the background; pattern -1 shows the background only.
std::uint32_t ShownIndex(int pattern, int background, int x, int y);
// Writes patterns 0 .. count - 1; false when the library refused.
bool WriteSampleArchive(const std::filesystem::path& path, int count);

}  // namespace tintora::testing

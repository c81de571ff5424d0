// Images the tool opens beside archives: an 8-bit BMP or an indexed PNG
// becomes one pattern in its own palette, so that a ROP table can be made for
// any palette an artist has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tintora {

// True for a name ending in ".bmp" or ".png", in any case; the open command
// reads every other name as a DAR archive.
bool IsImageFileName(std::string_view fileName);

// Registers the image as pattern 0, keyed by its one fully transparent
// palette entry (a PNG's) or by none. Returns 1, or 0 with the reason in
// plain English in *problem.
std::int32_t PatEntryImageFile(const std::string& fileName, std::string* problem);

}  // namespace tintora

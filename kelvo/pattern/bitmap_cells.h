// The steps of registering a bitmap's cells that PatEntryBitmap and
// PatEntryImageFile share: checks before the bitmap is had, the reports
// about it, and the cells cut from it once it is in memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::pattern {

// Checks `first` and `maxCount` (cutting `maxCount` to the store, with a
// report) and that a source and a slot are free. False when nothing is to be
// registered; `result` is then the registration's result.
bool AdmitCells(std::int32_t first, std::int32_t& maxCount, const char* name, std::int32_t& result);

// Reports `code` with the subject "PatEntryName('name')" or "PatEntryID(#n)"
// and gives registration's failure result, 0.
std::int32_t RefuseCells(std::int32_t code, const char* name);

// Registers the cells of `image`, an 8-bit bitmap of `size` bytes (header,
// colour table, rows bottom row first), into slots first... Not from a
// resource, the image is a block of this library, which the cells own from
// now on (it is freed here when none is made); null reports the bitmap as
// missing.
std::int32_t EntryCells(std::int32_t first, std::int32_t maxCount, const char* name, void* image,
                        std::size_t size, bool fromResource, std::int32_t cellWidth,
                        std::int32_t cellHeight, std::int32_t key, const std::uint8_t* keyColor);

}  // namespace kelvo::pattern

// Checking rows of 1-byte pixels with the 512-bit gathers: groups of 16
// rows walked at once, one run word of each row a step, three groups side by
// side so that their gathers overlap. A row walked alone waits on every
// word's load before it can find the next.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::pattern {

inline constexpr std::size_t kRowsPerCheck = 16;

// True when the processor has the 512-bit gathers and compares, asked once.
bool HasWideCompares();

// Whether RowsAreWellFormedAvx512 can take rows `pitch` apart: the offsets
// within 16 rows are 32-bit.
constexpr bool GatherReaches(std::size_t pitch) { return pitch < (std::size_t{1} << 26); }

// RowsAreWellFormed of 1-byte pixels for any processor.
bool RowsAreWellFormedPortable(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                               std::uint32_t width);
// RowsAreWellFormed of 1-byte pixels, where HasWideCompares and GatherReaches(pitch).
bool RowsAreWellFormedAvx512(const std::uint8_t* first, std::size_t pitch, std::size_t rows,
                             std::uint32_t width);

}  // namespace kelvo::pattern

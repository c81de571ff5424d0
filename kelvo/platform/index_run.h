// Converting a run of 8-bit indices to 32-bit pixels through a 256-entry
// table: the hot path of presenting a surface on a true-colour display.
#pragma once

#include <cstdint>

namespace kelvo::platform::display {

// dst[k] = table[run[k]] for k < n, by the fastest means this processor offers.
void IndexRunToTrueColour(std::uint8_t* dst, const std::uint8_t* run, int n,
                          const std::uint32_t* table);

// One implementation per instruction set.
void IndexRunToTrueColourScalar(std::uint8_t* dst, const std::uint8_t* run, int n,
                                const std::uint32_t* table);
void IndexRunToTrueColourAvx512(std::uint8_t* dst, const std::uint8_t* run, int n,
                                const std::uint32_t* table);
void IndexRunToTrueColourWasmSimd(std::uint8_t* dst, const std::uint8_t* run, int n,
                                  const std::uint32_t* table);

}  // namespace kelvo::platform::display

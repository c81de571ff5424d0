// The translucency tables that users of the most common peer library build
// today, for comparison in the same run.
#pragma once

#include <cstdint>

#include "bench_palettes.h"

namespace kelvo::bench {

// Starts the peer library without any system driver; false if it cannot.
bool StartPeer();

// The peer's translucency table for the palette at an opacity in percent,
// searching the palette for every pair, or through its RGB map (built for
// the palette as part of the call).
void PeerTransTable(const Palette& palette, int opacity, std::uint8_t* table);
void PeerTransTableWithRgbMap(const Palette& palette, int opacity, std::uint8_t* table);

}  // namespace kelvo::bench

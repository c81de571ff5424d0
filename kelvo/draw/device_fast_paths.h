// Drawing on a context that lives on the display device: patterns kept as
// display surfaces are copied by the device with their colour key, and
// fills are the device's colour fills. Each answers whether it did the work.
#pragma once

#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::draw {

// True when the request needs no software drawing: copied, or clipped away.
// Only requests the device draws exactly as the software are tried.
bool PatDrawOnDevice(KELVO* ctx, const PATDRAW& request);
// True when the span's pattern went to the device, whatever the outcome.
bool PatSpanOnDevice(KELVO* ctx, std::int32_t x, std::int32_t y, std::uint32_t pattern,
                     std::int32_t scaleX, const std::uint8_t* table);
// True when the device filled the rectangle.
bool FillOnDevice(KELVO* ctx, const KELVORECT& rect, std::uint8_t index);

}  // namespace kelvo::draw

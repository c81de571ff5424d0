// The part of a surface a pattern covers when drawn at the surface's origin,
// as the sample is drawn: what is worth copying or saving of the sample,
// rather than the background around it.
#pragma once

#include <cstdint>
#include <string>

#include "kelvo/kelvo.h"

namespace tintora {

// The pattern's rectangle placed by its hot spot at (0, 0), within the
// surface; the whole surface when the number has no pattern or the pattern
// lies outside it.
KELVORECT PatternCover(const KELVO& context, std::int32_t pattern);

// Puts that part of the surface on the clipboard, which must be open, as an
// 8-bit DIB in the context's colours. False when there is no surface or the
// clipboard refuses it.
bool CopyPatternCover(KELVO& context, std::int32_t pattern);

// Writes that part of the surface as an indexed PNG in the context's colours.
bool SavePatternCover(KELVO& context, std::int32_t pattern, const std::string& fileName);

}  // namespace tintora

// A context's whole surface as an indexed picture in the context's colours,
// scaled by its zoom as KelvoSaveBMP scales it.
#pragma once

#include "cli/indexed_image.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {

// The surface must be of one byte per pixel.
IndexedImage SurfaceImage(KELVO& ctx);

}  // namespace kelvo::cli

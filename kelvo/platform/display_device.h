// The display device as the library's own code names it: the public table
// of kelvo_host.h (documented there), under the library's C++ names.
#pragma once

#include <cstdint>

#include "kelvo/kelvo_host.h"
#include "kelvo/platform/kelvo_platform.h"

namespace kelvo::platform {

using DisplayResult = KELVODISPLAYRESULT;
using DisplayMode = KELVODISPLAYMODE;
using DisplayMemory = KELVODISPLAYMEMORY;
using DisplayCopy = KELVODISPLAYCOPY;
using DisplayLockedPixels = KELVODISPLAYLOCKEDPIXELS;
using DisplayPixelFormat = KELVODISPLAYPIXELFORMAT;
using DisplayDeviceOperations = KELVODISPLAYOPERATIONS;

// "DirectDrawCreate" of the "DDRAW.DLL" module: makes a device of the
// module's kind.
using DisplayDeviceCreateFunction = KELVODISPLAYDEVICEMAKER;

}  // namespace kelvo::platform

inline bool operator==(const KELVODISPLAYMODE& a, const KELVODISPLAYMODE& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

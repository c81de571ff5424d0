// The SDL display device, as the host offers it to full-screen mode.
#pragma once

#include "kelvo/platform/display_device.h"

namespace kelvo::sdl {

class SdlWindow;

// "DirectDrawCreate" of the host's display module.
platform::DisplayResult CreateSdlDisplayDevice(KELVODISPLAYDEVICE* device);
// SDL lost the window's render targets, or the window lost the screen:
// the device's surfaces in video memory go.
void LoseVideoMemoryOf(SdlWindow* window);

}  // namespace kelvo::sdl

// The SDL display device, as the host offers it to full-screen mode.
#pragma once

#include "kelvo/kelvo_host.h"

namespace kelvo::sdl {

class SdlWindow;

// The maker the host offers with KelvoHostSetDisplayDevice.
KELVODISPLAYRESULT CreateSdlDisplayDevice(KELVODISPLAYDEVICE* device);
// SDL lost the window's render targets, or the window lost the screen:
// the device's surfaces in video memory go.
void LoseVideoMemoryOf(SdlWindow* window);

}  // namespace kelvo::sdl

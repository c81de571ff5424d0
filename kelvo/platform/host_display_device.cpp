// Offering a host's display device: its maker becomes the display module's
// entry point, where full-screen mode looks for it.
#include "kelvo/kelvo_host.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/wing.h"

extern "C" int32_t KelvoHostSetDisplayDevice(KELVODISPLAYDEVICEMAKER maker) {
  // The library's own providers first, so that registering them later does
  // not replace the host's.
  kelvo::platform::RegisterDisplayProviders();
  if (maker == nullptr) {
    kelvo::platform::RegisterMemoryDisplayDevice();
    return 1;
  }
  try {
    const kelvo::platform::EntryPoint entries[] = {
        {"DirectDrawCreate", reinterpret_cast<kelvo::platform::EntryAddress>(maker)}};
    kelvo::platform::RegisterModule("DDRAW.DLL", entries);
  } catch (const std::exception&) {
    return 0;
  }
  return 1;
}

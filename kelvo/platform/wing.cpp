// The run-time providers of the display: "GDI32" with its DIB-section entry
// point, "WING32.DLL" and the display device's "DDRAW.DLL", registered with
// the module registry.
#include "kelvo/platform/wing.h"

#include <mutex>
#include <new>
#include <system_error>

#include "kelvo/platform/display.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/modules.h"

namespace kelvo::platform {
namespace {

KELVODC WinGCreateDC() { return CreateMemoryDC(); }

int WinGRecommendDIBFormat(KELVODIBHEADER* header) {
  if (!header) return 0;
  *header = {};
  header->size = sizeof(KELVODIBHEADER);
  header->width = 1;
  header->height = -1;
  header->planes = 1;
  header->bitCount = 8;
  header->compression = KELVO_BI_RGB;
  return 1;
}

// Any device context will do: the bitmap is selected into one afterwards.
KELVOBITMAP WinGCreateBitmap(KELVODC, const KELVODIBHEADER* header, const KELVOCOLOR* colors,
                             std::uint8_t** bits) {
  return CreateDibSection(header, colors, bits);
}

// The registry stores untyped addresses; callers cast back to these types.
template <class Function>
EntryAddress Address(Function function) {
  return reinterpret_cast<EntryAddress>(function);
}

// Checked here so that a drift between a provider and its declared type
// fails to build instead of failing at run time.
constexpr CreateDibSectionFunction kCreateDibSection = &CreateDibSection;
constexpr WinGCreateDCFunction kWinGCreateDC = &WinGCreateDC;
constexpr WinGRecommendDIBFormatFunction kWinGRecommendDIBFormat = &WinGRecommendDIBFormat;
constexpr WinGCreateBitmapFunction kWinGCreateBitmap = &WinGCreateBitmap;
constexpr WinGBitBltFunction kWinGBitBlt = &BitBlt;
constexpr WinGStretchBltFunction kWinGStretchBlt = &StretchBlt;

}  // namespace

void RegisterDisplayProviders() {
  static std::once_flag registered;
  // Registration that finds no memory is tried again next time (registering
  // a module again only replaces its entry points); until then the providers
  // do not load and the back-end falls back to a plain DIB.
  try {
    std::call_once(registered, [] {
      const EntryPoint gdi[] = {{"CreateDIBSection", Address(kCreateDibSection)}};
      const EntryPoint wing[] = {
          {"WinGCreateDC", Address(kWinGCreateDC)},
          {"WinGRecommendDIBFormat", Address(kWinGRecommendDIBFormat)},
          {"WinGCreateBitmap", Address(kWinGCreateBitmap)},
          {"WinGBitBlt", Address(kWinGBitBlt)},
          {"WinGStretchBlt", Address(kWinGStretchBlt)},
      };
      RegisterModule("GDI32", gdi);
      RegisterModule("WING32.DLL", wing);
      RegisterMemoryDisplayDevice();
    });
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
}

}  // namespace kelvo::platform

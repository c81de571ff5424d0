// The in-memory display device: a complete device without a screen, for
// tests and headless use. Its screen starts in the desktop mode (1024 x 768
// at the display's bits per pixel) and offers a configurable list of modes;
// video memory has a budget. Test hooks make any call fail, lose surfaces
// and count the work done.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelvo/platform/display_device.h"

namespace kelvo::platform {

// "DirectDrawCreate" of the in-memory device.
DisplayResult CreateMemoryDisplayDevice(KELVODISPLAYDEVICE* device);
// Registers the "DDRAW.DLL" module with that entry point (again, if a test
// replaced it).
void RegisterMemoryDisplayDevice();

// ---- Test hooks ----------------------------------------------------------

// The calls that can be made to fail: creating the device and each
// operation of the table.
enum class DisplayCall {
  CreateDevice,
  SetExclusive,
  ListModes,
  SetMode,
  RestoreMode,
  FlipToDesktop,
  ReleaseDevice,
  CreatePrimary,
  AttachedBackBuffer,
  CreateSurface,
  ReleaseSurface,
  PixelFormat,
  Lock,
  Unlock,
  SetColourKey,
  Fill,
  Copy,
  CopyFast,
  Flip,
  CopyStatus,
  Restore,
  GetDC,
  ReleaseDC,
  CreatePalette,
  SetPaletteEntries,
  PaletteEntries,
  ReleasePalette,
  SetPalette,
  CreateClipper,
  SetClipper,
  ReleaseClipper,
  Count,
};

// The n-th call of that kind from now (1 = the next) answers `result` and
// does nothing else; n <= 0 cancels.
void FailDisplayCall(DisplayCall call, int nth, DisplayResult result = KELVO_DISPLAY_FAILED);
// Every call of that kind answers `result` until the hooks are reset.
void FailDisplayCallAlways(DisplayCall call, DisplayResult result = KELVO_DISPLAY_FAILED);

// The modes the screen offers from now on; listed in this order.
void SetDisplayModes(std::span<const DisplayMode> modes);
// Bytes of video memory that surfaces in it (the primary and its back
// buffer included) may take together.
void SetVideoMemoryBudget(std::size_t bytes);
std::size_t VideoMemoryInUse();

// A surface loses its pixels (they become kLostPixelByte) and answers
// SurfaceLost until restored; a primary takes its back buffer along.
void LoseDisplaySurface(KELVODISPLAYSURFACE surface);
// Every surface in video memory, as a mode change or another program does.
void LoseVideoMemorySurfaces();
inline constexpr std::uint8_t kLostPixelByte = 0xDD;

// Work done since the last reset, counting only calls that answered Ok.
struct DisplayDeviceCounters {
  int flips;
  int copies;
  int fastCopies;
  int fills;
};
DisplayDeviceCounters DisplayCounters();

// The screen as a viewer would see it.
DisplayMode CurrentDisplayMode();
// The window with exclusive use of the screen, or null.
KELVOWINDOW ExclusiveDisplayWindow();
// The palette set on a primary (null when none) and its clipper's window.
KELVODISPLAYPALETTE PaletteOf(KELVODISPLAYSURFACE primary);
KELVOWINDOW ClipperWindowOf(KELVODISPLAYSURFACE primary);
// Devices, surfaces, palettes and clippers not yet released.
int LiveDisplayObjectCount();

// Default modes and budget, no failures, counters 0. Objects still alive
// stay, and so does a mode one of them set: a mode left behind shows.
void ResetMemoryDisplayDevice();

}  // namespace kelvo::platform

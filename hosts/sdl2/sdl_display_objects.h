// The SDL display device's objects and the one state that owns them. A
// handle is looked up before use, so a stale or foreign one is refused.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "kelvo/platform/borrowed_pixels_dc.h"
#include "kelvo/platform/display_device.h"
#include "kelvo/platform/display_objects.h"

namespace kelvo::sdl {

class SdlWindow;
using platform::DisplayMemory;
using platform::DisplayMode;
using platform::DisplayResult;

struct Device : KelvoDisplayDeviceObject {
  SdlWindow* window = nullptr;  // the window with exclusive use of the screen
  std::optional<DisplayMode> mode;  // set while the device has changed it
  int windowedWidth = 0;  // the window's client size before the mode was set
  int windowedHeight = 0;
  // Every 8-bit surface shares it, so SDL copies indices as they are; the
  // colours the screen shows come from the palette set on the primary.
  SDL_Palette* indices = nullptr;
  std::vector<std::uint32_t> shown;  // the primary as the window gets it, kept between frames
};

struct Palette {
  Device* device = nullptr;
  std::array<KELVOPALETTEENTRY, 256> entries{};
  int references = 1;
};

struct Clipper {
  Device* device = nullptr;
  KELVOWINDOW window = nullptr;
  int references = 1;
};

struct Surface {
  Device* device = nullptr;
  SDL_Surface* sdl = nullptr;
  DisplayMemory memory = DisplayMemory::System;
  bool primary = false;
  Surface* backBuffer = nullptr;  // of a flipping primary; owned by it
  bool lost = false;
  bool locked = false;
  platform::BorrowedPixelsDC dc{nullptr, nullptr};
  std::optional<std::uint32_t> colourKey;
  Palette* palette = nullptr;
  Clipper* clipper = nullptr;

  bool Busy() const { return locked || dc.dc != nullptr; }
};

struct State {
  platform::display::Registry<Device> devices;
  platform::display::Registry<Surface> surfaces;
  platform::display::Registry<Palette> palettes;
  platform::display::Registry<Clipper> clippers;
};

State& TheState();

template <class Object>
Object* Find(platform::display::Registry<Object>& registry, const void* handle) {
  return handle != nullptr ? registry.Find(handle) : nullptr;
}

template <class Handle, class Object>
Handle HandleOf(Object* object) {
  return reinterpret_cast<Handle>(object);
}

// The mode the screen is in for the device: the one it set, or the desktop's.
DisplayMode ScreenMode(const Device& device);
// Surfaces in video memory lose their pixels until restored.
void LoseVideoMemory(Device& device);
void Lose(Surface& surface);
void FreeSurface(Surface* surface);
void DropPalette(Palette* palette);
void DropClipper(Clipper* clipper);
// Puts the device's primary on its window; false without one.
bool ShowPrimary(Device& device);
// The device whose window this is, while it has exclusive use of the screen.
Device* ExclusiveDeviceOf(const SdlWindow* window);

// The surface operations of the device's table.
DisplayResult CreatePrimary(KELVODISPLAYDEVICE handle, bool flipping, KELVODISPLAYSURFACE* primary);
DisplayResult AttachedBackBuffer(KELVODISPLAYSURFACE handle, KELVODISPLAYSURFACE* back);
DisplayResult CreateSurface(KELVODISPLAYDEVICE handle, int width, int height, DisplayMemory memory,
                            KELVODISPLAYSURFACE* surface);
DisplayResult ReleaseSurface(KELVODISPLAYSURFACE handle);
DisplayResult PixelFormat(KELVODISPLAYSURFACE handle, platform::DisplayPixelFormat* format);
DisplayResult Lock(KELVODISPLAYSURFACE handle, platform::DisplayLockedPixels* locked);
DisplayResult Unlock(KELVODISPLAYSURFACE handle);
DisplayResult SetColourKey(KELVODISPLAYSURFACE handle, std::uint32_t key);
DisplayResult Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value);
DisplayResult Copy(KELVODISPLAYSURFACE destination, const KELVORECT* to, KELVODISPLAYSURFACE source,
                   const KELVORECT* from, platform::DisplayCopy how);
DisplayResult CopyFast(KELVODISPLAYSURFACE destination, int x, int y, KELVODISPLAYSURFACE source,
                       const KELVORECT* from, platform::DisplayCopy how);
DisplayResult Flip(KELVODISPLAYSURFACE handle);
DisplayResult CopyStatus(KELVODISPLAYSURFACE handle);
DisplayResult Restore(KELVODISPLAYSURFACE handle);
DisplayResult GetDC(KELVODISPLAYSURFACE handle, KELVODC* dc);
DisplayResult ReleaseDC(KELVODISPLAYSURFACE handle, KELVODC dc);

}  // namespace kelvo::sdl

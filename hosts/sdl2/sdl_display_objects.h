// The SDL display device's objects and the one state that owns them. A
// handle is looked up before use, so a stale or foreign one is refused.
#pragma once

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#include "kelvo/kelvo_host.h"

namespace kelvo::sdl {

class SdlWindow;
inline bool SameMode(const KELVODISPLAYMODE& a, const KELVODISPLAYMODE& b) {
  return a.width == b.width && a.height == b.height && a.bitsPerPixel == b.bitsPerPixel;
}

// The live objects of one kind. There are few, so a handle is looked for
// among them in turn.
template <class Object>
class Registry {
 public:
  Object* Find(const void* handle) const {
    const auto found = std::find_if(live_.begin(), live_.end(),
                                    [handle](const auto& object) { return object.get() == handle; });
    return found != live_.end() ? found->get() : nullptr;
  }
  // Null, with the object freed, when memory is short.
  Object* Add(std::unique_ptr<Object> object) {
    try {
      live_.push_back(std::move(object));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return live_.back().get();
  }
  void Remove(const void* handle) {
    std::erase_if(live_, [handle](const auto& object) { return object.get() == handle; });
  }
  template <class Visit>
  void ForEach(Visit visit) {
    for (const std::unique_ptr<Object>& object : live_) visit(*object);
  }

 private:
  std::vector<std::unique_ptr<Object>> live_;
};

struct Device : KelvoDisplayDeviceObject {
  SdlWindow* window = nullptr;  // the window with exclusive use of the screen
  std::optional<KELVODISPLAYMODE> mode;  // set while the device has changed it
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
  KELVODISPLAYMEMORY memory = KELVO_DISPLAY_SYSTEM_MEMORY;
  bool primary = false;
  Surface* backBuffer = nullptr;  // of a flipping primary; owned by it
  bool lost = false;
  bool locked = false;
  KELVODC dc = nullptr;  // over the pixels, while given out
  std::optional<std::uint32_t> colourKey;
  Palette* palette = nullptr;
  Clipper* clipper = nullptr;

  bool Busy() const { return locked || dc != nullptr; }
};

struct State {
  Registry<Device> devices;
  Registry<Surface> surfaces;
  Registry<Palette> palettes;
  Registry<Clipper> clippers;
};

State& TheState();

template <class Object>
Object* Find(Registry<Object>& registry, const void* handle) {
  return handle != nullptr ? registry.Find(handle) : nullptr;
}

template <class Handle, class Object>
Handle HandleOf(Object* object) {
  return reinterpret_cast<Handle>(object);
}

// The mode the screen is in for the device: the one it set, or the desktop's.
KELVODISPLAYMODE ScreenMode(const Device& device);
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
KELVODISPLAYRESULT CreatePrimary(KELVODISPLAYDEVICE handle, std::int32_t flipping, KELVODISPLAYSURFACE* primary);
KELVODISPLAYRESULT AttachedBackBuffer(KELVODISPLAYSURFACE handle, KELVODISPLAYSURFACE* back);
KELVODISPLAYRESULT CreateSurface(KELVODISPLAYDEVICE handle, int width, int height, KELVODISPLAYMEMORY memory,
                            KELVODISPLAYSURFACE* surface);
KELVODISPLAYRESULT ReleaseSurface(KELVODISPLAYSURFACE handle);
KELVODISPLAYRESULT PixelFormat(KELVODISPLAYSURFACE handle, KELVODISPLAYPIXELFORMAT* format);
KELVODISPLAYRESULT Lock(KELVODISPLAYSURFACE handle, KELVODISPLAYLOCKEDPIXELS* locked);
KELVODISPLAYRESULT Unlock(KELVODISPLAYSURFACE handle);
KELVODISPLAYRESULT SetColourKey(KELVODISPLAYSURFACE handle, std::uint32_t key);
KELVODISPLAYRESULT Fill(KELVODISPLAYSURFACE handle, const KELVORECT* rect, std::uint32_t value);
KELVODISPLAYRESULT Copy(KELVODISPLAYSURFACE destination, const KELVORECT* to, KELVODISPLAYSURFACE source,
                   const KELVORECT* from, KELVODISPLAYCOPY how);
KELVODISPLAYRESULT CopyFast(KELVODISPLAYSURFACE destination, int x, int y, KELVODISPLAYSURFACE source,
                       const KELVORECT* from, KELVODISPLAYCOPY how);
KELVODISPLAYRESULT Flip(KELVODISPLAYSURFACE handle);
KELVODISPLAYRESULT CopyStatus(KELVODISPLAYSURFACE handle);
KELVODISPLAYRESULT Restore(KELVODISPLAYSURFACE handle);
KELVODISPLAYRESULT GetDC(KELVODISPLAYSURFACE handle, KELVODC* dc);
KELVODISPLAYRESULT ReleaseDC(KELVODISPLAYSURFACE handle, KELVODC dc);

}  // namespace kelvo::sdl

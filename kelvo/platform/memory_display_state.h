// The in-memory display device's objects and the one state that owns them.
// Private to that device. Every operation takes the state's lock once; a
// handle is looked up in its registry first, so a stale or foreign one is
// refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "kelvo/platform/borrowed_pixels_dc.h"
#include "kelvo/platform/display_device.h"
#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/memory_display_device.h"

namespace kelvo::platform::memory_display {

struct Device : KelvoDisplayDeviceObject {
  DisplayMode desktop{};
};

struct Palette {
  Device* device = nullptr;
  std::array<KELVOPALETTEENTRY, 256> entries{};
  int references = 1;  // the maker's, and one per surface it is set on
};

struct Clipper {
  Device* device = nullptr;
  KELVOWINDOW window = nullptr;
  int references = 1;
};

struct Surface {
  Device* device = nullptr;
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::ptrdiff_t pitch = 0;
  std::vector<std::uint8_t> pixels;
  DisplayMemory memory = KELVO_DISPLAY_SYSTEM_MEMORY;
  bool primary = false;
  Surface* backBuffer = nullptr;  // of a flipping primary; owned by it
  bool lost = false;
  bool locked = false;
  BorrowedPixelsDC dc{nullptr, nullptr};
  std::optional<std::uint32_t> colourKey;
  Palette* palette = nullptr;
  Clipper* clipper = nullptr;

  bool Busy() const { return locked || dc.dc != nullptr; }
};

struct Fault {
  int countdown = 0;
  bool always = false;
  DisplayResult result = KELVO_DISPLAY_FAILED;
};

struct State {
  std::mutex lock;
  display::Registry<Device> devices;
  display::Registry<Surface> surfaces;
  display::Registry<Palette> palettes;
  display::Registry<Clipper> clippers;

  std::vector<DisplayMode> modes;
  std::size_t videoBudget = 0;
  std::optional<DisplayMode> mode;  // set while a device has changed it
  Device* exclusiveDevice = nullptr;
  KELVOWINDOW exclusiveWindow = nullptr;
  std::array<Fault, static_cast<std::size_t>(DisplayCall::Count)> faults{};
  DisplayDeviceCounters counters{};
};

// Made on first use and never destroyed, like the display's own state.
State& TheState();
void ResetConfiguration(State& state);
// With the lock held: the answer a failure hook gives this call, if it gives one.
std::optional<DisplayResult> InjectedResult(State& state, DisplayCall call);

// Every operation starts with one: it takes the lock and asks the failure
// hook, which answers before the operation looks at its arguments.
struct Call {
  explicit Call(DisplayCall call)
      : state(TheState()), guard(state.lock), injected(InjectedResult(state, call)) {}
  State& state;
  std::lock_guard<std::mutex> guard;
  std::optional<DisplayResult> injected;
};

// With the lock held:
// The screen's mode: the one set, or the desktop's.
DisplayMode ScreenMode(const State& state, const Device& device);
std::size_t VideoBytes(State& state);
void Lose(Surface& surface);
// Drops one reference, freeing the object at none.
void Drop(State& state, Palette* palette);
void Drop(State& state, Clipper* clipper);
// Frees a surface (a primary with its back buffer) and what it holds.
void Free(State& state, Surface* surface);

// Handles are the objects' addresses.
template <class Object, class Handle>
Object* Find(display::Registry<Object>& registry, Handle handle) {
  return registry.Find(reinterpret_cast<const void*>(handle));
}
template <class Handle, class Object>
Handle HandleOf(Object* object) {
  return reinterpret_cast<Handle>(object);
}

// The surface operations of the table.
DisplayResult Lock(KELVODISPLAYSURFACE surface, DisplayLockedPixels* locked);
DisplayResult Unlock(KELVODISPLAYSURFACE surface);
DisplayResult SetColourKey(KELVODISPLAYSURFACE surface, std::uint32_t key);
DisplayResult Fill(KELVODISPLAYSURFACE surface, const KELVORECT* rect, std::uint32_t value);
DisplayResult Copy(KELVODISPLAYSURFACE destination, const KELVORECT* to, KELVODISPLAYSURFACE source,
                   const KELVORECT* from, DisplayCopy how);
DisplayResult CopyFast(KELVODISPLAYSURFACE destination, int x, int y, KELVODISPLAYSURFACE source,
                       const KELVORECT* from, DisplayCopy how);
DisplayResult Flip(KELVODISPLAYSURFACE primary);
DisplayResult CopyStatus(KELVODISPLAYSURFACE surface);
DisplayResult Restore(KELVODISPLAYSURFACE surface);
DisplayResult GetDC(KELVODISPLAYSURFACE surface, KELVODC* dc);
DisplayResult ReleaseDC(KELVODISPLAYSURFACE surface, KELVODC dc);

}  // namespace kelvo::platform::memory_display

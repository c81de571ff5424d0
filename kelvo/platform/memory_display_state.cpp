// The in-memory display device's state, and the test hooks that read and
// steer it.
#include "kelvo/platform/memory_display_state.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kelvo::platform {
namespace memory_display {
namespace {

// Holds the single shared state and the rules for changing and freeing what it owns. The functions
// in the inner namespace expect the caller to hold the lock, while the public hooks below take it
// themselves and then call them, so an inner function must never call a hook. Objects die in two
// ways: palettes and clippers when their last reference is dropped, surfaces when Free is called
// on them or on the primary that owns them.
constexpr DisplayMode kDefaultModes[] = {
    {320, 240, 8},  {640, 480, 8},  {640, 480, 16}, {640, 480, 32},  {800, 600, 8},
    {800, 600, 16}, {800, 600, 32}, {1024, 768, 8}, {1024, 768, 16}, {1024, 768, 32},
};
// Room for a flipping 1024 x 768 x 32 primary and a few surfaces.
constexpr std::size_t kDefaultVideoBudget = std::size_t{16} << 20;

// Asks for the screen's depth on each call, while a device keeps the depth it found when it was
// made.
DisplayMode DesktopMode() { return {1024, 768, ScreenBitsPerPixel()}; }

}  // namespace

State& TheState() {
  static State& state = []() -> State& {
    State* made = new State;
    // No lock is needed: the object is not yet visible to others, and the language runs this
    // initialiser once even when several threads arrive together.
    ResetConfiguration(*made);
    return *made;
  }();
  return state;
}

void ResetConfiguration(State& state) {
  state.modes.assign(std::begin(kDefaultModes), std::end(kDefaultModes));
  state.videoBudget = kDefaultVideoBudget;
  state.faults = {};
  state.counters = {};
}

std::optional<DisplayResult> InjectedResult(State& state, DisplayCall call) {
  Fault& fault = state.faults[static_cast<std::size_t>(call)];
  if (fault.always) return fault.result;
  // With a countdown of 3, two calls lower it to 2 and 1 and proceed, and the third reaches 0 and
  // gets the result. It then stays at 0, so later calls proceed. Asking has this side effect, so
  // an operation must ask just once.
  if (fault.countdown > 0 && --fault.countdown == 0) return fault.result;
  return std::nullopt;
}

DisplayMode ScreenMode(const State& state, const Device& device) {
  return state.mode.value_or(device.desktop);
}

std::size_t VideoBytes(State& state) {
  std::size_t bytes = 0;
  state.surfaces.ForEach([&](Surface& surface) {
    if (surface.memory == KELVO_DISPLAY_VIDEO_MEMORY) bytes += surface.pixels.size();
  });
  return bytes;
}

void Lose(Surface& surface) {
  surface.lost = true;
  std::fill(surface.pixels.begin(), surface.pixels.end(), kLostPixelByte);
  // The recursion ends after one step, because a back buffer has no back buffer of its own.
  if (surface.backBuffer) Lose(*surface.backBuffer);
}

void Drop(State& state, Palette* palette) {
  // After this the caller's pointer may dangle, so it must be overwritten or its holder destroyed.
  if (palette && --palette->references == 0) state.palettes.Remove(palette);
}

void Drop(State& state, Clipper* clipper) {
  if (clipper && --clipper->references == 0) state.clippers.Remove(clipper);
}

void Free(State& state, Surface* surface) {
  if (!surface) return;
  // The DC borrows the surface's pixels and so has to go before them. The surface itself is
  // removed last because the steps between still read its fields.
  if (surface->dc.dc) DeleteBorrowedPixelsDC(surface->dc);
  Drop(state, surface->palette);
  Drop(state, surface->clipper);
  Free(state, surface->backBuffer);
  state.surfaces.Remove(surface);
}

}  // namespace memory_display

using memory_display::State;
using memory_display::TheState;

void FailDisplayCall(DisplayCall call, int nth, DisplayResult result) {
  // Count is the size of the fault table, so it and anything above would index past the end.
  if (call >= DisplayCall::Count) return;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Replaces the whole entry, so a count of 0 or less also cancels a failure set to last.
  state.faults[static_cast<std::size_t>(call)] = {std::max(nth, 0), false, result};
}

void FailDisplayCallAlways(DisplayCall call, DisplayResult result) {
  if (call >= DisplayCall::Count) return;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.faults[static_cast<std::size_t>(call)] = {0, true, result};
}

void SetDisplayModes(std::span<const DisplayMode> modes) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.modes.assign(modes.begin(), modes.end());
}

void SetVideoMemoryBudget(std::size_t bytes) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Lowering the budget below current use frees nothing; it only makes later requests for video
  // memory fail.
  state.videoBudget = bytes;
}

std::size_t VideoMemoryInUse() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return memory_display::VideoBytes(state);
}

void LoseDisplaySurface(KELVODISPLAYSURFACE handle) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Works for surfaces in system memory too; an unknown handle is ignored.
  if (auto* surface = memory_display::Find(state.surfaces, handle)) memory_display::Lose(*surface);
}

void LoseVideoMemorySurfaces() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.surfaces.ForEach([](memory_display::Surface& surface) {
    if (surface.memory == KELVO_DISPLAY_VIDEO_MEMORY) memory_display::Lose(surface);
  });
}

DisplayDeviceCounters DisplayCounters() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.counters;
}

DisplayMode CurrentDisplayMode() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // There is no device to ask here, so the desktop mode is worked out afresh.
  return state.mode.value_or(memory_display::DesktopMode());
}

KELVOWINDOW ExclusiveDisplayWindow() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.exclusiveWindow;
}

KELVODISPLAYPALETTE PaletteOf(KELVODISPLAYSURFACE primary) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto* surface = memory_display::Find(state.surfaces, primary);
  return surface ? memory_display::HandleOf<KELVODISPLAYPALETTE>(surface->palette) : nullptr;
}

KELVOWINDOW ClipperWindowOf(KELVODISPLAYSURFACE primary) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto* surface = memory_display::Find(state.surfaces, primary);
  return surface && surface->clipper ? surface->clipper->window : nullptr;
}

int LiveDisplayObjectCount() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  int count = 0;
  // A back buffer is an object of its own: one device with a flipping primary counts as 3.
  auto counting = [&](auto&) { ++count; };
  state.devices.ForEach(counting);
  state.surfaces.ForEach(counting);
  state.palettes.ForEach(counting);
  state.clippers.ForEach(counting);
  return count;
}

void ResetMemoryDisplayDevice() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  memory_display::ResetConfiguration(state);
}

}  // namespace kelvo::platform

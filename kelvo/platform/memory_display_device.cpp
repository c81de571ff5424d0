// The in-memory display device: the device's own operations, making and
// releasing surfaces, palettes and clippers, and its table of operations.
#include "kelvo/platform/memory_display_device.h"

#include <algorithm>
#include <memory>
#include <new>
#include <system_error>
#include <vector>

#include "kelvo/platform/memory_display_state.h"
#include "kelvo/platform/modules.h"

namespace kelvo::platform {
namespace memory_display {
namespace {

// Carries out the device-level operations of an in-memory display device: exclusive use, display
// modes, and the making, attaching and releasing of surfaces, palettes and clippers. Each
// operation opens a Call, which gives it the shared State and may carry an injected result that
// ends it before anything changes; handles are then looked up in State's registries, and one that
// is not found fails. A device is created first, surfaces, palettes and clippers are made from it,
// and releasing it takes them along. A mode change loses the surfaces in video memory. Callers
// reach the operations through the table kOperations, which also lists the pixel operations
// defined elsewhere.
void LoseVideoMemory(State& state) {
  // The scan covers the whole registry, so video surfaces of other devices are lost too; the
  // screen they share has changed. Surfaces in other memory are passed over.
  state.surfaces.ForEach([](Surface& surface) {
    if (surface.memory == KELVO_DISPLAY_VIDEO_MEMORY) Lose(surface);
  });
}

// With the lock held.
void RestoreModeOf(State& state) {
  // With no mode set nothing changes on the screen, so the surfaces must not be lost either.
  if (!state.mode) return;
  state.mode.reset();
  LoseVideoMemory(state);
}

// Only the device with exclusive use has set a mode; it goes with that use.
DisplayResult SetExclusive(KELVODISPLAYDEVICE handle, KELVOWINDOW window) {
  // A non-null window takes exclusive use, or moves it to another window when this device already
  // has it; null gives it up.
  Call call(DisplayCall::SetExclusive);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device) return KELVO_DISPLAY_FAILED;
  // One device at a time: while another one holds exclusive use, even a call with a null window is
  // refused and leaves the holder alone.
  if (state.exclusiveDevice && state.exclusiveDevice != device) return KELVO_DISPLAY_FAILED;
  // Must run before exclusiveDevice is overwritten below, as the test needs the old holder. A
  // device that gives up exclusive use without having set a mode loses no surfaces.
  if (!window && state.exclusiveDevice == device) RestoreModeOf(state);
  state.exclusiveDevice = window ? device : nullptr;
  state.exclusiveWindow = window;
  return KELVO_DISPLAY_OK;
}

// Calls report once for each mode in State's list, in list order, before returning. The mode
// pointer refers to State's own entry, so a callback that wants to keep the mode should copy it.
DisplayResult ListModes(KELVODISPLAYDEVICE handle,
                        void (*report)(void* context, const DisplayMode* mode), void* context) {
  Call call(DisplayCall::ListModes);
  if (call.injected) return *call.injected;
  State& state = call.state;
  if (!Find(state.devices, handle) || !report) return KELVO_DISPLAY_FAILED;
  for (const DisplayMode& mode : state.modes) report(context, &mode);
  return KELVO_DISPLAY_OK;
}

// Compares whole modes, so the right size at a bit depth that is not in the list does not count as
// listed.
bool Listed(const State& state, const DisplayMode& wanted) {
  return std::find(state.modes.begin(), state.modes.end(), wanted) != state.modes.end();
}

// Needs exclusive use first: SetExclusive with a window, then SetMode. Only a mode that ListModes
// reports is accepted.
DisplayResult SetMode(KELVODISPLAYDEVICE handle, const DisplayMode* mode) {
  Call call(DisplayCall::SetMode);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device || state.exclusiveDevice != device || mode == nullptr || !Listed(state, *mode)) {
    return KELVO_DISPLAY_FAILED;
  }
  state.mode = *mode;
  // Happens even when the mode set is the one already in force, so a caller has to be ready to
  // restore its video surfaces after each successful call.
  LoseVideoMemory(state);
  return KELVO_DISPLAY_OK;
}


// Succeeds also when no mode was set; RestoreModeOf then leaves the surfaces as they are.
DisplayResult RestoreMode(KELVODISPLAYDEVICE handle) {
  Call call(DisplayCall::RestoreMode);
  if (call.injected) return *call.injected;
  State& state = call.state;
  if (!Find(state.devices, handle)) return KELVO_DISPLAY_FAILED;
  RestoreModeOf(state);
  return KELVO_DISPLAY_OK;
}

// Pixels live in memory: the page the desktop draws on is whichever the
// primary shows, so there is nothing to switch.
DisplayResult FlipToDesktop(KELVODISPLAYDEVICE handle) {
  Call call(DisplayCall::FlipToDesktop);
  if (call.injected) return *call.injected;
  State& state = call.state;
  return Find(state.devices, handle) ? KELVO_DISPLAY_OK : KELVO_DISPLAY_FAILED;
}

// Collects pointers first so that the caller can remove objects afterwards without changing the
// registry while ForEach walks it. The vector may throw bad_alloc, which ReleaseDevice catches.
template <class Object>
std::vector<Object*> MadeBy(display::Registry<Object>& registry, const Device* device) {
  std::vector<Object*> made;
  registry.ForEach([&](Object& object) {
    if (object.device == device) made.push_back(&object);
  });
  return made;
}

// Surfaces go first: they hold references to palettes and clippers.
// Back buffers go with their primaries.
DisplayResult ReleaseDevice(KELVODISPLAYDEVICE handle) {
  Call call(DisplayCall::ReleaseDevice);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device) return KELVO_DISPLAY_FAILED;
  try {
    std::vector<Surface*> surfaces = MadeBy(state.surfaces, device);
    // Back buffers are noted before anything is freed. Freeing a primary takes its back buffer
    // with it, so the loop below must neither free that buffer a second time nor read a surface
    // that is already gone; it compares addresses only.
    std::vector<Surface*> backBuffers;
    for (Surface* surface : surfaces) {
      if (surface->backBuffer) backBuffers.push_back(surface->backBuffer);
    }
    for (Surface* surface : surfaces) {
      if (std::find(backBuffers.begin(), backBuffers.end(), surface) == backBuffers.end()) {
        Free(state, surface);
      }
    }
    // Listed only now, after the surfaces are gone, because freeing a surface drops its references
    // and may already have removed a palette or clipper. What remains is removed outright,
    // whatever its reference count.
    for (Palette* palette : MadeBy(state.palettes, device)) state.palettes.Remove(palette);
    for (Clipper* clipper : MadeBy(state.clippers, device)) state.clippers.Remove(clipper);
  } catch (const std::bad_alloc&) {
    // The device is still registered here and its exclusive use unchanged, so the release can be
    // called again for what is left.
    return KELVO_DISPLAY_FAILED;
  }
  // A device that goes while holding exclusive use takes its mode with it, as in SetExclusive with
  // a null window; otherwise exclusiveDevice would point at a removed object.
  if (state.exclusiveDevice == device) {
    RestoreModeOf(state);
    state.exclusiveDevice = nullptr;
    state.exclusiveWindow = nullptr;
  }
  state.devices.Remove(device);
  return KELVO_DISPLAY_OK;
}

// A zeroed surface in the screen's current format, rows padded to 4 bytes.
Surface* MakeSurface(State& state, Device& device, int width, int height, DisplayMemory memory) {
  // The limit also bounds the size: at 32 bits per pixel a row takes at most 65536 bytes, and
  // 16384 such rows make 1 GiB, which still fits a 32-bit size.
  constexpr int kMaxSide = 16384;
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  auto surface = std::unique_ptr<Surface>(new (std::nothrow) Surface);
  if (!surface) return nullptr;
  surface->device = &device;
  surface->width = width;
  surface->height = height;
  surface->bitsPerPixel = ScreenMode(state, device).bitsPerPixel;
  // Rounds the row up to a multiple of 4: 5 pixels at 8 bits are 5 bytes, (5 + 3) / 4 * 4 = 8.
  // SurfaceBytes repeats this sum for the video memory budget, so the two must change together.
  surface->pitch = (static_cast<std::ptrdiff_t>(width) * surface->bitsPerPixel / 8 + 3) / 4 * 4;
  surface->memory = memory;
  try {
    surface->pixels.assign(static_cast<std::size_t>(surface->pitch) * height, 0);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Add may give null, which the callers treat like the other failures here. The video budget is
  // not checked in this function; callers do that beforehand.
  return state.surfaces.Add(std::move(surface));
}

// Compares with the room left instead of adding, so a huge request cannot wrap round. With a
// budget of 1000 and 900 used, 200 is refused because only 100 remain; the first test keeps the
// subtraction from going below zero.
bool FitsInVideoMemory(State& state, std::size_t bytes) {
  const std::size_t used = VideoBytes(state);
  return used <= state.videoBudget && bytes <= state.videoBudget - used;
}

// Bytes that `count` surfaces of this size take, padding included: two of 1024 by 768 at 8 bits
// take 1024 * 768 * 2 = 1572864.
std::size_t SurfaceBytes(const DisplayMode& mode, int count) {
  const auto pitch = (static_cast<std::size_t>(mode.width) * mode.bitsPerPixel / 8 + 3) / 4 * 4;
  return pitch * static_cast<std::size_t>(mode.height) * count;
}

// Makes the surface that stands for the screen, at the current mode's size, with a back buffer
// when flipping is nonzero. The handle is written only on success.
DisplayResult CreatePrimary(KELVODISPLAYDEVICE handle, std::int32_t flipping,
                            KELVODISPLAYSURFACE* primary) {
  Call call(DisplayCall::CreatePrimary);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device || !primary) return KELVO_DISPLAY_FAILED;
  // One primary may exist in the whole State, whichever device made it.
  bool taken = false;
  state.surfaces.ForEach([&](Surface& surface) { taken = taken || surface.primary; });
  if (taken) return KELVO_DISPLAY_FAILED;
  const DisplayMode mode = ScreenMode(state, *device);
  // Asks for both surfaces at once, so a flipping primary whose back buffer would not fit is
  // refused before either is made.
  if (!FitsInVideoMemory(state, SurfaceBytes(mode, flipping ? 2 : 1))) {
    return KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY;
  }
  Surface* made = MakeSurface(state, *device, mode.width, mode.height, KELVO_DISPLAY_VIDEO_MEMORY);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->primary = true;
  if (flipping) {
    made->backBuffer = MakeSurface(state, *device, mode.width, mode.height, KELVO_DISPLAY_VIDEO_MEMORY);
    if (!made->backBuffer) {
      // The primary is already registered, so it has to be freed here; left behind, it would make
      // later calls find the screen taken.
      Free(state, made);
      return KELVO_DISPLAY_FAILED;
    }
  }
  *primary = HandleOf<KELVODISPLAYSURFACE>(made);
  return KELVO_DISPLAY_OK;
}

// Hands out the handle of a buffer the primary still owns: ReleaseSurface refuses it, and it goes
// when the primary does. Fails for a primary made without flipping.
DisplayResult AttachedBackBuffer(KELVODISPLAYSURFACE handle, KELVODISPLAYSURFACE* back) {
  Call call(DisplayCall::AttachedBackBuffer);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Surface* primary = Find(state.surfaces, handle);
  if (!primary || !primary->backBuffer || !back) return KELVO_DISPLAY_FAILED;
  *back = HandleOf<KELVODISPLAYSURFACE>(primary->backBuffer);
  return KELVO_DISPLAY_OK;
}

DisplayResult CreateSurface(KELVODISPLAYDEVICE handle, int width, int height, DisplayMemory memory,
                            KELVODISPLAYSURFACE* surface) {
  Call call(DisplayCall::CreateSurface);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device || !surface) return KELVO_DISPLAY_FAILED;
  // Sizes of zero or less skip the budget, where a negative number would turn into a huge unsigned
  // one and be reported as lack of video memory. MakeSurface refuses them as a plain failure.
  if (memory == KELVO_DISPLAY_VIDEO_MEMORY && width > 0 && height > 0) {
    const DisplayMode size{width, height, ScreenMode(state, *device).bitsPerPixel};
    if (!FitsInVideoMemory(state, SurfaceBytes(size, 1))) return KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY;
  }
  Surface* made = MakeSurface(state, *device, width, height, memory);
  if (!made) return KELVO_DISPLAY_FAILED;
  *surface = HandleOf<KELVODISPLAYSURFACE>(made);
  return KELVO_DISPLAY_OK;
}

// `wanted` must not be null: a surface without a back buffer holds null there and would match.
// ReleaseSurface tests for null first.
bool IsBackBuffer(State& state, const Surface* wanted) {
  bool found = false;
  state.surfaces.ForEach([&](Surface& surface) { found = found || surface.backBuffer == wanted; });
  return found;
}

DisplayResult ReleaseSurface(KELVODISPLAYSURFACE handle) {
  Call call(DisplayCall::ReleaseSurface);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Surface* surface = Find(state.surfaces, handle);
  if (!surface || IsBackBuffer(state, surface)) return KELVO_DISPLAY_FAILED;
  Free(state, surface);
  return KELVO_DISPLAY_OK;
}

DisplayResult PixelFormat(KELVODISPLAYSURFACE handle, DisplayPixelFormat* format) {
  Call call(DisplayCall::PixelFormat);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Surface* surface = Find(state.surfaces, handle);
  if (!surface || !format) return KELVO_DISPLAY_FAILED;
  switch (surface->bitsPerPixel) {
    // Three masks of 5 bits each, which leaves the top bit of the 16 unused.
    case 16:
      *format = {16, 0x7C00, 0x03E0, 0x001F};
      break;
    case 32:
      *format = {32, 0xFF0000, 0x00FF00, 0x0000FF};
      break;
    // No channel masks: an 8-bit pixel is an index into a palette.
    default:
      *format = {surface->bitsPerPixel, 0, 0, 0};
      break;
  }
  return KELVO_DISPLAY_OK;
}

DisplayResult CreatePalette(KELVODISPLAYDEVICE handle, const KELVOPALETTEENTRY* entries,
                            KELVODISPLAYPALETTE* palette) {
  Call call(DisplayCall::CreatePalette);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device || !entries || !palette) return KELVO_DISPLAY_FAILED;
  auto made = std::unique_ptr<Palette>(new (std::nothrow) Palette);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->device = device;
  // Reads 256 entries whatever the caller uses, so the array passed in must be that long.
  std::copy_n(entries, 256, made->entries.begin());
  Palette* added = state.palettes.Add(std::move(made));
  if (!added) return KELVO_DISPLAY_FAILED;
  *palette = HandleOf<KELVODISPLAYPALETTE>(added);
  return KELVO_DISPLAY_OK;
}

// Testing count against 256 - first avoids a sum that could overflow. From entry 250, 6 entries
// pass and 7 do not; a first of 300 leaves -44, which no count passes. A count of 0 is valid, but
// entries must still not be null.
bool ValidRange(int first, int count, const void* entries) {
  return entries && first >= 0 && count >= 0 && count <= 256 - first;
}

DisplayResult SetPaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                                const KELVOPALETTEENTRY* entries) {
  Call call(DisplayCall::SetPaletteEntries);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Palette* palette = Find(state.palettes, handle);
  if (!palette || !ValidRange(first, count, entries)) return KELVO_DISPLAY_FAILED;
  std::copy_n(entries, count, palette->entries.begin() + first);
  return KELVO_DISPLAY_OK;
}

DisplayResult PaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                             KELVOPALETTEENTRY* entries) {
  Call call(DisplayCall::PaletteEntries);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Palette* palette = Find(state.palettes, handle);
  if (!palette || !ValidRange(first, count, entries)) return KELVO_DISPLAY_FAILED;
  std::copy_n(palette->entries.begin() + first, count, entries);
  return KELVO_DISPLAY_OK;
}

DisplayResult ReleasePalette(KELVODISPLAYPALETTE handle) {
  Call call(DisplayCall::ReleasePalette);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Palette* palette = Find(state.palettes, handle);
  if (!palette) return KELVO_DISPLAY_FAILED;
  // Gives up the caller's reference only; a primary that shows the palette holds one of its own
  // from SetPalette.
  Drop(state, palette);
  return KELVO_DISPLAY_OK;
}

// Attaches a palette to an 8-bit primary, or detaches the present one when the palette handle is
// null.
DisplayResult SetPalette(KELVODISPLAYSURFACE handle, KELVODISPLAYPALETTE paletteHandle) {
  Call call(DisplayCall::SetPalette);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Surface* primary = Find(state.surfaces, handle);
  Palette* palette = Find(state.palettes, paletteHandle);
  if (!primary || !primary->primary || primary->bitsPerPixel != 8) return KELVO_DISPLAY_FAILED;
  // Tells a null handle, which means detach, from one that names no live palette, which is an
  // error and leaves the old palette in place.
  if (paletteHandle && !palette) return KELVO_DISPLAY_FAILED;
  // The new reference is taken before the old one is dropped, so setting the palette that is
  // already attached cannot bring its count to zero in between.
  if (palette) ++palette->references;
  Drop(state, primary->palette);
  primary->palette = palette;
  return KELVO_DISPLAY_OK;
}

DisplayResult CreateClipper(KELVODISPLAYDEVICE handle, KELVOWINDOW window,
                            KELVODISPLAYCLIPPER* clipper) {
  Call call(DisplayCall::CreateClipper);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Device* device = Find(state.devices, handle);
  if (!device || !window || !clipper) return KELVO_DISPLAY_FAILED;
  auto made = std::unique_ptr<Clipper>(new (std::nothrow) Clipper);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->device = device;
  // Keeps the handle, not a size: DrawableArea asks the window for its client area at each Fill or
  // Copy, so the clip follows a window that is resized.
  made->window = window;
  Clipper* added = state.clippers.Add(std::move(made));
  if (!added) return KELVO_DISPLAY_FAILED;
  *clipper = HandleOf<KELVODISPLAYCLIPPER>(added);
  return KELVO_DISPLAY_OK;
}

// Works as SetPalette does, with the same order of references, but for a primary of any bit depth.
// The clipper limits Fill and Copy; CopyFast does not consult it.
DisplayResult SetClipper(KELVODISPLAYSURFACE handle, KELVODISPLAYCLIPPER clipperHandle) {
  Call call(DisplayCall::SetClipper);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Surface* primary = Find(state.surfaces, handle);
  Clipper* clipper = Find(state.clippers, clipperHandle);
  if (!primary || !primary->primary) return KELVO_DISPLAY_FAILED;
  if (clipperHandle && !clipper) return KELVO_DISPLAY_FAILED;
  if (clipper) ++clipper->references;
  Drop(state, primary->clipper);
  primary->clipper = clipper;
  return KELVO_DISPLAY_OK;
}

DisplayResult ReleaseClipper(KELVODISPLAYCLIPPER handle) {
  Call call(DisplayCall::ReleaseClipper);
  if (call.injected) return *call.injected;
  State& state = call.state;
  Clipper* clipper = Find(state.clippers, handle);
  if (!clipper) return KELVO_DISPLAY_FAILED;
  Drop(state, clipper);
  return KELVO_DISPLAY_OK;
}

// Named fields: a table that drifts from the declared order does not build.
constexpr DisplayDeviceOperations kOperations = {
    .setExclusive = SetExclusive,
    .listModes = ListModes,
    .setMode = SetMode,
    .restoreMode = RestoreMode,
    .flipToDesktop = FlipToDesktop,
    .releaseDevice = ReleaseDevice,
    .createPrimary = CreatePrimary,
    .attachedBackBuffer = AttachedBackBuffer,
    .createSurface = CreateSurface,
    .releaseSurface = ReleaseSurface,
    .pixelFormat = PixelFormat,
    .lock = Lock,
    .unlock = Unlock,
    .setColourKey = SetColourKey,
    .fill = Fill,
    .copy = Copy,
    .copyFast = CopyFast,
    .flip = Flip,
    .copyStatus = CopyStatus,
    .restore = Restore,
    .getDC = GetDC,
    .releaseDC = ReleaseDC,
    .createPalette = CreatePalette,
    .setPaletteEntries = SetPaletteEntries,
    .paletteEntries = PaletteEntries,
    .releasePalette = ReleasePalette,
    .setPalette = SetPalette,
    .createClipper = CreateClipper,
    .setClipper = SetClipper,
    .releaseClipper = ReleaseClipper,
};

}  // namespace
}  // namespace memory_display

// Makes a device whose desktop is 1024 by 768 at the screen's bit depth. It has no exclusive use
// yet, so SetMode fails until SetExclusive has been called.
DisplayResult CreateMemoryDisplayDevice(KELVODISPLAYDEVICE* device) {
  using namespace memory_display;
  Call call(DisplayCall::CreateDevice);
  if (call.injected) return *call.injected;
  State& state = call.state;
  if (!device) return KELVO_DISPLAY_FAILED;
  auto made = std::unique_ptr<Device>(new (std::nothrow) Device);
  if (!made) return KELVO_DISPLAY_FAILED;
  // The table is a constant with static storage, so it outlives the devices that point to it.
  made->operations = &kOperations;
  made->desktop = {1024, 768, ScreenBitsPerPixel()};
  Device* added = state.devices.Add(std::move(made));
  if (!added) return KELVO_DISPLAY_FAILED;
  *device = added;
  return KELVO_DISPLAY_OK;
}

// Registers the creation function under the names of the DirectDraw library, so that code looking
// up DirectDrawCreate in that module gets the in-memory device.
void RegisterMemoryDisplayDevice() {
  // Giving the function its declared pointer type first lets the compiler check the signature,
  // which the reinterpret_cast below would hide.
  constexpr DisplayDeviceCreateFunction kCreate = &CreateMemoryDisplayDevice;
  // Running out of memory or a system error such as a failed lock ends the registration quietly;
  // the caller gets no exception and no result to test.
  try {
    const EntryPoint entries[] = {{"DirectDrawCreate", reinterpret_cast<EntryAddress>(kCreate)}};
    RegisterModule("DDRAW.DLL", entries);
  } catch (const std::bad_alloc&) {
  } catch (const std::system_error&) {
  }
}

}  // namespace kelvo::platform

// The SDL display device: display modes from SDL, exclusive full screen on
// the host's window, palettes and clippers, and the device's table.
#include "hosts/sdl2/sdl_display_device.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_window.h"
#include "hosts/sdl2/kelvo_sdl.h"

namespace kelvo::sdl {

// Built at the first call, so its use does not depend on the order in which static objects are
// initialised. The registries in it own the objects; pointers elsewhere are borrowed.
State& TheState() {
  static State state;
  return state;
}

namespace {

// Sizes games are written for, offered on every display that can show them.
constexpr KELVODISPLAYMODE kClassicSizes[] = {
    {320, 200, 32}, {320, 240, 32}, {640, 400, 32}, {640, 480, 32}, {800, 600, 32}};

// Falls back to display 0 without a window, and when SDL answers with a negative error code.
int DisplayOf(const Device& device) {
  const int display = device.window != nullptr ? SDL_GetWindowDisplayIndex(device.window->Sdl()) : 0;
  return display < 0 ? 0 : display;
}

// If SDL cannot tell, 640x480 stands in, so callers always get a positive size.
KELVODISPLAYMODE DesktopSize(int display) {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(display, &mode) != 0 || mode.w <= 0 || mode.h <= 0) {
    return {640, 480, 32};
  }
  return {mode.w, mode.h, 32};
}

// The sizes the display itself can switch to.
std::vector<KELVODISPLAYMODE> DisplaySizes(int display) {
  std::vector<KELVODISPLAYMODE> sizes;
  // SDL reports an error as a negative count; the loop then does not run and the list is empty.
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      sizes.push_back({mode.w, mode.h, 32});
    }
  }
  return sizes;
}

// Bits are left out, unlike in SameMode: sizes are gathered at 32 bits, while the mode compared
// with them in SetMode may have 8 or 16.
bool SameSize(const KELVODISPLAYMODE& a, const KELVODISPLAYMODE& b) {
  return a.width == b.width && a.height == b.height;
}

bool HasSize(const std::vector<KELVODISPLAYMODE>& sizes, const KELVODISPLAYMODE& size) {
  return std::any_of(sizes.begin(), sizes.end(),
                     [&](const KELVODISPLAYMODE& listed) { return SameSize(listed, size); });
}

// The display's own sizes, the desktop's and the classic ones that fit on
// it, each at 8, 16 and 32 bits: the screen shows any of them, converted to
// its own format.
std::vector<KELVODISPLAYMODE> ListedModes(const Device& device) {
  const int display = DisplayOf(device);
  const KELVODISPLAYMODE desktop = DesktopSize(display);
  std::vector<KELVODISPLAYMODE> sizes = DisplaySizes(display);
  if (!HasSize(sizes, desktop)) sizes.push_back(desktop);
  for (const KELVODISPLAYMODE& size : kClassicSizes) {
    // Both sides must fit: a 640x480 desktop gets the first four classic sizes but not 800x600.
    // Sizes already listed are not added again.
    if (size.width <= desktop.width && size.height <= desktop.height && !HasSize(sizes, size)) {
      sizes.push_back(size);
    }
  }
  std::vector<KELVODISPLAYMODE> modes;
  for (const KELVODISPLAYMODE& size : sizes) {
    for (int bits : {8, 16, 32}) modes.push_back({size.width, size.height, bits});
  }
  return modes;
}

KELVODISPLAYRESULT ListModes(KELVODISPLAYDEVICE handle,
                        void (*report)(void* context, const KELVODISPLAYMODE* mode), void* context) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || report == nullptr) return KELVO_DISPLAY_FAILED;
  // The list is complete before the first report and lives until the loop ends, so `mode` points
  // to valid memory only during the call; a receiver that keeps the mode must copy it.
  for (const KELVODISPLAYMODE& mode : ListedModes(*device)) report(context, &mode);
  return KELVO_DISPLAY_OK;
}

// Switches the display itself to the mode's size.
bool SwitchDisplay(SDL_Window* window, int display, const KELVODISPLAYMODE& mode) {
  // Format and refresh rate stay zero, which leaves their choice to SDL. The window's display mode
  // is set before full screen is entered, because SDL_WINDOW_FULLSCREEN switches to that mode.
  SDL_DisplayMode wanted{};
  wanted.w = mode.width;
  wanted.h = mode.height;
  SDL_DisplayMode closest{};
  return SDL_GetClosestDisplayMode(display, &wanted, &closest) != nullptr &&
         SDL_SetWindowDisplayMode(window, &closest) == 0 &&
         SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0;
}

// Accepts only a mode that ListedModes offers, compared with its bits. Device state that marks the
// mode as set changes after SDL has agreed, so a refused switch leaves `mode` as it was and video
// memory is not marked lost.
KELVODISPLAYRESULT SetMode(KELVODISPLAYDEVICE handle, const KELVODISPLAYMODE* mode) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || device->window == nullptr || mode == nullptr) return KELVO_DISPLAY_FAILED;
  const std::vector<KELVODISPLAYMODE> listed = ListedModes(*device);
  if (std::none_of(listed.begin(), listed.end(),
                   [&](const KELVODISPLAYMODE& m) { return SameMode(m, *mode); })) {
    return KELVO_DISPLAY_FAILED;
  }
  SDL_Window* window = device->window->Sdl();
  const int display = DisplayOf(*device);
  // Saved only when coming from windowed use. On a second SetMode without a restore between, the
  // window already has the screen's size, and saving that would lose the size RestoreMode must
  // return to.
  if (!device->mode) SDL_GetWindowSize(window, &device->windowedWidth, &device->windowedHeight);
  // The desktop keeps its mode unless the program asked for real switches
  // and the display has this size; the picture is then scaled up instead.
  const bool real = (device->window->Options() & KELVO_SDL_REAL_MODES) != 0 &&
                    HasSize(DisplaySizes(display), *mode);
  const KELVODISPLAYMODE screen = real ? *mode : DesktopSize(display);
  // The two branches report success differently: SwitchDisplay returns true, SDL returns 0.
  // Without a real switch, a 640x480 mode on a 1920x1080 desktop leaves `screen` at 1920x1080.
  if (real ? !SwitchDisplay(window, display, *mode)
           : SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    return KELVO_DISPLAY_FAILED;
  }
  // Drivers without a screen leave the window as it was: it takes the screen's size.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width != screen.width || height != screen.height) {
    SDL_SetWindowSize(window, screen.width, screen.height);
  }
  // The window is told the mode's size, not the screen's, since the two differ when the desktop
  // keeps its own mode. Video memory surfaces are then marked lost, as they were made before this
  // change.
  device->window->EnterFullScreen(mode->width, mode->height);
  device->mode = *mode;
  LoseVideoMemory(*device);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT RestoreMode(KELVODISPLAYDEVICE handle) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr) return KELVO_DISPLAY_FAILED;
  // With no mode set there is nothing to undo, and that counts as success; SetExclusive and
  // ReleaseDevice can therefore call this without asking first.
  if (!device->mode) return KELVO_DISPLAY_OK;
  if (device->window != nullptr) {
    SDL_Window* window = device->window->Sdl();
    // On failure `mode` stays set and the saved size is kept, so a later call can try again.
    if (SDL_SetWindowFullscreen(window, 0) != 0) return KELVO_DISPLAY_FAILED;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    // Leaving full screen may already have brought the old size back; the window is resized only
    // when it has not.
    if (width != device->windowedWidth || height != device->windowedHeight) {
      SDL_SetWindowSize(window, device->windowedWidth, device->windowedHeight);
    }
    device->window->LeaveFullScreen();
  }
  device->mode.reset();
  LoseVideoMemory(*device);
  return KELVO_DISPLAY_OK;
}

// A window claims the screen for the device, and null gives it up. Giving up first restores the
// mode and fails, with the window kept, if that fails.
KELVODISPLAYRESULT SetExclusive(KELVODISPLAYDEVICE handle, KELVOWINDOW window) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr) return KELVO_DISPLAY_FAILED;
  if (window == nullptr) {
    // Without its window the mode could no longer be undone.
    const KELVODISPLAYRESULT restored = RestoreMode(handle);
    if (restored != KELVO_DISPLAY_OK) return restored;
    device->window = nullptr;
    return KELVO_DISPLAY_OK;
  }
  SdlWindow* host = SdlWindowOf(window);
  if (host == nullptr) return KELVO_DISPLAY_FAILED;
  bool taken = false;
  // A window serves one device at a time, which lets ExclusiveDeviceOf find a single owner. The
  // device itself is skipped, so claiming its own window again succeeds.
  state.devices.ForEach([&](Device& other) { taken = taken || (&other != device && other.window == host); });
  if (taken) return KELVO_DISPLAY_FAILED;
  device->window = host;
  return KELVO_DISPLAY_OK;
}

// The desktop is drawn by the window's own canvas; there is no page to switch.
KELVODISPLAYRESULT FlipToDesktop(KELVODISPLAYDEVICE handle) {
  return Find(TheState().devices, handle) != nullptr ? KELVO_DISPLAY_OK : KELVO_DISPLAY_FAILED;
}

// Collects pointers first, because removing from the registry inside ForEach would shift the
// vector being walked.
template <class Object>
std::vector<Object*> MadeBy(Registry<Object>& registry, const Device* device) {
  std::vector<Object*> made;
  registry.ForEach([&](Object& object) {
    if (object.device == device) made.push_back(&object);
  });
  return made;
}

// Takes down what the device made, in order of dependence: the mode while the window is still
// known, then surfaces, then the palettes and clippers they refer to, and the device last.
KELVODISPLAYRESULT ReleaseDevice(KELVODISPLAYDEVICE handle) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr) return KELVO_DISPLAY_FAILED;
  RestoreMode(handle);
  std::vector<Surface*> backBuffers;
  const std::vector<Surface*> surfaces = MadeBy(state.surfaces, device);
  for (Surface* s : surfaces) {
    // FreeSurface on a primary frees its back buffer too. With primary P, its back buffer B and a
    // separate surface T, the list holds B, and the next loop frees P (with B) and T, each once.
    if (s->backBuffer != nullptr) backBuffers.push_back(s->backBuffer);
  }
  for (Surface* s : surfaces) {
    if (std::find(backBuffers.begin(), backBuffers.end(), s) == backBuffers.end()) FreeSurface(s);
  }
  // Freed surfaces have dropped their references by now, and this list is taken afterwards, so it
  // holds just the palettes still alive. They are removed whatever their count, since their device
  // is going.
  for (Palette* palette : MadeBy(state.palettes, device)) state.palettes.Remove(palette);
  for (Clipper* clipper : MadeBy(state.clippers, device)) state.clippers.Remove(clipper);
  SDL_FreePalette(device->indices);
  state.devices.Remove(device);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT CreatePalette(KELVODISPLAYDEVICE handle, const KELVOPALETTEENTRY* entries,
                            KELVODISPLAYPALETTE* palette) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || entries == nullptr || palette == nullptr) return KELVO_DISPLAY_FAILED;
  // The non-throwing new turns a shortage of memory into a result code. The count starts at 1 for
  // the handle given out, which ReleasePalette gives back.
  auto made = std::unique_ptr<Palette>(new (std::nothrow) Palette);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->device = device;
  // The caller must supply 256 entries; the count is not passed and cannot be checked.
  std::copy(entries, entries + 256, made->entries.begin());
  Palette* added = state.palettes.Add(std::move(made));
  if (added == nullptr) return KELVO_DISPLAY_FAILED;
  *palette = HandleOf<KELVODISPLAYPALETTE>(added);
  return KELVO_DISPLAY_OK;
}

bool InPalette(int first, int count) { return first >= 0 && count >= 0 && first + count <= 256; }

KELVODISPLAYRESULT SetPaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                                const KELVOPALETTEENTRY* entries) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr || entries == nullptr || !InPalette(first, count)) return KELVO_DISPLAY_FAILED;
  // Changes the stored colours only. ConvertPrimary reads them again at each show, so a palette in
  // use takes effect at the next one, with the surface's indices untouched.
  std::copy(entries, entries + count, palette->entries.begin() + first);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT PaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                             KELVOPALETTEENTRY* entries) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr || entries == nullptr || !InPalette(first, count)) return KELVO_DISPLAY_FAILED;
  std::copy(palette->entries.begin() + first, palette->entries.begin() + first + count, entries);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT ReleasePalette(KELVODISPLAYPALETTE handle) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr) return KELVO_DISPLAY_FAILED;
  // Gives up one reference. If a primary still uses the palette, it lives on until another
  // replaces it there or that surface is freed.
  DropPalette(palette);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT SetPalette(KELVODISPLAYSURFACE primaryHandle, KELVODISPLAYPALETTE handle) {
  State& state = TheState();
  Surface* primary = Find(state.surfaces, primaryHandle);
  Palette* palette = Find(state.palettes, handle);
  // Only an 8-bit primary takes a palette; ConvertPrimary looks at it for no other depth.
  if (primary == nullptr || palette == nullptr || !primary->primary ||
      primary->sdl->format->BitsPerPixel != 8) {
    return KELVO_DISPLAY_FAILED;
  }
  // Counted before the old one is dropped. If the same palette is set again while the primary
  // holds the last reference, the count goes 1, 2, 1; the other order would reach 0 and free it.
  ++palette->references;
  if (primary->palette != nullptr) DropPalette(primary->palette);
  primary->palette = palette;
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT CreateClipper(KELVODISPLAYDEVICE handle, KELVOWINDOW window,
                            KELVODISPLAYCLIPPER* clipper) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || window == nullptr || clipper == nullptr) return KELVO_DISPLAY_FAILED;
  auto made = std::unique_ptr<Clipper>(new (std::nothrow) Clipper);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->device = device;
  // The window is stored as given, without a lookup; only null is refused.
  made->window = window;
  Clipper* added = state.clippers.Add(std::move(made));
  if (added == nullptr) return KELVO_DISPLAY_FAILED;
  *clipper = HandleOf<KELVODISPLAYCLIPPER>(added);
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT SetClipper(KELVODISPLAYSURFACE primaryHandle, KELVODISPLAYCLIPPER handle) {
  State& state = TheState();
  Surface* primary = Find(state.surfaces, primaryHandle);
  Clipper* clipper = Find(state.clippers, handle);
  if (primary == nullptr || clipper == nullptr || !primary->primary) return KELVO_DISPLAY_FAILED;
  // Taken before the old reference is dropped, for the same reason as in SetPalette: the two may
  // be one clipper.
  ++clipper->references;
  if (primary->clipper != nullptr) DropClipper(primary->clipper);
  primary->clipper = clipper;
  return KELVO_DISPLAY_OK;
}

KELVODISPLAYRESULT ReleaseClipper(KELVODISPLAYCLIPPER handle) {
  Clipper* clipper = Find(TheState().clippers, handle);
  if (clipper == nullptr) return KELVO_DISPLAY_FAILED;
  DropClipper(clipper);
  return KELVO_DISPLAY_OK;
}

// Each device made here points to this one table, which has static storage and so outlives them.
// Designated initialisers must keep the order in which the members are declared.
constexpr KELVODISPLAYOPERATIONS kOperations = {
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

// The argument of value_or is evaluated even when a mode is set, so each call asks SDL for the
// desktop's size.
KELVODISPLAYMODE ScreenMode(const Device& device) { return device.mode.value_or(DesktopSize(DisplayOf(device))); }

// Only sets the flag; the pixels' memory stays allocated. The back buffer follows its primary,
// whatever kind of memory it is marked with.
void Lose(Surface& surface) {
  surface.lost = true;
  if (surface.backBuffer != nullptr) Lose(*surface.backBuffer);
}

void LoseVideoMemory(Device& device) {
  TheState().surfaces.ForEach([&](Surface& surface) {
    if (surface.device == &device && surface.memory == KELVO_DISPLAY_VIDEO_MEMORY) Lose(surface);
  });
}

// The last reference destroys the palette, so the caller must not use the pointer afterwards
// unless it holds another reference.
void DropPalette(Palette* palette) {
  if (--palette->references <= 0) TheState().palettes.Remove(palette);
}

void DropClipper(Clipper* clipper) {
  if (--clipper->references <= 0) TheState().clippers.Remove(clipper);
}

// Frees the back buffer first, then the DC while the pixels it lies over still exist. The registry
// entry goes last, because Remove destroys the Surface whose members the lines above read. Callers
// must not free an owned back buffer separately.
void FreeSurface(Surface* surface) {
  if (surface->backBuffer != nullptr) FreeSurface(surface->backBuffer);
  KelvoHostDeletePixelsDC(surface->dc);
  if (surface->palette != nullptr) DropPalette(surface->palette);
  if (surface->clipper != nullptr) DropClipper(surface->clipper);
  SDL_FreeSurface(surface->sdl);
  TheState().surfaces.Remove(surface);
}

Device* ExclusiveDeviceOf(const SdlWindow* window) {
  Device* found = nullptr;
  TheState().devices.ForEach([&](Device& device) {
    // A claimed window is not enough: until SetMode succeeds, and again after RestoreMode, the
    // answer is null.
    if (device.window == window && device.mode) found = &device;
  });
  return found;
}

namespace {

// Indices through the palette set on the primary (a grey ramp without one),
// or other formats as SDL converts them, into 0x00RRGGBB rows.
bool ConvertPrimary(const Surface& primary, const ScreenPixels& out) {
  // `out` must have room for the primary's full width and height, as neither branch clips.
  const SDL_Surface& s = *primary.sdl;
  if (s.format->BitsPerPixel != 8) {
    return SDL_ConvertPixels(s.w, s.h, s.format->format, s.pixels, s.pitch, SDL_PIXELFORMAT_RGB888,
                             out.pixels, out.pitch) == 0;
  }
  std::array<std::uint32_t, 256> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const auto grey = static_cast<std::uint8_t>(i);
    const KELVOPALETTEENTRY e =
        primary.palette != nullptr ? primary.palette->entries[i] : KELVOPALETTEENTRY{grey, grey, grey, 0};
    // Red 255, green 128 and blue 0 become 0x00FF8000; the top byte stays zero. The table is
    // rebuilt at each call, so changed entries are picked up.
    colours[i] = (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
  }
  // Row by row, because the surface and the target each have their own pitch, which may include
  // padding.
  for (int y = 0; y < s.h; ++y) {
    KelvoHostIndicesToPixels(
        reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(out.pixels) +
                                         static_cast<std::ptrdiff_t>(y) * out.pitch),
        static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch, s.w,
        colours.data());
  }
  return true;
}

}  // namespace

// Finds the device's primary and shows it by one of two ways: converted directly into the window's
// pixels, or through the `shown` buffer. A lost primary is not shown.
bool ShowPrimary(Device& device) {
  Surface* primary = nullptr;
  TheState().surfaces.ForEach([&](Surface& s) {
    if (s.primary && s.device == &device) primary = &s;
  });
  if (primary == nullptr || device.window == nullptr || primary->lost) return false;
  const int w = primary->sdl->w;
  const int h = primary->sdl->h;
  // Straight into the window surface when it is the primary's size.
  if (const ScreenPixels direct = device.window->WritablePixels(w, h); direct.pixels != nullptr) {
    // ShowWritten runs only after a successful conversion, so a failed one is not presented.
    return ConvertPrimary(*primary, direct) && device.window->ShowWritten();
  }
  try {
    // Resizing to an unchanged size allocates nothing, so repeated frames reuse the buffer. A
    // shortage of memory is reported as false instead of leaving as an exception.
    device.shown.resize(static_cast<std::size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Rows in `shown` are packed without padding, so the pitch is the width times 4 bytes: 2560 for
  // a 640-pixel row.
  return ConvertPrimary(*primary, {device.shown.data(), w, h, w * 4}) &&
         device.window->ShowPicture(device.shown.data(), w, h, w * 4);
}

// Makes a device with its operations table and index palette and hands it to the registry, which
// owns it until ReleaseDevice. `*device` is written only on success.
KELVODISPLAYRESULT CreateSdlDisplayDevice(KELVODISPLAYDEVICE* device) {
  if (device == nullptr) return KELVO_DISPLAY_FAILED;
  auto made = std::unique_ptr<Device>(new (std::nothrow) Device);
  if (!made) return KELVO_DISPLAY_FAILED;
  made->operations = &kOperations;
  made->indices = SDL_AllocPalette(256);
  if (made->indices == nullptr) return KELVO_DISPLAY_FAILED;
  // Kept aside because Add takes ownership and destroys the Device when it fails, and Device does
  // not free its SDL palette itself. Without this pointer the palette would leak.
  SDL_Palette* indices = made->indices;
  Device* added = TheState().devices.Add(std::move(made));
  if (added == nullptr) {
    SDL_FreePalette(indices);
    return KELVO_DISPLAY_FAILED;
  }
  *device = added;
  return KELVO_DISPLAY_OK;
}

// Goes by the claimed window alone, so a device that has the window but has set no mode loses its
// video memory surfaces as well.
void LoseVideoMemoryOf(SdlWindow* window) {
  TheState().devices.ForEach([&](Device& device) {
    if (device.window == window) LoseVideoMemory(device);
  });
}

}  // namespace kelvo::sdl

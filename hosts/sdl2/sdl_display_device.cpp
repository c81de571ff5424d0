// The SDL display device: display modes from SDL, exclusive full screen on
// the host's window, palettes and clippers, and the device's table.
#include "hosts/sdl2/sdl_display_device.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_window.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/index_run.h"

namespace kelvo::sdl {

State& TheState() {
  static State state;
  return state;
}

namespace {

// The modes SDL lists for the window's display, each at 8, 16 and 32 bits:
// the screen shows any of them, converted to its own format.
std::vector<DisplayMode> ListedModes(const Device& device) {
  std::vector<DisplayMode> modes;
  int display = device.window != nullptr ? SDL_GetWindowDisplayIndex(device.window->Sdl()) : 0;
  if (display < 0) display = 0;
  std::vector<SDL_DisplayMode> sdlModes;
  const int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(display, i, &mode) == 0 && mode.w > 0 && mode.h > 0) {
      sdlModes.push_back(mode);
    }
  }
  // Some drivers list nothing usable but have the desktop's mode.
  SDL_DisplayMode desktop{};
  if (sdlModes.empty() && SDL_GetDesktopDisplayMode(display, &desktop) == 0 && desktop.w > 0 &&
      desktop.h > 0) {
    sdlModes.push_back(desktop);
  }
  for (const SDL_DisplayMode& mode : sdlModes) {
    for (int bits : {8, 16, 32}) {
      const DisplayMode listed{mode.w, mode.h, bits};
      if (std::find(modes.begin(), modes.end(), listed) == modes.end()) modes.push_back(listed);
    }
  }
  return modes;
}

DisplayMode DesktopMode() {
  SDL_DisplayMode mode{};
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return {640, 480, 32};
  return {mode.w, mode.h, 32};
}

DisplayResult ListModes(KELVODISPLAYDEVICE handle,
                        void (*report)(void* context, const DisplayMode& mode), void* context) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || report == nullptr) return DisplayResult::Failed;
  for (const DisplayMode& mode : ListedModes(*device)) report(context, mode);
  return DisplayResult::Ok;
}

DisplayResult SetMode(KELVODISPLAYDEVICE handle, const DisplayMode& mode) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr || device->window == nullptr) return DisplayResult::Failed;
  const std::vector<DisplayMode> listed = ListedModes(*device);
  if (std::find(listed.begin(), listed.end(), mode) == listed.end()) return DisplayResult::Failed;
  SDL_Window* window = device->window->Sdl();
  const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
  SDL_DisplayMode wanted{};
  wanted.w = mode.width;
  wanted.h = mode.height;
  SDL_DisplayMode closest{};
  if (!device->mode) SDL_GetWindowSize(window, &device->windowedWidth, &device->windowedHeight);
  if (SDL_GetClosestDisplayMode(display, &wanted, &closest) == nullptr ||
      SDL_SetWindowDisplayMode(window, &closest) != 0 ||
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) != 0) {
    return DisplayResult::Failed;
  }
  // Drivers without a screen leave the window as it was: it takes the mode's size.
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  if (width != mode.width || height != mode.height) SDL_SetWindowSize(window, mode.width, mode.height);
  device->mode = mode;
  LoseVideoMemory(*device);
  return DisplayResult::Ok;
}

DisplayResult RestoreMode(KELVODISPLAYDEVICE handle) {
  Device* device = Find(TheState().devices, handle);
  if (device == nullptr) return DisplayResult::Failed;
  if (!device->mode) return DisplayResult::Ok;
  if (device->window != nullptr) {
    SDL_Window* window = device->window->Sdl();
    if (SDL_SetWindowFullscreen(window, 0) != 0) return DisplayResult::Failed;
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    if (width != device->windowedWidth || height != device->windowedHeight) {
      SDL_SetWindowSize(window, device->windowedWidth, device->windowedHeight);
    }
  }
  device->mode.reset();
  LoseVideoMemory(*device);
  return DisplayResult::Ok;
}

DisplayResult SetExclusive(KELVODISPLAYDEVICE handle, KELVOWINDOW window) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr) return DisplayResult::Failed;
  if (window == nullptr) {
    // Without its window the mode could no longer be undone.
    const DisplayResult restored = RestoreMode(handle);
    if (restored != DisplayResult::Ok) return restored;
    device->window = nullptr;
    return DisplayResult::Ok;
  }
  SdlWindow* host = SdlWindowOf(window);
  if (host == nullptr) return DisplayResult::Failed;
  bool taken = false;
  state.devices.ForEach([&](Device& other) { taken = taken || (&other != device && other.window == host); });
  if (taken) return DisplayResult::Failed;
  device->window = host;
  return DisplayResult::Ok;
}

// The desktop is drawn by the window's own canvas; there is no page to switch.
DisplayResult FlipToDesktop(KELVODISPLAYDEVICE handle) {
  return Find(TheState().devices, handle) != nullptr ? DisplayResult::Ok : DisplayResult::Failed;
}

template <class Object>
std::vector<Object*> MadeBy(platform::display::Registry<Object>& registry, const Device* device) {
  std::vector<Object*> made;
  registry.ForEach([&](Object& object) {
    if (object.device == device) made.push_back(&object);
  });
  return made;
}

DisplayResult ReleaseDevice(KELVODISPLAYDEVICE handle) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr) return DisplayResult::Failed;
  RestoreMode(handle);
  std::vector<Surface*> backBuffers;
  const std::vector<Surface*> surfaces = MadeBy(state.surfaces, device);
  for (Surface* s : surfaces) {
    if (s->backBuffer != nullptr) backBuffers.push_back(s->backBuffer);
  }
  for (Surface* s : surfaces) {
    if (std::find(backBuffers.begin(), backBuffers.end(), s) == backBuffers.end()) FreeSurface(s);
  }
  for (Palette* palette : MadeBy(state.palettes, device)) state.palettes.Remove(palette);
  for (Clipper* clipper : MadeBy(state.clippers, device)) state.clippers.Remove(clipper);
  SDL_FreePalette(device->indices);
  state.devices.Remove(device);
  return DisplayResult::Ok;
}

DisplayResult CreatePalette(KELVODISPLAYDEVICE handle, const KELVOPALETTEENTRY* entries,
                            KELVODISPLAYPALETTE* palette) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || entries == nullptr || palette == nullptr) return DisplayResult::Failed;
  auto made = std::unique_ptr<Palette>(new (std::nothrow) Palette);
  if (!made) return DisplayResult::Failed;
  made->device = device;
  std::copy(entries, entries + 256, made->entries.begin());
  Palette* added = state.palettes.Add(std::move(made));
  if (added == nullptr) return DisplayResult::Failed;
  *palette = HandleOf<KELVODISPLAYPALETTE>(added);
  return DisplayResult::Ok;
}

bool InPalette(int first, int count) { return first >= 0 && count >= 0 && first + count <= 256; }

DisplayResult SetPaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                                const KELVOPALETTEENTRY* entries) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr || entries == nullptr || !InPalette(first, count)) return DisplayResult::Failed;
  std::copy(entries, entries + count, palette->entries.begin() + first);
  return DisplayResult::Ok;
}

DisplayResult PaletteEntries(KELVODISPLAYPALETTE handle, int first, int count,
                             KELVOPALETTEENTRY* entries) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr || entries == nullptr || !InPalette(first, count)) return DisplayResult::Failed;
  std::copy(palette->entries.begin() + first, palette->entries.begin() + first + count, entries);
  return DisplayResult::Ok;
}

DisplayResult ReleasePalette(KELVODISPLAYPALETTE handle) {
  Palette* palette = Find(TheState().palettes, handle);
  if (palette == nullptr) return DisplayResult::Failed;
  DropPalette(palette);
  return DisplayResult::Ok;
}

DisplayResult SetPalette(KELVODISPLAYSURFACE primaryHandle, KELVODISPLAYPALETTE handle) {
  State& state = TheState();
  Surface* primary = Find(state.surfaces, primaryHandle);
  Palette* palette = Find(state.palettes, handle);
  if (primary == nullptr || palette == nullptr || !primary->primary ||
      primary->sdl->format->BitsPerPixel != 8) {
    return DisplayResult::Failed;
  }
  ++palette->references;
  if (primary->palette != nullptr) DropPalette(primary->palette);
  primary->palette = palette;
  return DisplayResult::Ok;
}

DisplayResult CreateClipper(KELVODISPLAYDEVICE handle, KELVOWINDOW window,
                            KELVODISPLAYCLIPPER* clipper) {
  State& state = TheState();
  Device* device = Find(state.devices, handle);
  if (device == nullptr || window == nullptr || clipper == nullptr) return DisplayResult::Failed;
  auto made = std::unique_ptr<Clipper>(new (std::nothrow) Clipper);
  if (!made) return DisplayResult::Failed;
  made->device = device;
  made->window = window;
  Clipper* added = state.clippers.Add(std::move(made));
  if (added == nullptr) return DisplayResult::Failed;
  *clipper = HandleOf<KELVODISPLAYCLIPPER>(added);
  return DisplayResult::Ok;
}

DisplayResult SetClipper(KELVODISPLAYSURFACE primaryHandle, KELVODISPLAYCLIPPER handle) {
  State& state = TheState();
  Surface* primary = Find(state.surfaces, primaryHandle);
  Clipper* clipper = Find(state.clippers, handle);
  if (primary == nullptr || clipper == nullptr || !primary->primary) return DisplayResult::Failed;
  ++clipper->references;
  if (primary->clipper != nullptr) DropClipper(primary->clipper);
  primary->clipper = clipper;
  return DisplayResult::Ok;
}

DisplayResult ReleaseClipper(KELVODISPLAYCLIPPER handle) {
  Clipper* clipper = Find(TheState().clippers, handle);
  if (clipper == nullptr) return DisplayResult::Failed;
  DropClipper(clipper);
  return DisplayResult::Ok;
}

constexpr platform::DisplayDeviceOperations kOperations = {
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

DisplayMode ScreenMode(const Device& device) { return device.mode.value_or(DesktopMode()); }

void Lose(Surface& surface) {
  surface.lost = true;
  if (surface.backBuffer != nullptr) Lose(*surface.backBuffer);
}

void LoseVideoMemory(Device& device) {
  TheState().surfaces.ForEach([&](Surface& surface) {
    if (surface.device == &device && surface.memory == DisplayMemory::Video) Lose(surface);
  });
}

void DropPalette(Palette* palette) {
  if (--palette->references <= 0) TheState().palettes.Remove(palette);
}

void DropClipper(Clipper* clipper) {
  if (--clipper->references <= 0) TheState().clippers.Remove(clipper);
}

void FreeSurface(Surface* surface) {
  if (surface->backBuffer != nullptr) FreeSurface(surface->backBuffer);
  if (surface->dc.dc != nullptr) platform::DeleteBorrowedPixelsDC(surface->dc);
  if (surface->palette != nullptr) DropPalette(surface->palette);
  if (surface->clipper != nullptr) DropClipper(surface->clipper);
  SDL_FreeSurface(surface->sdl);
  TheState().surfaces.Remove(surface);
}

Device* ExclusiveDeviceOf(const SdlWindow* window) {
  Device* found = nullptr;
  TheState().devices.ForEach([&](Device& device) {
    if (device.window == window && device.mode) found = &device;
  });
  return found;
}

namespace {

// Indices through the palette set on the primary (a grey ramp without one),
// or other formats as SDL converts them, into 0x00RRGGBB rows.
bool ConvertPrimary(const Surface& primary, const ScreenPixels& out) {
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
    colours[i] = (std::uint32_t{e.red} << 16) | (std::uint32_t{e.green} << 8) | e.blue;
  }
  for (int y = 0; y < s.h; ++y) {
    platform::display::IndexRunToTrueColour(
        reinterpret_cast<std::uint8_t*>(out.pixels) + static_cast<std::ptrdiff_t>(y) * out.pitch,
        static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch, s.w,
        colours.data());
  }
  return true;
}

}  // namespace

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
    return ConvertPrimary(*primary, direct) && device.window->ShowWritten();
  }
  try {
    device.shown.resize(static_cast<std::size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return ConvertPrimary(*primary, {device.shown.data(), w, h, w * 4}) &&
         device.window->ShowPixels(device.shown.data(), w, h, w * 4);
}

platform::DisplayResult CreateSdlDisplayDevice(KELVODISPLAYDEVICE* device) {
  if (device == nullptr) return DisplayResult::Failed;
  auto made = std::unique_ptr<Device>(new (std::nothrow) Device);
  if (!made) return DisplayResult::Failed;
  made->operations = &kOperations;
  made->indices = SDL_AllocPalette(256);
  if (made->indices == nullptr) return DisplayResult::Failed;
  SDL_Palette* indices = made->indices;
  Device* added = TheState().devices.Add(std::move(made));
  if (added == nullptr) {
    SDL_FreePalette(indices);
    return DisplayResult::Failed;
  }
  *device = added;
  return DisplayResult::Ok;
}

void LoseVideoMemoryOf(SdlWindow* window) {
  TheState().devices.ForEach([&](Device& device) {
    if (device.window == window) LoseVideoMemory(device);
  });
}

}  // namespace kelvo::sdl

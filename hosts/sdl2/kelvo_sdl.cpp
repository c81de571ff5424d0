// The host's C interface: starting SDL, windows, showing and events.
#include "hosts/sdl2/kelvo_sdl.h"

#include <SDL.h>

#include <new>

#include "hosts/sdl2/sdl_display_device.h"
#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_window.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/wing.h"

struct KelvoSdlWindow {
  kelvo::sdl::SdlWindow window;
};

namespace {

bool started = false;

KelvoSdlWindow* OwnerOf(Uint32 windowId) {
  SDL_Window* sdl = SDL_GetWindowFromID(windowId);
  return sdl != nullptr ? static_cast<KelvoSdlWindow*>(SDL_GetWindowData(sdl, "kelvo")) : nullptr;
}

// Translates one SDL event; false for one that does not matter.
bool Translate(const SDL_Event& e, KELVOSDLEVENT* event) {
  *event = {};
  switch (e.type) {
    case SDL_QUIT:
      event->type = KELVO_SDL_QUIT;
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      event->type = e.type == SDL_KEYDOWN ? KELVO_SDL_KEY_DOWN : KELVO_SDL_KEY_UP;
      event->key = e.key.keysym.sym;
      event->modifiers = e.key.keysym.mod;
      event->repeat = e.key.repeat;
      return true;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // Every window may have lost what the device held for it.
      for (Uint32 id = 1; id < 64; ++id) {
        if (KelvoSdlWindow* owner = OwnerOf(id)) kelvo::sdl::LoseVideoMemoryOf(&owner->window);
      }
      event->type = KELVO_SDL_REPAINT;
      return true;
    case SDL_WINDOWEVENT: {
      KelvoSdlWindow* owner = OwnerOf(e.window.windowID);
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          event->type = KELVO_SDL_QUIT;
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          event->type = KELVO_SDL_REPAINT;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          if (owner != nullptr) owner->window.CanvasDC();  // the canvas follows the new size
          event->type = KELVO_SDL_RESIZED;
          event->width = e.window.data1;
          event->height = e.window.data2;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (owner != nullptr && kelvo::sdl::ExclusiveDeviceOf(&owner->window) != nullptr) {
            kelvo::sdl::LoseVideoMemoryOf(&owner->window);
          }
          if (owner != nullptr && kelvo::platform::ActiveWindow() == KelvoSdlWindowHandle(owner)) {
            kelvo::platform::SetActiveWindow(nullptr);
          }
          event->type = KELVO_SDL_FOCUS_LOST;
          return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (owner != nullptr) kelvo::platform::SetActiveWindow(KelvoSdlWindowHandle(owner));
          event->type = KELVO_SDL_FOCUS_GAINED;
          return true;
        default:
          return false;
      }
    }
    default:
      return false;
  }
}

}  // namespace

extern "C" {

int32_t KelvoSdlStart(void) {
  if (started) return 1;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
  // The library's own providers first, so that they do not replace ours later.
  kelvo::platform::RegisterDisplayProviders();
  constexpr kelvo::platform::DisplayDeviceCreateFunction kCreate = &kelvo::sdl::CreateSdlDisplayDevice;
  try {
    const kelvo::platform::EntryPoint entries[] = {
        {"DirectDrawCreate", reinterpret_cast<kelvo::platform::EntryAddress>(kCreate)}};
    kelvo::platform::RegisterModule("DDRAW.DLL", entries);
  } catch (const std::exception&) {
    SDL_SetError("no memory to offer the display device");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return 0;
  }
  started = true;
  return 1;
}

void KelvoSdlStop(void) {
  if (!started) return;
  kelvo::platform::RegisterMemoryDisplayDevice();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  started = false;
}

const char* KelvoSdlError(void) { return SDL_GetError(); }

KelvoSdlWindow* KelvoSdlOpenWindow(const char* title, int32_t width, int32_t height,
                                   uint32_t options) {
  if (!started) {
    SDL_SetError("KelvoSdlStart was not called");
    return nullptr;
  }
  if (width <= 0 || height <= 0) {
    SDL_SetError("a window of %d x %d pixels cannot be made", width, height);
    return nullptr;
  }
  auto* made = new (std::nothrow) KelvoSdlWindow{{title != nullptr ? title : "", width, height, options}};
  if (made == nullptr) {
    SDL_SetError("no memory for a window");
    return nullptr;
  }
  if (!made->window.Valid()) {
    delete made;
    return nullptr;
  }
  SDL_SetWindowData(made->window.Sdl(), "kelvo", made);
  return made;
}

void KelvoSdlCloseWindow(KelvoSdlWindow* window) { delete window; }

KELVOWINDOW KelvoSdlWindowHandle(KelvoSdlWindow* window) {
  return window != nullptr ? kelvo::platform::HandleOf(&window->window) : nullptr;
}

KELVODC KelvoSdlCanvas(KelvoSdlWindow* window) {
  return window != nullptr ? window->window.CanvasDC() : nullptr;
}

int32_t KelvoSdlShow(KelvoSdlWindow* window) {
  if (window == nullptr) return 0;
  if (kelvo::sdl::Device* device = kelvo::sdl::ExclusiveDeviceOf(&window->window)) {
    return kelvo::sdl::ShowPrimary(*device) ? 1 : 0;
  }
  return window->window.ShowCanvas() ? 1 : 0;
}

int32_t KelvoSdlClientSize(KelvoSdlWindow* window, int32_t* width, int32_t* height) {
  int w = 0;
  int h = 0;
  if (window != nullptr) window->window.ClientSize(&w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
  return window != nullptr ? 1 : 0;
}

int32_t KelvoSdlReadPixels(KelvoSdlWindow* window, uint32_t* pixels, int32_t width, int32_t height,
                           int32_t pitch) {
  if (window == nullptr || pixels == nullptr) return 0;
  return window->window.ReadPixels(pixels, width, height, pitch) ? 1 : 0;
}

int32_t KelvoSdlPollEvent(KELVOSDLEVENT* event) {
  if (event == nullptr || !started) return 0;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (Translate(e, event)) return 1;
  }
  return 0;
}

}  // extern "C"

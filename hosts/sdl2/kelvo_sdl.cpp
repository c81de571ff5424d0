// The host's C interface: starting SDL, windows, showing, time and events.
#include "hosts/sdl2/kelvo_sdl.h"

#include <SDL.h>

#include <new>

#include "hosts/sdl2/sdl_display_device.h"
#include "hosts/sdl2/sdl_display_objects.h"
#include "hosts/sdl2/sdl_events.h"
#include "hosts/sdl2/sdl_window.h"
#include "kelvo/kelvo_host.h"

// Puts windows, their canvas, the exclusive full-screen picture and input behind plain C functions
// that report failure as 0 or null. Starting registers the SDL display device under the library's
// module name, and opening a window hangs its wrapper on the SDL window, which is how an event's
// window id leads back to it. Translation then updates that wrapper, the active window and the
// lost state of surfaces before the caller sees the event. Windows can be opened and events polled
// only between start and stop.
struct KelvoSdlWindow {
  kelvo::sdl::SdlWindow window;
};

namespace {

bool started = false;
bool controllers = false;  // a system without them still shows games
bool framebufferDefaulted = false;  // the host set the default below

// A window surface that SDL emulates with a renderer sends every pixel of
// the window through a texture each frame: four times the picture's pixels
// at 2x. The host asks for the driver's own framebuffer instead; where the
// driver has none the window shows its picture through a renderer of its
// own, which scales the logical-size texture. Only a default: the
// program's setting or the environment's wins.
void DefaultToPlainFramebuffer() {
  framebufferDefaulted =
      SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT) == SDL_TRUE;
}

// Takes the default back, unless the program has set its own since.
void DropFramebufferDefault() {
  if (framebufferDefaulted) {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, nullptr, SDL_HINT_DEFAULT);
  }
  framebufferDefaulted = false;
}

}  // namespace

extern "C" {

int32_t KelvoSdlStart(void) {
  if (started) return 1;
  DefaultToPlainFramebuffer();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    DropFramebufferDefault();
    return 0;
  }
  if (KelvoHostSetDisplayDevice(&kelvo::sdl::CreateSdlDisplayDevice) == 0) {
    SDL_SetError("no memory to offer the display device");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    DropFramebufferDefault();
    return 0;
  }
  controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  started = true;
  return 1;
}

void KelvoSdlStop(void) {
  if (!started) return;
  KelvoHostSetDisplayDevice(nullptr);
  kelvo::sdl::CloseControllers();
  if (controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  DropFramebufferDefault();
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
  SDL_SetWindowData(made->window.Sdl(), "kelvo", &made->window);
  return made;
}

void KelvoSdlCloseWindow(KelvoSdlWindow* window) { delete window; }

KELVOWINDOW KelvoSdlWindowHandle(KelvoSdlWindow* window) {
  return window != nullptr ? window->window.Handle() : nullptr;
}

KELVODC KelvoSdlCanvas(KelvoSdlWindow* window) {
  return window != nullptr ? window->window.CanvasDC() : nullptr;
}

int32_t KelvoSdlShow(KelvoSdlWindow* window) {
  if (window == nullptr) return 0;
  // In exclusive mode the picture is the device's primary surface, so the canvas is left alone.
  if (kelvo::sdl::Device* device = kelvo::sdl::ExclusiveDeviceOf(&window->window)) {
    return kelvo::sdl::ShowPrimary(*device) ? 1 : 0;
  }
  return window->window.ShowCanvas() ? 1 : 0;
}

int32_t KelvoSdlSetLogicalSize(KelvoSdlWindow* window, int32_t width, int32_t height,
                               uint32_t flags) {
  if (window == nullptr) return 0;
  return window->window.SetLogicalSize(width, height, (flags & KELVO_SDL_STRETCH) != 0) ? 1 : 0;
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

uint32_t KelvoSdlTicks(void) { return SDL_GetTicks(); }

void KelvoSdlDelay(uint32_t ms) { SDL_Delay(ms); }

int32_t KelvoSdlPollEvent(KELVOSDLEVENT* event) {
  if (event == nullptr || !started) return 0;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    if (kelvo::sdl::TranslateEvent(e, event)) return 1;
  }
  return 0;
}

int32_t KelvoSdlHandleEvent(const void* sdlEvent, KELVOSDLEVENT* event) {
  if (sdlEvent == nullptr || event == nullptr) return 0;
  return kelvo::sdl::TranslateEvent(*static_cast<const SDL_Event*>(sdlEvent), event) ? 1 : 0;
}

}  // extern "C"

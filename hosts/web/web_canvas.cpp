// A canvas of the page as the library's window: presenting writes 32-bit
// pixels in memory, and showing puts them on the canvas, which the page
// keeps scaled by whole multiples with nearest-pixel sampling.
#include "hosts/web/web_canvas.h"

#include <emscripten.h>

#include <memory>
#include <new>

#include "hosts/sdl2/picture_placement.h"

namespace {

KelvoWebCanvas* Of(void* context) { return static_cast<KelvoWebCanvas*>(context); }

const KELVOHOSTWINDOW kRecord = {
    [](void* context) { return Of(context)->dc; },
    [](void* context, std::int32_t* width, std::int32_t* height) {
      *width = Of(context)->width;
      *height = Of(context)->height;
    },
    [](void* context) -> std::int32_t { return Of(context)->visible ? 1 : 0; },
    [](void* context, std::int32_t visible) { Of(context)->visible = visible != 0; },
    // The game presents every frame, so nothing is kept invalid.
    [](void*) {},
    [](void*) {},
    [](void* context) { KelvoWebShow(Of(context)); },
    // A page may hold the pointer only on a click of the user's.
    [](void*, const KELVORECT*) {},
};

int nextId = 1;

// Finds the canvas, gives it the picture's size and the look of pixels, and
// keeps it placed in its parent as the parent's size changes. 0 when there
// is no such canvas.
EM_JS(int, AttachCanvas, (const char* selector, int id, int width, int height), {
  const element = document.querySelector(UTF8ToString(selector));
  if (!element || !element.getContext) return 0;
  element.width = width;
  element.height = height;
  element.style.imageRendering = "pixelated";
  element.style.position = "absolute";
  const area = element.parentElement;
  area.style.position = area.style.position || "relative";
  area.style.background = "#000";
  area.style.overflow = "hidden";
  Module.kelvoCanvases = Module.kelvoCanvases || {};
  Module.kelvoCanvases[id] = element;
  const fit = function() { Module._KelvoWebPlace(id, area.clientWidth, area.clientHeight); };
  window.addEventListener("resize", fit);
  document.addEventListener("fullscreenchange", fit);
  fit();
  return 1;
});

EM_JS(void, PlaceCanvasCss, (int id, int x, int y, int width, int height), {
  const style = Module.kelvoCanvases[id].style;
  style.left = x + "px";
  style.top = y + "px";
  style.width = width + "px";
  style.height = height + "px";
});

EM_JS(void, PutPixels, (int id, const void* rgba, int width, int height), {
  const element = Module.kelvoCanvases[id];
  const bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
  element.getContext("2d").putImageData(new ImageData(bytes, width, height), 0, 0);
  Module.kelvoFramesShown = (Module.kelvoFramesShown || 0) + 1;
});

EM_JS(void, ToggleFullScreenOf, (int id), {
  const area = Module.kelvoCanvases[id].parentElement;
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (area.requestFullscreen) {
    area.requestFullscreen().catch(function() {});
  }
});

EM_JS(void, ForgetCanvas, (int id), { delete Module.kelvoCanvases[id]; });

std::vector<KelvoWebCanvas*> openCanvases;

KelvoWebCanvas* CanvasWithId(int id) {
  for (KelvoWebCanvas* canvas : openCanvases) {
    if (canvas->id == id) return canvas;
  }
  return nullptr;
}

}  // namespace

extern "C" {

// Called by the page when the canvas's parent changes size.
EMSCRIPTEN_KEEPALIVE void KelvoWebPlace(int id, int areaWidth, int areaHeight) {
  const KelvoWebCanvas* canvas = CanvasWithId(id);
  if (canvas == nullptr) return;
  const kelvo::sdl::Placement place =
      kelvo::sdl::PlacePicture(areaWidth, areaHeight, canvas->width, canvas->height, false);
  PlaceCanvasCss(id, place.x, place.y, place.width, place.height);
}

KelvoWebCanvas* KelvoWebOpenCanvas(const char* selector, std::int32_t width, std::int32_t height) {
  constexpr std::int32_t kMaxSide = 4096;
  if (selector == nullptr || width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    return nullptr;
  }
  try {
    auto canvas = std::make_unique<KelvoWebCanvas>();
    canvas->id = nextId++;
    canvas->width = width;
    canvas->height = height;
    const auto count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    canvas->pixels.assign(count, 0);
    canvas->rgba.assign(count, 0);
    openCanvases.reserve(openCanvases.size() + 1);
    canvas->dc = KelvoHostCreatePixelsDC(canvas->pixels.data(), width, height, 32, width * 4, nullptr);
    canvas->handle = KelvoHostCreateWindow(&kRecord, canvas.get());
    if (canvas->dc == nullptr || canvas->handle == nullptr) {
      KelvoHostDestroyWindow(canvas->handle);
      KelvoHostDeletePixelsDC(canvas->dc);
      return nullptr;
    }
    openCanvases.push_back(canvas.get());
    if (AttachCanvas(selector, canvas->id, width, height) == 0) {
      KelvoWebCloseCanvas(canvas.release());
      return nullptr;
    }
    kelvo::web::ListenTo(*canvas);
    KelvoHostSetActiveWindow(canvas->handle);
    return canvas.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void KelvoWebCloseCanvas(KelvoWebCanvas* canvas) {
  if (canvas == nullptr) return;
  std::erase(openCanvases, canvas);
  ForgetCanvas(canvas->id);
  KelvoHostDestroyWindow(canvas->handle);
  KelvoHostDeletePixelsDC(canvas->dc);
  delete canvas;
}

KELVOWINDOW KelvoWebWindowHandle(KelvoWebCanvas* canvas) { return canvas != nullptr ? canvas->handle : nullptr; }

KELVODC KelvoWebCanvasDC(KelvoWebCanvas* canvas) { return canvas != nullptr ? canvas->dc : nullptr; }

void KelvoWebShow(KelvoWebCanvas* canvas) {
  if (canvas == nullptr || !canvas->visible) return;
  // 0x00RRGGBB to the bytes R, G, B, A that the canvas takes.
  for (std::size_t i = 0; i < canvas->pixels.size(); ++i) {
    const std::uint32_t p = canvas->pixels[i];
    canvas->rgba[i] = 0xFF000000u | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
  }
  PutPixels(canvas->id, canvas->rgba.data(), canvas->width, canvas->height);
}

void KelvoWebToggleFullScreen(KelvoWebCanvas* canvas) {
  if (canvas != nullptr) ToggleFullScreenOf(canvas->id);
}

}  // extern "C"

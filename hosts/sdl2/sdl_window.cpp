#include "hosts/sdl2/sdl_window.h"

#include <cstring>

#include "hosts/sdl2/kelvo_sdl.h"
#include "kelvo/platform/display.h"

namespace kelvo::sdl {

SdlWindow::SdlWindow(const char* title, int width, int height, std::uint32_t options) {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if ((options & KELVO_SDL_RESIZABLE) != 0) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags);
  if (window_ == nullptr) return;
  // Only a renderer waits for the display's refresh; the window surface is
  // the shorter way to the screen when it holds our pixel format.
  if ((options & KELVO_SDL_VSYNC) != 0 || DirectSurface() == nullptr) {
    const Uint32 rendererFlags = (options & KELVO_SDL_VSYNC) != 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  }
  if (!FitCanvas()) {
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    renderer_ = nullptr;
    window_ = nullptr;
  }
}

SdlWindow::~SdlWindow() {
  DropCanvas();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

SDL_Surface* SdlWindow::DirectSurface() {
  if (renderer_ != nullptr || window_ == nullptr) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888 ? surface : nullptr;
}

void SdlWindow::DropCanvas() {
  if (canvas_.dc != nullptr) platform::DeleteBorrowedPixelsDC(canvas_);
  if (ownBitmap_ != nullptr) platform::DeleteBitmap(ownBitmap_);
  canvas_ = {nullptr, nullptr};
  ownBitmap_ = nullptr;
  canvasPixels_ = {};
}

bool SdlWindow::FitCanvas() {
  int width = 0;
  int height = 0;
  ClientSize(&width, &height);
  platform::BitmapPixels pixels{};
  if (SDL_Surface* surface = DirectSurface()) {
    pixels = {surface->w, surface->h, 32, static_cast<std::uint8_t*>(surface->pixels),
              surface->pitch, nullptr};
  } else {
    const platform::BitmapPixels own = platform::PixelsOf(ownBitmap_);
    if (ownBitmap_ != nullptr && own.width == width && own.height == height) return true;
    DropCanvas();
    ownBitmap_ = platform::CreateDeviceBitmap(width, height);
    pixels = platform::PixelsOf(ownBitmap_);
  }
  // SDL may hand out a new surface at the old address: the size tells.
  if (canvas_.dc != nullptr && pixels.top == canvasPixels_.top && pixels.width == canvasPixels_.width &&
      pixels.height == canvasPixels_.height && pixels.pitch == canvasPixels_.pitch) {
    return true;
  }
  if (canvas_.dc != nullptr) platform::DeleteBorrowedPixelsDC(canvas_);
  // A new window surface holds whatever its memory held: the canvas starts black.
  for (int y = 0; pixels.top != nullptr && y < pixels.height; ++y) {
    std::memset(pixels.top + y * pixels.pitch, 0, static_cast<std::size_t>(pixels.width) * 4);
  }
  canvas_ = pixels.top != nullptr ? platform::CreateBorrowedPixelsDC(pixels)
                                  : platform::BorrowedPixelsDC{nullptr, nullptr};
  canvasPixels_ = canvas_.dc != nullptr ? pixels : platform::BitmapPixels{};
  if (canvas_.dc == nullptr) SDL_SetError("no memory for a canvas of %d x %d", width, height);
  return canvas_.dc != nullptr;
}

KELVODC SdlWindow::CanvasDC() {
  FitCanvas();
  return canvas_.dc;
}

void SdlWindow::ClientSize(int* width, int* height) const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

bool SdlWindow::IsVisible() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) != 0;
}

void SdlWindow::Show(bool visible) {
  if (window_ == nullptr) return;
  if (visible) {
    SDL_ShowWindow(window_);
  } else {
    SDL_HideWindow(window_);
  }
}

void SdlWindow::Update() {
  invalid_ = false;
  ShowCanvas();
}

void SdlWindow::ConfineCursor(const KELVORECT* rect) {
  if (window_ == nullptr) return;
  if (rect == nullptr) {
    SDL_SetWindowMouseRect(window_, nullptr);
    return;
  }
  const SDL_Rect area{rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top};
  SDL_SetWindowMouseRect(window_, &area);
}

bool SdlWindow::ShowCanvas() {
  if (!FitCanvas()) return false;
  if (renderer_ == nullptr) return SDL_UpdateWindowSurface(window_) == 0;
  const platform::BitmapPixels canvas = platform::PixelsOf(ownBitmap_);
  return ShowPixels(reinterpret_cast<const std::uint32_t*>(canvas.top), canvas.width, canvas.height,
                    static_cast<int>(canvas.pitch));
}

ScreenPixels SdlWindow::WritablePixels(int width, int height) {
  SDL_Surface* surface = DirectSurface();
  if (surface == nullptr || surface->w != width || surface->h != height) return {};
  return {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
}

bool SdlWindow::ShowWritten() { return window_ != nullptr && SDL_UpdateWindowSurface(window_) == 0; }

bool SdlWindow::ShowPixels(const std::uint32_t* pixels, int width, int height, int pitch) {
  if (window_ == nullptr) return false;
  if (renderer_ != nullptr) {
    if (texture_ == nullptr || textureWidth_ != width || textureHeight_ != height) {
      if (texture_ != nullptr) SDL_DestroyTexture(texture_);
      texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                   width, height);
      if (texture_ == nullptr) return false;
      textureWidth_ = width;
      textureHeight_ = height;
    }
    if (SDL_UpdateTexture(texture_, nullptr, pixels, pitch) != 0 ||
        SDL_RenderClear(renderer_) != 0 ||
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
      return false;
    }
    SDL_RenderPresent(renderer_);
    return true;
  }
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
  const bool shown = screen != nullptr && picture != nullptr &&
                     SDL_BlitScaled(picture, nullptr, screen, nullptr) == 0 &&
                     SDL_UpdateWindowSurface(window_) == 0;
  SDL_FreeSurface(picture);
  return shown;
}

bool SdlWindow::ReadPixels(std::uint32_t* pixels, int width, int height, int pitch) {
  if (window_ == nullptr) return false;
  int shownWidth = 0;
  int shownHeight = 0;
  SDL_Surface* screen = renderer_ == nullptr ? SDL_GetWindowSurface(window_) : nullptr;
  if (screen != nullptr) {
    shownWidth = screen->w;
    shownHeight = screen->h;
  } else if (renderer_ == nullptr || SDL_GetRendererOutputSize(renderer_, &shownWidth, &shownHeight) != 0) {
    return false;
  }
  // The caller's buffer holds width x height pixels; a window that has grown
  // (full screen takes the mode's size) must not write past it.
  if (width <= 0 || height <= 0 || width > shownWidth || height > shownHeight || pitch < width * 4) {
    SDL_SetError("the window shows %d x %d pixels; %d x %d with a pitch of %d cannot be read",
                 shownWidth, shownHeight, width, height, pitch);
    return false;
  }
  if (screen != nullptr) {
    return SDL_ConvertPixels(width, height, screen->format->format, screen->pixels, screen->pitch,
                             SDL_PIXELFORMAT_RGB888, pixels, pitch) == 0;
  }
  // The last picture is drawn again into the render target and read from there.
  if (texture_ == nullptr) {
    SDL_SetError("nothing was shown yet");
    return false;
  }
  const SDL_Rect area{0, 0, width, height};
  return SDL_RenderClear(renderer_) == 0 && SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) == 0 &&
         SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB888, pixels, pitch) == 0;
}

SdlWindow* SdlWindowOf(KELVOWINDOW handle) {
  return dynamic_cast<SdlWindow*>(platform::WindowOf(handle));
}

}  // namespace kelvo::sdl

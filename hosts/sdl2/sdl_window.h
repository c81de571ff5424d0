// A window of the SDL host: the platform's window interface on an
// SDL_Window, with a canvas the library presents into. Without vsync the
// canvas is the window surface itself, so presenting converts straight
// into what SDL shows; with vsync a renderer shows the canvas as a texture.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kelvo/platform/borrowed_pixels_dc.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/window.h"

namespace kelvo::sdl {

// Pixels the window shows, 0x00RRGGBB, rows `pitch` bytes apart.
struct ScreenPixels {
  std::uint32_t* pixels;
  int width;
  int height;
  int pitch;
};

class SdlWindow : public platform::Window {
 public:
  // Check Valid() after making one.
  SdlWindow(const char* title, int width, int height, std::uint32_t options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Valid() const { return window_ != nullptr && canvas_.dc != nullptr; }
  SDL_Window* Sdl() const { return window_; }

  // Follows the client size: a handle taken before a resize is stale.
  KELVODC CanvasDC() override;
  void ClientSize(int* width, int* height) const override;
  bool IsVisible() const override;
  void Show(bool visible) override;
  void Invalidate() override { invalid_ = true; }
  void Validate() override { invalid_ = false; }
  void Update() override;
  void ConfineCursor(const KELVORECT* rect) override;

  bool IsInvalid() const { return invalid_; }
  // Shows the canvas.
  bool ShowCanvas();
  // Where a picture of exactly the client size can be written to be shown
  // by ShowWritten; pixels null when the window has no such place.
  ScreenPixels WritablePixels(int width, int height);
  bool ShowWritten();
  // Shows 0x00RRGGBB pixels of the given size on the whole client area.
  bool ShowPixels(const std::uint32_t* pixels, int width, int height, int pitch);
  // The top-left width x height pixels of what was shown last; false, with
  // SDL's error set, when the window shows fewer.
  bool ReadPixels(std::uint32_t* pixels, int width, int height, int pitch);

 private:
  // The window surface when it holds 0x00RRGGBB pixels, else null.
  SDL_Surface* DirectSurface();
  // Makes the canvas fit the client area (and the window surface); false when memory is short.
  bool FitCanvas();
  void DropCanvas();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // null: the window surface is shown
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  platform::BorrowedPixelsDC canvas_{nullptr, nullptr};
  KELVOBITMAP ownBitmap_ = nullptr;  // the canvas's pixels with a renderer
  platform::BitmapPixels canvasPixels_{};  // what the canvas was made over
  bool invalid_ = false;
};

// The host window of a handle, or null.
SdlWindow* SdlWindowOf(KELVOWINDOW handle);

}  // namespace kelvo::sdl

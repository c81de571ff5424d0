// A window of the SDL host: the platform's window interface on an
// SDL_Window, with a canvas the library presents into and a renderer (or,
// without one, the window surface) that puts it on the screen.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "kelvo/platform/window.h"

namespace kelvo::sdl {

class SdlWindow : public platform::Window {
 public:
  // Null-safe: check Valid() after making one.
  SdlWindow(const char* title, int width, int height, std::uint32_t options);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Valid() const { return window_ != nullptr && canvas_ != nullptr; }
  SDL_Window* Sdl() const { return window_; }

  KELVODC CanvasDC() override { return canvas_; }
  void ClientSize(int* width, int* height) const override;
  bool IsVisible() const override;
  void Show(bool visible) override;
  void Invalidate() override { invalid_ = true; }
  void Validate() override { invalid_ = false; }
  void Update() override;
  void ConfineCursor(const KELVORECT* rect) override;

  bool IsInvalid() const { return invalid_; }
  // Makes the canvas the client area's new size (its pixels start black).
  bool Resize();
  // Shows 0x00RRGGBB pixels of the given size on the whole client area.
  bool ShowPixels(const std::uint32_t* pixels, int width, int height, int pitch);
  // Shows the canvas.
  bool ShowCanvas();
  // What was shown last, at the client size.
  bool ReadPixels(std::uint32_t* pixels, int pitch);

 private:
  bool MakeCanvas(int width, int height);
  void DropCanvas();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  KELVODC canvas_ = nullptr;
  KELVOBITMAP bitmap_ = nullptr;
  KELVOBITMAP oldBitmap_ = nullptr;
  bool invalid_ = false;
};

// The host window of a handle, or null.
SdlWindow* SdlWindowOf(KELVOWINDOW handle);

}  // namespace kelvo::sdl

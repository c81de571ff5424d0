// A window of the SDL host: an SDL_Window with the library's handle made
// through the public window record, and a canvas the library presents
// into. The picture the window shows has a size of its own when a logical
// size or a full-screen mode is set: it is then scaled into the client area
// with black bars around. Otherwise, without vsync, the canvas is the window
// surface itself, so presenting converts straight into what SDL shows; with
// vsync, or where the driver has no framebuffer of its own, a renderer shows
// the canvas as a texture of the picture's size and scales it.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "hosts/sdl2/picture_placement.h"
#include "kelvo/kelvo_host.h"

namespace kelvo::sdl {

// Pixels the window shows, 0x00RRGGBB, rows `pitch` bytes apart.
struct ScreenPixels {
  std::uint32_t* pixels;
  int width;
  int height;
  int pitch;
};

class SdlWindow {
 public:
  // Check Valid() after making one.
  SdlWindow(const char* title, int width, int height, std::uint32_t options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  bool Valid() const { return handle_ != nullptr && canvas_ != nullptr; }
  SDL_Window* Sdl() const { return window_; }
  KELVOWINDOW Handle() const { return handle_; }
  std::uint32_t Options() const { return options_; }

  // Follows the picture's size: a handle taken before a resize is stale.
  KELVODC CanvasDC();
  // The SDL window's client area.
  void ClientSize(int* width, int* height) const;
  // The picture's size, as the library sees the client area.
  void PictureSize(int* width, int* height) const;
  bool IsInvalid() const { return invalid_; }

  // A picture of width x height shown at a multiple (0 x 0: none); with
  // `stretch`, filling the area at its aspect ratio.
  bool SetLogicalSize(int width, int height, bool stretch);
  // Full screen in a mode of that size: whole multiples, over the logical size.
  void EnterFullScreen(int width, int height);
  void LeaveFullScreen();
  // A client-area position in the picture's pixels.
  void ToPicture(int x, int y, int* pictureX, int* pictureY) const;
  // Keeps the mouse over the part of the client area that shows the
  // rectangle of the picture, or lets it go with null.
  void ConfineCursor(const KELVORECT* rect);

  // Shows the canvas.
  bool ShowCanvas();
  // Where a picture of width x height can be written straight into the
  // window surface (placed 1:1, the bars black) to be shown by ShowWritten;
  // pixels null when the window has no such place.
  ScreenPixels WritablePixels(int width, int height);
  bool ShowWritten();
  // Shows 0x00RRGGBB pixels of the picture's size, placed in the client area.
  bool ShowPicture(const std::uint32_t* pixels, int width, int height, int pitch);
  // The top-left width x height pixels of what was shown last; false, with
  // SDL's error set, when the window shows fewer.
  bool ReadPixels(std::uint32_t* pixels, int width, int height, int pitch);

  // The operations of the public window record.
  static const KELVOHOSTWINDOW kRecord;
  // The record's invalidate and validate.
  void MarkInvalid(bool invalid) { invalid_ = invalid; }

 private:
  struct Picture {
    int width = 0;  // 0: the client area's own size
    int height = 0;
    bool stretch = false;
  };

  const Picture& Shown() const { return fullScreen_.width != 0 ? fullScreen_ : logical_; }
  Placement PlaceShown() const;
  // The window surface when it holds 0x00RRGGBB pixels, else null.
  SDL_Surface* DirectSurface();
  // Makes the canvas fit the picture (and the window surface); false when memory is short.
  bool FitCanvas();
  void DropCanvas();
  bool ShowOnRenderer(const std::uint32_t* pixels, int width, int height, int pitch);
  bool ShowOnSurface(const std::uint32_t* pixels, int width, int height, int pitch);
  // Clears the render target and draws the texture shown last, placed.
  bool DrawTexture();
  void DropTextures();

  SDL_Window* window_ = nullptr;
  std::uint32_t options_ = 0;
  KELVOWINDOW handle_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;  // null: the window surface is shown
  // Shown in turn, each of textureWidth_ x textureHeight_ once made.
  std::array<SDL_Texture*, 3> textures_{};
  std::size_t shown_ = 0;  // the one drawn last
  int textureWidth_ = 0;
  int textureHeight_ = 0;
  KELVODC canvas_ = nullptr;
  std::vector<std::uint32_t> ownPixels_;  // the canvas when it is not the window surface
  int ownWidth_ = 0;
  int ownHeight_ = 0;
  ScreenPixels canvasPixels_{};  // what the canvas was made over
  // The window surface and place whose bars were last blackened.
  struct BarsKept {
    SDL_Surface* surface = nullptr;
    int width = 0;
    int height = 0;
    int x = 0;
    int y = 0;
    friend bool operator==(const BarsKept&, const BarsKept&) = default;
  };
  BarsKept barsKept_;
  Picture logical_;
  Picture fullScreen_;
  bool invalid_ = false;
};

// The host window of a handle, or null.
SdlWindow* SdlWindowOf(KELVOWINDOW handle);

}  // namespace kelvo::sdl

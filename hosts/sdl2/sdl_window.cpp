/*
 * Keeps one SDL window, the 32-bit canvas that is drawn on for it, and the ways its picture
 * reaches the screen. FitCanvas puts the canvas straight on SDL's window surface where format and
 * size allow, and otherwise on a buffer of our own; it runs again wherever the size may have
 * changed and before each showing. ShowCanvas then only updates the window, or sends the buffer
 * through ShowPicture to a renderer or a window surface. Positions are converted between client
 * area and picture by the same placement that the drawing uses.
 */
#include "hosts/sdl2/sdl_window.h"

#include <cstring>
#include <new>

#include "hosts/sdl2/kelvo_sdl.h"

namespace kelvo::sdl {
namespace {

// The context is the this pointer that the constructor hands to KelvoHostCreateWindow together
// with kRecord.
SdlWindow* Of(void* context) { return static_cast<SdlWindow*>(context); }

KELVODC RecordCanvas(void* context) { return Of(context)->CanvasDC(); }
// The host is told the picture's size, not the window's: with a logical size of 320 x 200 it gets
// that, however large the window is.
void RecordClientSize(void* context, std::int32_t* width, std::int32_t* height) {
  int w = 0;
  int h = 0;
  Of(context)->PictureSize(&w, &h);
  *width = w;
  *height = h;
}
std::int32_t RecordIsVisible(void* context) {
  return (SDL_GetWindowFlags(Of(context)->Sdl()) & SDL_WINDOW_SHOWN) != 0 ? 1 : 0;
}
void RecordShow(void* context, std::int32_t visible) {
  if (visible != 0) {
    SDL_ShowWindow(Of(context)->Sdl());
  } else {
    SDL_HideWindow(Of(context)->Sdl());
  }
}
void RecordConfineCursor(void* context, const KELVORECT* rect) { Of(context)->ConfineCursor(rect); }

SDL_Rect SdlRectOf(const Placement& place) { return {place.x, place.y, place.width, place.height}; }

}  // namespace

// Invalidating only marks: the game presents again on KELVO_SDL_REPAINT.
const KELVOHOSTWINDOW SdlWindow::kRecord = {
    RecordCanvas,
    RecordClientSize,
    RecordIsVisible,
    RecordShow,
    [](void* context) { Of(context)->MarkInvalid(true); },
    [](void* context) { Of(context)->MarkInvalid(false); },
    [](void* context) {
      Of(context)->MarkInvalid(false);
      Of(context)->ShowCanvas();
    },
    RecordConfineCursor,
};

// Check for a null window afterwards: on failure everything made so far is undone, and
// SDL_GetError tells the reason.
SdlWindow::SdlWindow(const char* title, int width, int height, std::uint32_t options)
    : options_(options) {
  Uint32 flags = SDL_WINDOW_SHOWN;
  if ((options & KELVO_SDL_RESIZABLE) != 0) flags |= SDL_WINDOW_RESIZABLE;
  window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags);
  if (window_ == nullptr) return;
  // Only a renderer waits for the display's refresh; the window surface is
  // the shorter way to the screen when it holds our pixel format.
  if ((options & KELVO_SDL_VSYNC) != 0 || DirectSurface() == nullptr) {
    const Uint32 rendererFlags = (options & KELVO_SDL_VSYNC) != 0 ? SDL_RENDERER_PRESENTVSYNC : 0;
    // A null renderer is not fatal. ShowPicture then takes the window surface, and ShowOnSurface
    // converts if that has another format.
    renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
  }
  handle_ = KelvoHostCreateWindow(&kRecord, this);
  if (handle_ == nullptr) SDL_SetError("no memory for a window");
  if (handle_ == nullptr || !FitCanvas()) {
    KelvoHostDestroyWindow(handle_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    // Cleared so that the destructor does not destroy them a second time.
    handle_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
  }
}

// The handle goes first, so the host has no window left to call back into while the rest is taken
// down. Textures go before their renderer, which would free them itself and leave stale pointers,
// and the window goes last.
SdlWindow::~SdlWindow() {
  KelvoHostDestroyWindow(handle_);
  DropCanvas();
  DropTextures();
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
}

// The window surface, if it can be written to as 32-bit pixels. SDL does not allow it next to a
// renderer, hence the first test. Ask again each time and do not keep the pointer: a resize makes
// SDL replace the surface.
SDL_Surface* SdlWindow::DirectSurface() {
  if (renderer_ != nullptr || window_ == nullptr) return nullptr;
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  return surface != nullptr && surface->format->format == SDL_PIXELFORMAT_RGB888 ? surface : nullptr;
}

// The remembered pixels are cleared with the DC, so FitCanvas cannot take an old description for a
// match. The buffer of our own is kept.
void SdlWindow::DropCanvas() {
  KelvoHostDeletePixelsDC(canvas_);
  canvas_ = nullptr;
  canvasPixels_ = {};
}

// Either pointer may be null. Without a window both sizes are 0.
void SdlWindow::ClientSize(int* width, int* height) const {
  int w = 0;
  int h = 0;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &w, &h);
  if (width != nullptr) *width = w;
  if (height != nullptr) *height = h;
}

// A shown width of 0 means that the picture has no size of its own and follows the client area.
void SdlWindow::PictureSize(int* width, int* height) const {
  if (Shown().width == 0) {
    ClientSize(width, height);
    return;
  }
  if (width != nullptr) *width = Shown().width;
  if (height != nullptr) *height = Shown().height;
}

// Makes canvas_ match the present size and pixel memory, and does nothing if it already does, so
// it is cheap to call before each use. False leaves no canvas and an SDL error.
bool SdlWindow::FitCanvas() {
  int width = 0;
  int height = 0;
  PictureSize(&width, &height);
  ScreenPixels pixels{};
  // A picture with a size of its own may need scaling or bars, so it is drawn in our buffer and
  // placed when it is shown.
  SDL_Surface* surface = Shown().width == 0 ? DirectSurface() : nullptr;
  if (surface != nullptr) {
    pixels = {static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch};
  } else {
    // Allocating only for a new size keeps what is drawn between calls. The buffer starts black:
    // 640 x 480 gives 307,200 zero pixels.
    if (ownWidth_ != width || ownHeight_ != height) {
      try {
        ownPixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
      } catch (const std::bad_alloc&) {
        ownPixels_.clear();
        DropCanvas();
        // With the size forgotten, the next call tries the allocation again.
        ownWidth_ = ownHeight_ = 0;
        SDL_SetError("no memory for a canvas of %d x %d", width, height);
        return false;
      }
      ownWidth_ = width;
      ownHeight_ = height;
    }
    pixels = {ownPixels_.data(), width, height, width * 4};
  }
  // SDL may hand out a new surface at the old address: the size tells.
  if (canvas_ != nullptr && pixels.pixels == canvasPixels_.pixels &&
      pixels.width == canvasPixels_.width && pixels.height == canvasPixels_.height &&
      pixels.pitch == canvasPixels_.pitch) {
    return true;
  }
  DropCanvas();
  // A new window surface holds whatever its memory held: the canvas starts black.
  for (int y = 0; surface != nullptr && y < pixels.height; ++y) {
    // Cleared row by row because the pitch may be larger than width x 4.
    std::memset(reinterpret_cast<std::uint8_t*>(pixels.pixels) + y * pixels.pitch, 0,
                static_cast<std::size_t>(pixels.width) * 4);
  }
  canvas_ = KelvoHostCreatePixelsDC(pixels.pixels, pixels.width, pixels.height, 32, pixels.pitch,
                                    nullptr);
  if (canvas_ == nullptr) {
    SDL_SetError("no memory for a canvas of %d x %d", width, height);
    return false;
  }
  canvasPixels_ = pixels;
  return true;
}

// Refits the canvas first, so the DC can differ from the one returned before a size change; ask
// again instead of keeping it. Null if no canvas could be made.
KELVODC SdlWindow::CanvasDC() {
  FitCanvas();
  return canvas_;
}

bool SdlWindow::SetLogicalSize(int width, int height, bool stretch) {
  // Both sizes 0 lift the logical size and let the picture follow the window again. A single 0
  // describes no picture and is refused.
  if (width < 0 || height < 0 || (width == 0) != (height == 0)) {
    SDL_SetError("a logical size of %d x %d cannot be shown", width, height);
    return false;
  }
  logical_ = {width, height, stretch};
  return FitCanvas();
}

// Sets only the picture's size; SDL's own window mode is not touched here. The logical size is
// left alone, so it is still there after LeaveFullScreen.
void SdlWindow::EnterFullScreen(int width, int height) {
  fullScreen_ = {width, height, false};
  FitCanvas();
}

void SdlWindow::LeaveFullScreen() {
  fullScreen_ = {};
  FitCanvas();
}

// Where the picture lies in the client area. ToPicture, ConfineCursor and WritablePixels all use
// this, so mouse and pixels agree on the bars.
Placement SdlWindow::PlaceShown() const {
  int width = 0;
  int height = 0;
  ClientSize(&width, &height);
  if (Shown().width == 0) return {0, 0, width, height};
  return PlacePicture(width, height, Shown().width, Shown().height, Shown().stretch);
}

void SdlWindow::ToPicture(int x, int y, int* pictureX, int* pictureY) const {
  const Placement place = PlaceShown();
  int width = 0;
  int height = 0;
  PictureSize(&width, &height);
  // Floor division: a position over the left or top bar stays negative.
  const auto map = [](int at, int start, int placed, int size) {
    // For a 320 wide picture placed at 80 and 640 wide, x = 79 gives -320, then (-320 - 640 + 1) /
    // 640 = -1. Plain division would give 0 and put the bar's edge inside the picture. The product
    // is 64-bit so that it cannot overflow.
    if (placed <= 0) return at;
    const std::int64_t scaled = std::int64_t{at - start} * size;
    return static_cast<int>(scaled >= 0 ? scaled / placed : (scaled - placed + 1) / placed);
  };
  *pictureX = map(x, place.x, place.width, width);
  *pictureY = map(y, place.y, place.height, height);
}

// Null sets the cursor free.
void SdlWindow::ConfineCursor(const KELVORECT* rect) {
  if (rect == nullptr) {
    SDL_SetWindowMouseRect(window_, nullptr);
    return;
  }
  // The rectangle is in the picture's pixels; the mouse moves over the client area.
  const Placement place = PlaceShown();
  int width = 0;
  int height = 0;
  PictureSize(&width, &height);
  const auto map = [](int at, int start, int placed, int size) {
    return size > 0 ? start + static_cast<int>(std::int64_t{at} * placed / size) : at;
  };
  const int left = map(rect->left, place.x, place.width, width);
  const int top = map(rect->top, place.y, place.height, height);
  // The right and bottom edges are mapped and then subtracted, so rounding cannot open a gap
  // between neighbouring rectangles. With the picture at 80 and scaled from 320 to 640, 10 to 20
  // becomes 100 to 120, a width of 20.
  const SDL_Rect area{left, top, map(rect->right, place.x, place.width, width) - left,
                      map(rect->bottom, place.y, place.height, height) - top};
  SDL_SetWindowMouseRect(window_, &area);
}

bool SdlWindow::ShowCanvas() {
  if (!FitCanvas()) return false;
  // Our buffer can still be there from an earlier size, so it is the canvas's address that tells
  // where the drawing went. On the window surface the pixels are already in place.
  if (ownPixels_.empty() || canvasPixels_.pixels != ownPixels_.data()) {
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  return ShowPicture(ownPixels_.data(), ownWidth_, ownHeight_, ownWidth_ * 4);
}

// Lets a caller write a picture straight into the window surface and then call ShowWritten. It
// works only if the picture is shown 1:1 and fits the surface; otherwise the pixels are null and
// the picture has to go another way, such as ShowPicture.
ScreenPixels SdlWindow::WritablePixels(int width, int height) {
  SDL_Surface* surface = DirectSurface();
  const Placement place = PlaceShown();
  if (surface == nullptr || place.width != width || place.height != height ||
      place.x + width > surface->w || place.y + height > surface->h) {
    return {};
  }
  // The bars stay black once blackened, until the surface or the place changes.
  const BarsKept kept{surface, surface->w, surface->h, place.x, place.y};
  if (!(kept == barsKept_)) {
    Blacken({static_cast<std::uint32_t*>(surface->pixels), surface->w, surface->h, surface->pitch});
    barsKept_ = kept;
  }
  // Four bytes a pixel: a picture at 80, 60 with a pitch of 3200 starts 60 x 3200 + 80 x 4 =
  // 192,320 bytes in.
  auto* top = static_cast<std::uint8_t*>(surface->pixels) +
              static_cast<std::ptrdiff_t>(place.y) * surface->pitch + place.x * 4;
  return {reinterpret_cast<std::uint32_t*>(top), width, height, surface->pitch};
}

bool SdlWindow::ShowWritten() { return window_ != nullptr && SDL_UpdateWindowSurface(window_) == 0; }

bool SdlWindow::ShowPicture(const std::uint32_t* pixels, int width, int height, int pitch) {
  if (window_ == nullptr) return false;
  return renderer_ != nullptr ? ShowOnRenderer(pixels, width, height, pitch)
                              : ShowOnSurface(pixels, width, height, pitch);
}

bool SdlWindow::ShowOnSurface(const std::uint32_t* pixels, int width, int height, int pitch) {
  SDL_Surface* screen = SDL_GetWindowSurface(window_);
  if (screen == nullptr) return false;
  const Placement place = Shown().width == 0 ? Placement{0, 0, screen->w, screen->h}
                                             : PlacePicture(screen->w, screen->h, width, height,
                                                            Shown().stretch);
  // In our own format the picture is placed directly; other formats go through SDL below, which
  // converts and scales in one blit.
  if (screen->format->format == SDL_PIXELFORMAT_RGB888) {
    ShowPlaced({static_cast<std::uint32_t*>(screen->pixels), screen->w, screen->h, screen->pitch},
               place, pixels, width, height, pitch);
    return SDL_UpdateWindowSurface(window_) == 0;
  }
  // The surface borrows the caller's pixels without copying them. Casting const away is harmless
  // because the blit only reads, and freeing the surface leaves the pixels alone.
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint32_t*>(pixels), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
  SDL_Rect to = SdlRectOf(place);
  // Black goes down first for the bars. The chain stops at the first failure, so a half-drawn
  // frame is not sent to the screen.
  const bool shown = picture != nullptr && SDL_FillRect(screen, nullptr, 0) == 0 &&
                     SDL_BlitScaled(picture, nullptr, screen, &to) == 0 &&
                     SDL_UpdateWindowSurface(window_) == 0;
  SDL_FreeSurface(picture);
  return shown;
}

bool SdlWindow::ShowOnRenderer(const std::uint32_t* pixels, int width, int height, int pitch) {
  // All the textures have one size, so a picture of another size drops them and they are made
  // again as their turns come.
  if (textureWidth_ != width || textureHeight_ != height) {
    DropTextures();
    textureWidth_ = width;
    textureHeight_ = height;
  }
  // The texture the last frame was drawn from may still be in use: a
  // renderer that draws on the processor, as llvmpipe does, would wait
  // for that frame before taking new pixels into it.
  const std::size_t next = (shown_ + 1) % textures_.size();
  SDL_Texture*& texture = textures_[next];
  if (texture == nullptr) {
    texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                width, height);
    if (texture == nullptr) return false;
    // Nearest keeps the edges of enlarged pixels sharp instead of blending them.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  }
  if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) return false;
  // Moved on only after the upload has worked, so after a failed one DrawTexture and ReadPixels
  // still use the last good picture.
  shown_ = next;
  if (!DrawTexture()) return false;
  SDL_RenderPresent(renderer_);
  return true;
}

// The entries must be null afterwards: ShowOnRenderer creates a texture where it finds null, and
// ReadPixels takes null to mean that there is nothing to read.
void SdlWindow::DropTextures() {
  for (SDL_Texture*& texture : textures_) {
    if (texture != nullptr) SDL_DestroyTexture(texture);
    texture = nullptr;
  }
}

// Draws the last uploaded texture without presenting it, because ReadPixels needs the same drawing
// without a new frame on the screen.
bool SdlWindow::DrawTexture() {
  int width = 0;
  int height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  const Placement place = Shown().width == 0 ? Placement{0, 0, width, height}
                                             : PlacePicture(width, height, textureWidth_,
                                                            textureHeight_, Shown().stretch);
  const SDL_Rect to = SdlRectOf(place);
  // The whole target is cleared each time, as its contents are undefined after a present and the
  // bars would otherwise show leftovers.
  return SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255) == 0 && SDL_RenderClear(renderer_) == 0 &&
         SDL_RenderCopy(renderer_, textures_[shown_], nullptr, &to) == 0;
}

// Reads the top left width x height pixels of what the window shows, bars included, as 32-bit
// pixels. Asking for more than is shown fails instead of being cut down.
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
  // (full screen takes the display's size) must not write past it.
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
  if (textures_[shown_] == nullptr) {
    SDL_SetError("nothing was shown yet");
    return false;
  }
  const SDL_Rect area{0, 0, width, height};
  return DrawTexture() &&
         SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB888, pixels, pitch) == 0;
}

// Gives kRecord's address, the one the constructor registered along with this, so the context that
// comes back is an SdlWindow and the cast holds. Callers must expect null.
SdlWindow* SdlWindowOf(KELVOWINDOW handle) {
  return static_cast<SdlWindow*>(KelvoHostWindowContext(handle, &SdlWindow::kRecord));
}

}  // namespace kelvo::sdl

/*
 * Draws a known pattern of palette indices into a context, brings it to an SDL window and compares
 * the pixels read back with the palette's colours. A frame takes a fixed path: paint, KelvoPresent
 * onto the window's canvas, KelvoSdlShow, then read. The fixture holds one window and one context;
 * tests that need another kind of window replace both in the same members, so the helpers and
 * TearDown keep working. Other tests cover full screen, lost video memory, resizing and the SDL
 * hint that the host sets while started.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "hosts/sdl2/kelvo_sdl.h"
#include "hosts/paint_context.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display_device.h"
#include "kelvo/platform/window.h"

namespace {

// Each test starts SDL (the dummy or offscreen driver in CI) with one
// window and one context on it, whose picture is x + 2y.
class SdlHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
    window_ = KelvoSdlOpenWindow("test", 64, 48, KELVO_SDL_RESIZABLE);
    ASSERT_NE(window_, nullptr) << KelvoSdlError();
    KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
    for (int i = 0; i < 256; ++i) {
      // The channels differ within an entry, so swapped ones show up: index 10 gives red 10, green
      // 245 and blue 95.
      ctx_.colors[i] = {static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                        static_cast<uint8_t>(i ^ 0x55), 0};
    }
    KelvoSize(&ctx_, 64, 48, KELVO_NO_PATTERN, nullptr);
    Paint();
  }

  void TearDown() override {
    // self points to the context itself while it is in use. The check skips a context that a test
    // has already ended, or that SetUp never reached.
    if (ctx_.self == &ctx_) KelvoEnd(&ctx_);
    KelvoSdlCloseWindow(window_);
    KelvoSdlStop();
  }

  // A failed lock inside PaintContext ends only that function: the failure is recorded, but the
  // calling test goes on.
  void Paint() { kelvo::testing::PaintContext(ctx_, Index); }

  // The largest value in a 64 x 48 picture is 63 + 2 * 47 = 157, so nothing wraps. Neighbours
  // differ by 1 across and 2 down, so a shift by one pixel is noticed.
  static uint8_t Index(int32_t x, int32_t y) { return static_cast<uint8_t>(x + 2 * y); }

  // Reads the palette at the time of the call, so tests that initialise the context again without
  // refilling it still compare with what it holds. Index 10 of SetUp's palette gives 0x0AF55F.
  uint32_t Colour(uint8_t index) const {
    const KELVOCOLOR& c = ctx_.colors[index];
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
  }

  // What the window shows, at its client size.
  std::vector<uint32_t> Shown(int32_t* width, int32_t* height) {
    // EXPECT is used because GoogleTest's ASSERT macros cannot return from a function that has a
    // result.
    EXPECT_EQ(KelvoSdlClientSize(window_, width, height), 1);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(*width) * *height);
    EXPECT_EQ(KelvoSdlReadPixels(window_, pixels.data(), *width, *height, *width * 4), 1)
        << KelvoSdlError();
    // The top byte holds no colour; clearing it lets values compare directly with Colour's.
    for (uint32_t& p : pixels) p &= 0xFFFFFF;
    return pixels;
  }

  // Where the context's pixels are in the client area: 1:1 at the top left
  // in a window; in full screen the mode's picture (the primary's size) at
  // the largest whole multiple that fits, centred.
  struct Place {
    int32_t x;
    int32_t y;
    // Window pixels per context pixel, both across and down.
    int32_t scale;
  };
  Place PictureOnScreen() {
    KELVODISPLAYDEVICE device = nullptr;
    KELVODISPLAYSURFACE primary = nullptr;
    KelvoGetDirectDraw(&device, &primary);
    KELVODISPLAYLOCKEDPIXELS locked{};
    // Without a primary that can be locked, the picture is taken to lie 1:1 at the top left. The
    // lock serves only to learn the primary's size, so it is released at once.
    if (KelvoBackend != KELVO_DIRECTDRAW || primary == nullptr ||
        device->operations->lock(primary, &locked) != KELVO_DISPLAY_OK) {
      return {0, 0, 1};
    }
    device->operations->unlock(primary);
    int32_t width = 0;
    int32_t height = 0;
    KelvoSdlClientSize(window_, &width, &height);
    // A 320 x 240 mode on a 1024 x 768 screen gives min(3, 3) = 3, a 960 x 720 picture placed at
    // 32, 24. A mode larger than the client area gives 0, which ShowsPicture rejects.
    const int32_t scale = std::min(width / locked.width, height / locked.height);
    return {(width - locked.width * scale) / 2, (height - locked.height * scale) / 2, scale};
  }

  // Whether the window shows the context's picture where PictureOnScreen says.
  bool ShowsPicture() {
    const Place place = PictureOnScreen();
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = Shown(&width, &height);
    // A picture that does not fit would make the index below run into the next row or past the end
    // of the vector.
    if (place.scale < 1 || place.x + 64 * place.scale > width ||
        place.y + 48 * place.scale > height) {
      return false;
    }
    for (int32_t y = 0; y < 48 * place.scale; ++y) {
      for (int32_t x = 0; x < 64 * place.scale; ++x) {
        const std::size_t at = static_cast<std::size_t>(place.y + y) * width + place.x + x;
        // Dividing by the scale maps a block of window pixels to one context pixel: at 3x, columns
        // 0 to 2 all belong to column 0. The first mismatch ends the search, so a wrong picture
        // gives one failure instead of thousands.
        if (pixels[at] != Colour(Index(x / place.scale, y / place.scale))) {
          ADD_FAILURE() << "pixel " << x << ", " << y << " at " << place.scale << "x";
          return false;
        }
      }
    }
    return true;
  }

  KelvoSdlWindow* window_ = nullptr;
  // Zeroed, so that self is null until KelvoInitEx has run.
  KELVO ctx_{};
};

TEST_F(SdlHostTest, PresentedPicturesReachTheWindow) {
  ASSERT_EQ(KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0), 1);
  ASSERT_EQ(KelvoSdlShow(window_), 1) << KelvoSdlError();
  EXPECT_TRUE(ShowsPicture());
}

TEST_F(SdlHostTest, FullScreenWithFlippingAndBack) {
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_QUERY | KSM_FULLSCREEN), 1);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_FULLSCREEN | KSM_FLIP), 1);
  EXPECT_EQ(KelvoBackend, KELVO_DIRECTDRAW);
  EXPECT_NE(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN, 0u);
  // While flipping, the context draws straight into the back buffer, so presenting is a flip, not
  // a copy.
  EXPECT_EQ(ctx_.ddSurface, KelvoBackBuffer);
  EXPECT_EQ(KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0), 1);  // a flip
  ASSERT_EQ(KelvoSdlShow(window_), 1) << KelvoSdlError();
  EXPECT_TRUE(ShowsPicture());
  // The next frame is drawn whole into the other page, as flipping wants.
  Paint();
  // This frame is never presented. Once back in the window, the context must still hold it: 9 at
  // (3, 3), inside the filled corner, and the painted 30 at (10, 10), outside it.
  KELVORECT corner{0, 0, 4, 4};
  KelvoFillRect(&ctx_, &corner, 9);
  EXPECT_EQ(KelvoScreenMode(&ctx_, 0), 1);
  EXPECT_EQ(KelvoBackend, KELVO_DIBSECTION);
  EXPECT_EQ(SDL_GetWindowFlags(SDL_GetWindowFromID(1)) & SDL_WINDOW_FULLSCREEN, 0u);
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &ctx_));
  EXPECT_EQ(s.bits[s.topOffset + 3 * s.pitch + 3], 9);
  EXPECT_EQ(s.bits[s.topOffset + 10 * s.pitch + 10], Index(10, 10));
  KelvoUnlock(&ctx_);
}

// A leave for a moment keeps the window full screen; ending the last
// context, or the device dropping exclusive use, gives the desktop back.
TEST_F(SdlHostTest, AKeptFullScreenEndsWithTheDevice) {
  SDL_Window* window = SDL_GetWindowFromID(1);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_FULLSCREEN), 1);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_KEEPMODE), 1);
  EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  KelvoEnd(&ctx_);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);

  // The context was ended above, so it is set up again on the same window to try the second way
  // back: giving up exclusive use by passing a null window.
  KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
  KelvoSize(&ctx_, 64, 48, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_FULLSCREEN), 1);
  KELVODISPLAYDEVICE device = nullptr;
  KelvoGetDirectDraw(&device, nullptr);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->operations->setExclusive(device, nullptr), KELVO_DISPLAY_OK);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  // Leaving full screen must still succeed after the device has already given the desktop back.
  EXPECT_EQ(KelvoScreenMode(&ctx_, 0), 1);
}

// A program knows the size it opened its window at, not the mode full
// screen chose: reading that many pixels back gives the top left of what
// the window shows, in a window or on the screen, through the window
// surface or a renderer, and a read of more than the window shows writes
// nothing.
struct ReadBackCase {
  const char* name;
  // Fixed when the window is opened: 0 shows through the window surface, KELVO_SDL_VSYNC through a
  // renderer.
  uint32_t windowOptions;
  int32_t screenMode;
  friend void PrintTo(const ReadBackCase& c, std::ostream* os) { *os << c.name; }
};

class SdlReadBackTest : public SdlHostTest, public ::testing::WithParamInterface<ReadBackCase> {};

TEST_P(SdlReadBackTest, ReadsTheSizeAskedForAndNeverMore) {
  // The options cannot be changed on SetUp's window, so it is replaced. The context goes first, as
  // it was initialised with that window's handle.
  KelvoEnd(&ctx_);
  KelvoSdlCloseWindow(window_);
  window_ = KelvoSdlOpenWindow("test", 64, 48, GetParam().windowOptions);
  ASSERT_NE(window_, nullptr) << KelvoSdlError();
  KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
  KelvoSize(&ctx_, 64, 48, KELVO_NO_PATTERN, nullptr);
  Paint();
  if (GetParam().screenMode != 0) {
    ASSERT_EQ(KelvoScreenMode(&ctx_, GetParam().screenMode), 1);
  }
  ASSERT_EQ(KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0), 1);
  ASSERT_EQ(KelvoSdlShow(window_), 1) << KelvoSdlError();

  constexpr uint32_t kFence = 0xDEADBEEF;
  // One element more than the 3072 pixels asked for. In full screen the window shows more than
  // that, and a read that ignored the given size would overwrite the last element.
  std::vector<uint32_t> pixels(64 * 48 + 1, kFence);
  ASSERT_EQ(KelvoSdlReadPixels(window_, pixels.data(), 64, 48, 64 * 4), 1) << KelvoSdlError();
  EXPECT_EQ(pixels.back(), kFence) << "written past the pixels asked for";
  int32_t width = 0;
  int32_t height = 0;
  const std::vector<uint32_t> whole = Shown(&width, &height);
  for (int32_t y = 0; y < 48; ++y) {
    for (int32_t x = 0; x < 64; ++x) {
      // The two buffers have different row lengths, 64 and the client width, so each is indexed
      // with its own.
      ASSERT_EQ(pixels[static_cast<std::size_t>(y) * 64 + x] & 0xFFFFFF,
                whole[static_cast<std::size_t>(y) * width + x])
          << x << ", " << y;
    }
  }
  EXPECT_TRUE(ShowsPicture());
  std::vector<uint32_t> tooMany(static_cast<std::size_t>(width + 1) * height, kFence);
  EXPECT_EQ(KelvoSdlReadPixels(window_, tooMany.data(), width + 1, height, (width + 1) * 4), 0);
  // Rows of 64 pixels need 256 bytes and this pitch is 252, so rows would overlap. Both refused
  // reads share one buffer, and the check below catches a write by either.
  EXPECT_EQ(KelvoSdlReadPixels(window_, tooMany.data(), 64, 48, 63 * 4), 0) << "a pitch too short";
  EXPECT_TRUE(std::all_of(tooMany.begin(), tooMany.end(), [](uint32_t p) { return p == kFence; }));
}

INSTANTIATE_TEST_SUITE_P(
    WindowsAndScreens, SdlReadBackTest,
    ::testing::Values(ReadBackCase{"Window", 0, 0},
                      ReadBackCase{"FullScreen", 0, KSM_FULLSCREEN},
                      ReadBackCase{"FullScreenFlipping", 0, KSM_FULLSCREEN | KSM_FLIP},
                      ReadBackCase{"RendererWindow", KELVO_SDL_VSYNC, 0},
                      ReadBackCase{"RendererFullScreen", KELVO_SDL_VSYNC, KSM_FULLSCREEN},
                      ReadBackCase{"RendererFullScreenFlipping", KELVO_SDL_VSYNC,
                                   KSM_FULLSCREEN | KSM_FLIP}),
    [](const ::testing::TestParamInfo<ReadBackCase>& test) { return test.param.name; });

// A renderer takes frames into its textures in turn: every read shows the
// frame shown last, also after the picture has changed its size.
TEST_F(SdlHostTest, ARendererShowsTheLatestOfManyFramesAndSizes) {
  KelvoEnd(&ctx_);
  KelvoSdlCloseWindow(window_);
  window_ = KelvoSdlOpenWindow("test", 128, 96, KELVO_SDL_VSYNC);
  ASSERT_NE(window_, nullptr) << KelvoSdlError();
  KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
  struct Frame {
    int32_t width;  // the logical size; the context's too
    int32_t height;
  };
  // Several frames at one size, then a smaller one, then the first size again, so that textures
  // have to follow the change in both directions.
  const Frame frames[] = {{64, 48}, {64, 48}, {64, 48}, {64, 48}, {32, 24}, {64, 48}, {64, 48}};
  for (std::size_t n = 0; n < std::size(frames); ++n) {
    SCOPED_TRACE(n);
    const Frame& frame = frames[n];
    ASSERT_EQ(KelvoSdlSetLogicalSize(window_, frame.width, frame.height, 0), 1) << KelvoSdlError();
    KelvoSize(&ctx_, frame.width, frame.height, KELVO_NO_PATTERN, nullptr);
    // The offsets 0, 37, up to 222 all differ modulo 256, so a frame left over from an earlier
    // turn has another index at every pixel.
    const auto index = [n](int32_t x, int32_t y) { return static_cast<uint8_t>(x + 2 * y + 37 * n); };
    kelvo::testing::PaintContext(ctx_, index);
    ASSERT_EQ(KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0), 1);
    ASSERT_EQ(KelvoSdlShow(window_), 1) << KelvoSdlError();
    int32_t width = 0;
    int32_t height = 0;
    const std::vector<uint32_t> pixels = Shown(&width, &height);
    // 128 / 64 = 2 and 128 / 32 = 4, and the heights give the same factors from 96. The picture
    // fills the window without bars, so every window pixel can be checked.
    const int32_t scale = 128 / frame.width;
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + x],
                  Colour(index(x / scale, y / scale)))
            << x << ", " << y;
      }
    }
  }
}

TEST_F(SdlHostTest, LosingTheScreenLosesVideoMemoryUnlessBackedUp) {
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_FULLSCREEN | KSM_VIDMEM), 1);
  // The two KelvoBackupSurfaces calls bracket the loss, 0 before it and 1 after, and the picture
  // must survive: (7, 5) still holds 7 + 2 * 5 = 17.
  KelvoBackupSurfaces(0);
  SDL_Event lost{};
  lost.type = SDL_WINDOWEVENT;
  lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  lost.window.windowID = SDL_GetWindowID(SDL_GetWindowFromID(1));
  ASSERT_EQ(SDL_PushEvent(&lost), 1);
  KELVOSDLEVENT event{};
  bool sawLoss = false;
  while (KelvoSdlPollEvent(&event)) sawLoss = sawLoss || event.type == KELVO_SDL_FOCUS_LOST;
  EXPECT_TRUE(sawLoss);
  KelvoBackupSurfaces(1);
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &ctx_));
  EXPECT_EQ(s.bits[5 * s.pitch + 7], Index(7, 5));
  KelvoUnlock(&ctx_);
}

TEST_F(SdlHostTest, ResizingGivesANewCanvasAndClosingEndsTheHandle) {
  SDL_SetWindowSize(SDL_GetWindowFromID(1), 80, 60);
  KELVOSDLEVENT event{};
  bool resized = false;
  while (KelvoSdlPollEvent(&event)) {
    // A later resize event overrides an earlier one, so the last size reported must be 80 x 60.
    if (event.type == KELVO_SDL_RESIZED) resized = event.width == 80 && event.height == 60;
  }
  EXPECT_TRUE(resized);
  KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0);
  ASSERT_EQ(KelvoSdlShow(window_), 1);
  int32_t width = 0;
  int32_t height = 0;
  const std::vector<uint32_t> pixels = Shown(&width, &height);
  EXPECT_EQ(width, 80);
  // Column 63 of row 47 is the picture's last pixel, index 157. The window's own last pixel lies
  // outside the picture and must be black.
  EXPECT_EQ(pixels[static_cast<std::size_t>(47) * 80 + 63], Colour(Index(63, 47)));
  EXPECT_EQ(pixels[static_cast<std::size_t>(59) * 80 + 79], 0u) << "beyond the picture";
  // Taken while the window is open, so that it can be looked up after the close.
  const KELVOWINDOW handle = KelvoSdlWindowHandle(window_);
  KelvoEnd(&ctx_);
  KelvoSdlCloseWindow(window_);
  // Keeps TearDown from closing the same window twice.
  window_ = nullptr;
  EXPECT_EQ(kelvo::platform::WindowOf(handle), nullptr);
}

// The host asks for the driver's own framebuffer, not one SDL emulates
// through a renderer, unless the program chose; stopping hands the choice back.
TEST(SdlHostStartTest, DefaultsToTheDriversOwnFramebufferUnlessTheProgramChose) {
  struct Case {
    const char* programs;  // null: the program sets nothing
    const char* whileStarted;
    const char* afterStop;
  };
  const Case cases[] = {{nullptr, "0", nullptr}, {"1", "1", "1"}, {"0", "0", "0"}};
  // Hints may be null, which std::string cannot be built from, and EXPECT_EQ on two char pointers
  // would compare addresses. Turning both sides into strings solves both.
  const auto text = [](const char* hint) { return std::string(hint != nullptr ? hint : "(none)"); };
  for (const Case& c : cases) {
    SCOPED_TRACE(text(c.programs));
    if (c.programs != nullptr) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, c.programs);
    ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError();
    EXPECT_EQ(text(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)), text(c.whileStarted));
    KelvoSdlStop();
    EXPECT_EQ(text(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION)), text(c.afterStop));
    // Clears the case's own choice, so that it does not carry over into the next case or a later
    // test in the same process.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  }
}

}  // namespace

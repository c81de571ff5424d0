// A picture that fits its window and the screen: a logical size shown at
// whole multiples (or stretched) with black bars, following resizes, and
// full screen filling the dummy driver's 1024 x 768 desktop the same way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <utility>
#include <ostream>
#include <vector>

#include "hosts/sdl2/kelvo_sdl.h"
#include "hosts/paint_context.h"
#include "kelvo/kelvo.h"

namespace {

struct Box {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

class SdlPictureFitTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(KelvoSdlStart(), 1) << KelvoSdlError(); }
  void TearDown() override {
    if (window_ != nullptr) {
      KelvoEnd(&ctx_);
      KelvoSdlCloseWindow(window_);
    }
    KelvoSdlStop();
  }

  // A window and a context of the picture's size with a picture in it.
  void Open(int32_t width, int32_t height, uint32_t options) {
    window_ = KelvoSdlOpenWindow("fit", width, height, options | KELVO_SDL_RESIZABLE);
    ASSERT_NE(window_, nullptr) << KelvoSdlError();
    KelvoInitEx(&ctx_, KelvoSdlWindowHandle(window_));
    for (int i = 0; i < 256; ++i) {
      // Grey: the test is about where pixels go, whatever order a table keeps channels in.
      const auto grey = static_cast<uint8_t>(i);
      ctx_.colors[i] = {grey, grey, grey, 0};
    }
    KelvoSize(&ctx_, width, height, KELVO_NO_PATTERN, nullptr);
    std::copy(std::begin(ctx_.colors), std::end(ctx_.colors), colours_.begin());
    Paint();
  }

  void Paint() { kelvo::testing::PaintContext(ctx_, Index); }

  // Clear of 0-9 and 246-255, which an 8-bit full screen keeps for the
  // system's static colours.
  static uint8_t Index(int32_t x, int32_t y) { return static_cast<uint8_t>(10 + (x + 3 * y) % 236); }
  // As the palette was given: the context's own table is the library's to change.
  uint32_t Colour(uint8_t index) const {
    const KELVOCOLOR& c = colours_[index];
    return (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | c.blue;
  }

  void Resize(int32_t width, int32_t height) {
    SDL_SetWindowSize(SDL_GetWindowFromID(1), width, height);
    KELVOSDLEVENT event{};
    while (KelvoSdlPollEvent(&event)) {
    }
  }

  void PresentAndShow() {
    ASSERT_EQ(KelvoPresent(&ctx_, KelvoSdlCanvas(window_), 0, 0), 1);
    ASSERT_EQ(KelvoSdlShow(window_), 1) << KelvoSdlError();
  }

  // The whole client area shows the picture (of the context's size) in the
  // box, nearest pixel, and black everywhere else.
  void ExpectShownIn(const Box& box) {
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_EQ(KelvoSdlClientSize(window_, &width, &height), 1);
    std::vector<uint32_t> pixels(static_cast<std::size_t>(width) * height);
    ASSERT_EQ(KelvoSdlReadPixels(window_, pixels.data(), width, height, width * 4), 1)
        << KelvoSdlError();
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const bool inside =
            x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        const uint32_t expected =
            inside ? Colour(Index((x - box.x) * ctx_.width / box.width,
                                  (y - box.y) * ctx_.height / box.height))
                   : 0;
        ASSERT_EQ(pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF, expected)
            << "client pixel " << x << ", " << y << " of " << width << " x " << height;
      }
    }
  }

  KelvoSdlWindow* window_ = nullptr;
  KELVO ctx_{};
  std::array<KELVOCOLOR, 256> colours_{};
};

struct FitCase {
  const char* name;
  uint32_t windowOptions;
  int32_t clientWidth;
  int32_t clientHeight;
  uint32_t flags;
  Box expected;
  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }
};

class SdlLogicalSizeTest : public SdlPictureFitTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(SdlLogicalSizeTest, AResizedWindowShowsTheLogicalSizePlaced) {
  const FitCase& c = GetParam();
  Open(640, 480, c.windowOptions);
  ASSERT_EQ(KelvoSdlSetLogicalSize(window_, 640, 480, c.flags), 1) << KelvoSdlError();
  PresentAndShow();
  ExpectShownIn({0, 0, 640, 480});
  Resize(c.clientWidth, c.clientHeight);
  PresentAndShow();
  ExpectShownIn(c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SdlLogicalSizeTest,
    ::testing::Values(FitCase{"TwiceWithBarsAboveAndBelow", 0, 1280, 1000, 0, {0, 20, 1280, 960}},
                      FitCase{"RendererTwiceWithBars", KELVO_SDL_VSYNC, 1280, 1000, 0,
                              {0, 20, 1280, 960}},
                      FitCase{"OnceCentredWhenTwiceDoesNotFit", 0, 1000, 1000, 0,
                              {180, 260, 640, 480}},
                      FitCase{"StretchedKeepingTheAspect", 0, 1000, 1000, KELVO_SDL_STRETCH,
                              {0, 125, 1000, 750}},
                      FitCase{"ShrunkWhenTheWindowIsSmaller", 0, 320, 320, 0,
                              {0, 40, 320, 240}}),
    [](const ::testing::TestParamInfo<FitCase>& test) { return test.param.name; });

TEST_F(SdlPictureFitTest, ALogicalSizeOfNoneGoesBackToTheClientArea) {
  Open(64, 48, 0);
  EXPECT_EQ(KelvoSdlSetLogicalSize(window_, 32, 0, 0), 0) << "half a size";
  ASSERT_EQ(KelvoSdlSetLogicalSize(window_, 32, 24, 0), 1);
  ASSERT_EQ(KelvoSdlSetLogicalSize(window_, 0, 0, 0), 1);
  Resize(80, 60);
  PresentAndShow();
  ExpectShownIn({0, 0, 64, 48});  // 1:1 at the top left, black beyond
}

struct FullScreenCase {
  const char* name;
  uint32_t windowOptions;
  int32_t flags;
};

class SdlFullScreenFitTest : public SdlPictureFitTest,
                             public ::testing::WithParamInterface<FullScreenCase> {};

// The dummy desktop is 1024 x 768 and has no 320 x 240 mode: the game's
// mode is offered anyway and shown at 3x, centred; leaving gives the window
// its size back.
TEST_P(SdlFullScreenFitTest, ASmallGameFillsTheDesktopAtAWholeMultiple) {
  Open(320, 240, GetParam().windowOptions);
  ASSERT_EQ(KelvoScreenMode(&ctx_, GetParam().flags), 1);
  SDL_Window* window = SDL_GetWindowFromID(1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP))
      << "the desktop keeps its mode";
  PresentAndShow();
  ExpectShownIn({32, 24, 960, 720});
  const SDL_Rect* confined = SDL_GetWindowMouseRect(window);
  ASSERT_NE(confined, nullptr) << "full screen keeps the mouse on the game";
  EXPECT_EQ((std::array<int, 4>{confined->x, confined->y, confined->w, confined->h}),
            (std::array<int, 4>{32, 24, 960, 720}));

  ASSERT_EQ(KelvoScreenMode(&ctx_, 0), 1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
  Paint();  // after a flip the context holds the other page
  PresentAndShow();
  ExpectShownIn({0, 0, 320, 240});
}

INSTANTIATE_TEST_SUITE_P(
    Screens, SdlFullScreenFitTest,
    ::testing::Values(FullScreenCase{"Surface", 0, KSM_FULLSCREEN},
                      FullScreenCase{"SurfaceFlipping", 0, KSM_FULLSCREEN | KSM_FLIP},
                      FullScreenCase{"Renderer", KELVO_SDL_VSYNC, KSM_FULLSCREEN},
                      FullScreenCase{"RendererFlipping", KELVO_SDL_VSYNC, KSM_FULLSCREEN | KSM_FLIP},
                      FullScreenCase{"RealModesAskedButNotThere", KELVO_SDL_REAL_MODES,
                                     KSM_FULLSCREEN}),
    [](const ::testing::TestParamInfo<FullScreenCase>& test) { return test.param.name; });

TEST_F(SdlPictureFitTest, TheClassicSizesAreOfferedWhereTheyFit) {
  Open(64, 48, 0);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_QUERY | KSM_FULLSCREEN), 1);
  const auto offered = [](uint16_t width, uint16_t height) {
    for (int32_t i = 0; i < KelvoModeCount; ++i) {
      if (KelvoModes[i].width == width && KelvoModes[i].height == height &&
          KelvoModes[i].bitsPerPixel == 8) {
        return true;
      }
    }
    return false;
  };
  for (const auto& [width, height] : {std::pair<uint16_t, uint16_t>{320, 200}, {320, 240},
                                      {640, 400}, {640, 480}, {800, 600}, {1024, 768}}) {
    EXPECT_TRUE(offered(width, height)) << width << " x " << height;
  }
  EXPECT_FALSE(offered(1280, 1024)) << "larger than the desktop";
}

// A mode the display has is switched to when the program asks for real modes.
TEST_F(SdlPictureFitTest, RealModesSwitchTheDisplayWhereItHasTheMode) {
  Open(1024, 768, KELVO_SDL_REAL_MODES);
  ASSERT_EQ(KelvoScreenMode(&ctx_, KSM_FULLSCREEN), 1);
  SDL_Window* window = SDL_GetWindowFromID(1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            static_cast<Uint32>(SDL_WINDOW_FULLSCREEN));
  PresentAndShow();
  ExpectShownIn({0, 0, 1024, 768});
  ASSERT_EQ(KelvoScreenMode(&ctx_, 0), 1);
  EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
}

}  // namespace

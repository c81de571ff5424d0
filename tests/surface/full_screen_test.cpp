/*
 * Takes contexts into full screen on the in-memory display device and back: choosing a mode,
 * drawing, presenting, resizing, and being refused at each step. Apart from the mode chooser and
 * true-colour tests, each test starts with MakeContexts, whose two known pictures must survive the
 * moves between DIB sections and display surfaces. Results are checked from both sides, in the
 * library's globals and in what the device reports. Failures are armed on the device before the
 * request they should hit, and table-driven tests return to a known state between rows, since the
 * contexts are shared by all rows.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/surface/full_screen.h"
#include "surface/full_screen_fixture.h"

namespace kelvo::testing {
namespace {

using platform::DisplayCall;
using platform::DisplayResult;

// One row gives the mode list, the view asked for and the answer: an index into that list, or -1
// for none, and the zoom left behind. Zoom 0 stands for half size, so a 640 x 480 view then fits a
// 320 x 240 mode.
struct ChooseCase {
  const char* name;
  std::vector<KELVOMODE> modes;
  uint32_t w, h, bits;
  int32_t zoom;
  int32_t exact;
  int32_t index;
  int32_t zoomAfter;
};

TEST(ChooseModeTest, PicksTheModeForTheView) {
  // Zoom 2 turns a 320 x 200 view into 640 x 400, an area of 256000. Both 640 x 480 (307200) and
  // 800 x 600 (480000) stay under twice that, and the smaller wins. A 320 x 240 view becomes
  // 307200 pixels, and 1280 x 960 (1228800) is far beyond twice as many.
  const ChooseCase cases[] = {
      {"exact size wins and zooms 1:1", {{320, 240, 8}, {640, 480, 8}, {800, 600, 8}}, 640, 480, 8, 3, 0, 1, 1},
      {"zoomed view: smallest mode under twice the area",
       {{640, 480, 8}, {800, 600, 8}}, 320, 200, 8, 2, 0, 0, 2},
      {"1:1: smallest holder, earlier on equal areas",
       {{800, 600, 8}, {640, 480, 8}, {480, 640, 8}}, 400, 300, 8, 1, 0, 1, 1},
      {"only the wanted depth counts", {{640, 480, 32}, {800, 600, 8}}, 640, 480, 8, 1, 0, 1, 1},
      {"exact refuses a holder", {{640, 480, 8}}, 320, 200, 8, 1, 1, -1, 1},
      {"zoom 2 with an exact double", {{700, 500, 8}, {640, 400, 8}}, 320, 200, 8, 2, 1, 1, 2},
      {"half size", {{800, 600, 8}, {320, 240, 8}}, 640, 480, 8, 0, 0, 1, 0},
      {"twice the area is too much", {{1280, 960, 8}}, 320, 240, 8, 2, 0, -1, 2},
      {"nothing large enough", {{320, 240, 8}}, 640, 480, 8, 1, 0, -1, 1},
  };
  for (const ChooseCase& c : cases) {
    KelvoModeCount = 0;
    // The rows go straight into the library's own table, so an expected index is a position in the
    // row's list.
    for (const KELVOMODE& mode : c.modes) KelvoModes[KelvoModeCount++] = mode;
    // The chooser may change the zoom through the pointer, as the first row shows by going from 3
    // to 1, so it gets a copy.
    int32_t zoom = c.zoom;
    EXPECT_EQ(KelvoChooseMode(c.w, c.h, c.bits, &zoom, c.exact), c.index) << c.name;
    EXPECT_EQ(zoom, c.zoomAfter) << c.name;
  }
  // The invented modes must not outlast the test, because a filled table is taken as already
  // listed.
  KelvoModeCount = 0;
}

TEST_F(FullScreenTest, QueryAndIdleLeaveChangeNothing) {
  MakeContexts(320, 240);
  // A copy of the table of operations, to show later that a query did not switch the back-end's
  // functions.
  const KELVOOPS ops = KelvoOps;
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_QUERY | KSM_FULLSCREEN), 1);
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_QUERY | KSM_FULLSCREEN | KSM_EXACT), 1);
  // Wider than 800, the widest mode the fixture offers, so the answer turns to 0. Setting it back
  // to 0 drops the separate view width.
  a_.viewWidth = 1000;
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_QUERY | KSM_FULLSCREEN), 0);
  a_.viewWidth = 0;
  EXPECT_EQ(KelvoNoPalette, 0);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1) << "a is not full screen";
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_QUERY), 1);
  EXPECT_EQ(KelvoOps.Lock, ops.Lock);
  EXPECT_EQ(KelvoOps.BltToDC, ops.BltToDC);
  ExpectWindowed();
  EXPECT_EQ(KelvoDirectDraw, nullptr) << "a query keeps no device it made";
  EXPECT_TRUE(HoldsPicture(a_, false));
}

TEST_F(FullScreenTest, EnterDrawPresentAndLeave) {
  MakeContexts(320, 240);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN | KSM_CLIPPER), 1);
  EXPECT_EQ(KelvoBackend, KELVO_DIRECTDRAW);
  EXPECT_EQ(KelvoScreenContext, &a_);
  EXPECT_EQ(KelvoGetScreenContext(), &a_);
  EXPECT_EQ(KelvoScreenFlags, KSM_FULLSCREEN | KSM_CLIPPER);
  EXPECT_EQ(KelvoNoPalette, 1);
  EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{320, 240, 8}));
  EXPECT_EQ(platform::ExclusiveDisplayWindow(), platform::HandleOf(&window_));
  EXPECT_EQ(platform::ClipperWindowOf(KelvoPrimary), platform::HandleOf(&window_));
  ASSERT_NE(window_.CursorConfinement(), nullptr);
  EXPECT_EQ(window_.CursorConfinement()->right, 320);
  EXPECT_TRUE(window_.IsVisible());
  EXPECT_TRUE(window_.IsInvalid());
  KELVODISPLAYDEVICE device = nullptr;
  KELVODISPLAYSURFACE primary = nullptr;
  KelvoGetDirectDraw(&device, &primary);
  EXPECT_EQ(device, KelvoDirectDraw);
  EXPECT_EQ(primary, KelvoPrimary);
  EXPECT_EQ(platform::PaletteOf(KelvoPrimary), a_.ddPalette);

  // Both contexts are on display surfaces, top-down, with their pictures.
  for (KELVO* ctx : {&a_, &b_}) {
    EXPECT_NE(ctx->ddSurface, nullptr);
    EXPECT_EQ(ctx->bits, nullptr) << "outside a lock";
    EXPECT_EQ(ctx->orientation, -1);
  }
  EXPECT_TRUE(HoldsPicture(a_, false));
  EXPECT_TRUE(HoldsPicture(b_, true));

  // Drawing goes to the display surface; presenting copies it to the screen.
  KELVORECT square{10, 20, 30, 40};
  ASSERT_EQ(KelvoFillRect(&a_, &square, 200), 1);
  EXPECT_EQ(KelvoPresent(&a_, nullptr, 0, 0), 1);
  const std::vector<uint8_t> screen = SurfaceBytes(KelvoPrimary, 320, 240);
  ASSERT_EQ(screen.size(), 320u * 240u);
  // SurfaceBytes packs the rows without padding, so a pixel is at y * 320 + x. (15, 25) lies
  // inside the filled square; (7, 5) lies outside and still shows the picture, 7 + 10 = 17.
  EXPECT_EQ(screen[25 * 320 + 15], 200);
  EXPECT_EQ(screen[5 * 320 + 7], Expected(7, 5, false));

  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  ExpectWindowed();
  EXPECT_EQ(KelvoDirectDraw, nullptr);
  EXPECT_EQ(window_.CursorConfinement(), nullptr);
  EXPECT_EQ(KelvoNoPalette, 0);
  EXPECT_EQ(platform::LiveDisplayObjectCount(), liveAtStart_);
  // The drawing made in full screen came back with the picture.
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &a_));
  // Indexed through topOffset and pitch because a_ is back on its DIB section, whose row order
  // need not be that of the display surface.
  EXPECT_EQ(s.bits[s.topOffset + 25 * s.pitch + 15], 200);
  KelvoUnlock(&a_);
  KelvoFillRect(&a_, &square, static_cast<uint8_t>(Expected(0, 0, false)));
  EXPECT_TRUE(HoldsPicture(b_, true));
}

TEST_F(FullScreenTest, FlippingPresentsByAFlipAndOtherContextsKeepSurfaces) {
  MakeContexts(320, 240);
  // Set to something other than 1 so that the change made on entry can be seen.
  a_.zoom = 2;
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN | KSM_FLIP), 1);
  EXPECT_EQ(a_.zoom, 1) << "flipping shows the surface 1:1";
  ASSERT_NE(KelvoBackBuffer, nullptr);
  // a_ draws straight into the back buffer, which is why presenting takes one flip and no copy.
  EXPECT_EQ(a_.ddSurface, KelvoBackBuffer);
  EXPECT_NE(b_.ddSurface, nullptr) << "the other context gets a surface of its own";
  EXPECT_TRUE(HoldsPicture(b_, true));
  // Counted just before the present, so that work done while entering does not matter.
  const platform::DisplayDeviceCounters before = platform::DisplayCounters();
  EXPECT_EQ(KelvoPresent(&a_, nullptr, 0, 0), 1);
  const platform::DisplayDeviceCounters after = platform::DisplayCounters();
  EXPECT_EQ(after.flips, before.flips + 1);
  EXPECT_EQ(after.copies, before.copies);
  EXPECT_EQ(SurfaceBytes(KelvoPrimary, 320, 240)[3 * 320 + 4], Expected(4, 3, false));
  // Drawing goes on in the other page; leaving brings back what was last drawn.
  KelvoClear(&a_, 9);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  ExpectWindowed();
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &a_));
  // The picture has 100 + 200 = 300, stored as 44, at (100, 100). Reading 9 shows that the leave
  // took the page being drawn on and not the one on the screen.
  EXPECT_EQ(s.bits[s.topOffset + 100 * s.pitch + 100], 9);
  KelvoUnlock(&a_);
  EXPECT_TRUE(HoldsPicture(b_, true));
}

// A row either makes the nth call of one kind fail or, with nth 0, arms no call and relies on the
// video memory budget alone.
struct FailureCase {
  const char* name;
  DisplayCall call;
  int nth;
  int32_t flags;
  std::size_t videoBudget = 0;  // 0: the default
};

TEST_F(FullScreenTest, EveryFailureLeavesTheWindowedStateIntact) {
  // The budget row leaves room for two 320 x 240 surfaces at one byte a pixel, 153600 bytes, and
  // 100 bytes more. b_ needs 48 x 40 = 1920, so entering fails only after a_ has been served and
  // has to be undone.
  const FailureCase cases[] = {
      {"device cannot be made", DisplayCall::CreateDevice, 1, 0},
      {"exclusive use refused", DisplayCall::SetExclusive, 1, 0},
      {"mode refused", DisplayCall::SetMode, 1, 0},
      {"no primary", DisplayCall::CreatePrimary, 1, 0},
      {"flipping primary refused, no plain one allowed", DisplayCall::CreatePrimary, 1, KSM_FLIP},
      {"second context does not fit in video memory", DisplayCall::Count, 0, KSM_VIDMEM,
       2 * 320 * 240 + 100},
      {"first context's surface refused", DisplayCall::CreateSurface, 1, KSM_VIDMEM},
      {"first picture not copied: no device context", DisplayCall::GetDC, 1, 0},
      {"second picture not copied: no device context", DisplayCall::GetDC, 2, 0},
      {"device context not given back", DisplayCall::ReleaseDC, 1, 0},
  };
  MakeContexts(320, 240);
  // Listing the modes happened with the first context; the device is made again per request.
  for (const FailureCase& c : cases) {
    if (c.nth > 0) platform::FailDisplayCall(c.call, c.nth);
    if (c.videoBudget != 0) platform::SetVideoMemoryBudget(c.videoBudget);
    // Each row starts from the state the row before had to restore, so anything left behind would
    // also show up in later rows.
    EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN | c.flags), 0) << c.name;
    SCOPED_TRACE(c.name);
    ExpectWindowed();
    EXPECT_EQ(KelvoDirectDraw, nullptr);
    EXPECT_EQ(KelvoNoPalette, 0);
    EXPECT_EQ(platform::LiveDisplayObjectCount(), liveAtStart_);
    EXPECT_TRUE(HoldsPicture(a_, false));
    EXPECT_TRUE(HoldsPicture(b_, true));
    platform::ResetMemoryDisplayDevice();
    // Follows the reset as in SetUp, so that the next row meets the same modes.
    platform::SetDisplayModes(kModes);
  }
  // Without a mode of the context's size and depth nothing is tried.
  a_.viewWidth = 2000;
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
  ExpectWindowed();
}

TEST_F(FullScreenTest, EnteringForAnotherContextLeavesTheFirst) {
  MakeContexts(320, 240);
  // A local context that TearDown does not know, so the test has to end it before returning. It
  // shares the window with a_.
  KELVO c{};
  KelvoInitEx(&c, platform::HandleOf(&window_));
  KelvoSize(&c, 640, 480, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  ASSERT_EQ(KelvoScreenMode(&c, KSM_FULLSCREEN), 1);
  EXPECT_EQ(KelvoScreenContext, &c);
  EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{640, 480, 8}));
  // Leaving acts only on the context that is full screen. For another one it reports success and
  // leaves c where it is.
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1) << "a is no longer full screen";
  EXPECT_EQ(KelvoScreenContext, &c);
  EXPECT_EQ(KelvoNoPalette, 1) << "nothing was left";
  KelvoEnd(&c);
  EXPECT_EQ(KelvoScreenContext, nullptr) << "ending the full-screen context leaves full screen";
  ExpectWindowed();
  EXPECT_TRUE(HoldsPicture(a_, false));
}

TEST_F(FullScreenTest, EndingAnotherContextReleasesItsSurfaces) {
  MakeContexts(320, 240);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  const int live = platform::LiveDisplayObjectCount();
  const int bitmaps = platform::LiveBitmapCount();
  KelvoEnd(&b_);
  // b_ keeps its DIB section while it is on the device, so ending it has to free one device object
  // and one bitmap.
  EXPECT_EQ(platform::LiveDisplayObjectCount(), live - 1);
  EXPECT_EQ(platform::LiveBitmapCount(), bitmaps - 1) << "its DIB section";
  EXPECT_EQ(KelvoScreenContext, &a_);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  EXPECT_TRUE(HoldsPicture(a_, false));
}

TEST_F(FullScreenTest, RebuildAllAndSizingKeepFullScreenAndPictures) {
  MakeContexts(320, 240);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  const KELVODISPLAYDEVICE device = KelvoDirectDraw;
  KelvoRebuildAll();
  EXPECT_EQ(KelvoScreenContext, &a_);
  EXPECT_EQ(KelvoDirectDraw, device) << "the temporary leave keeps the device";
  EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{320, 240, 8}));
  EXPECT_TRUE(HoldsPicture(a_, false));
  EXPECT_TRUE(HoldsPicture(b_, true));

  // The other context grows on the display device: its surface grows with it.
  KelvoSize(&b_, 96, 80, KELVO_NO_PATTERN, nullptr);
  KELVORECT corner{90, 70, 96, 80};
  // Reaches the last pixel, (95, 79), which exists only if the display surface itself has grown.
  EXPECT_EQ(KelvoFillRect(&b_, &corner, 1), 1);
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &b_));
  EXPECT_EQ(s.width, 96);
  EXPECT_EQ(s.bits[s.topOffset + 79 * s.pitch + 95], 1);
  // (47, 39) was the last pixel of the old 48 x 40 surface.
  EXPECT_EQ(s.bits[s.topOffset + 39 * s.pitch + 47], Expected(47, 39, true)) << "common part kept";
  KelvoUnlock(&b_);

  // The full-screen context is sized by leaving for a moment and entering again.
  KelvoSize(&a_, 640, 480, KELVO_NO_PATTERN, nullptr);
  EXPECT_EQ(KelvoScreenContext, &a_);
  EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{640, 480, 8}));
  EXPECT_EQ(a_.width, 640);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  ExpectWindowed();
  EXPECT_EQ(b_.width, 96);
  ASSERT_TRUE(KelvoLock(&s, &b_));
  // The filled corner has by now come through a_'s resize, which leaves and enters again, and
  // through the final leave.
  EXPECT_EQ(s.bits[s.topOffset + 79 * s.pitch + 95], 1);
  KelvoUnlock(&b_);
}

// The temporary leave keeps the game's mode; whatever ends the device after
// it gives the desktop its mode back.
TEST_F(FullScreenTest, AKeptModeIsGivenBackWhenTheDeviceGoes) {
  // afterEntering runs with a_ in full screen and ends either there or with the device gone;
  // fullScreen tells the loop which to expect.
  struct KeptModeCase {
    const char* name;
    std::function<void()> afterEntering;
    bool fullScreen;  // after afterEntering
  };
  // Leaves full screen but keeps the device and its mode for a quick return. The ASSERT ends only
  // this lambda, so the case goes on after a failure here.
  const auto leaveForAMoment = [this] { ASSERT_EQ(KelvoScreenMode(&a_, KSM_KEEPMODE), 1); };
  const KeptModeCase cases[] = {
      {"re-entry accepted",
       [&] {
         leaveForAMoment();
         EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
       },
       true},
      {"re-entry refused by the device",
       [&] {
         leaveForAMoment();
         // Armed after the leave, so that the re-entry is what it hits.
         platform::FailDisplayCall(DisplayCall::SetMode, 1);
         EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
       },
       false},
      {"re-entry to a view no mode fits",
       [&] {
         leaveForAMoment();
         a_.viewWidth = 2000;
         EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
         // Later cases use the same context and need a view that fits a mode again.
         a_.viewWidth = 0;
       },
       false},
      {"full-screen context sized past every mode",
       [&] { KelvoSize(&a_, 2000, 1500, KELVO_NO_PATTERN, nullptr); }, false},
      {"rebuilt, re-entry refused",
       [&] {
         // Armed before the call because the leave and the re-entry both happen inside it. The
         // leave keeps the mode, so the first change of mode is the one made on re-entry.
         platform::FailDisplayCall(DisplayCall::SetMode, 1);
         KelvoRebuildAll();
       },
       false},
      {"every context ended",
       [&] {
         // The device is still alive here with no context in full screen, so ending the contexts
         // is what has to release it and restore the desktop.
         leaveForAMoment();
         KelvoEnd(&b_);
         KelvoEnd(&a_);
       },
       false},
  };
  MakeContexts(320, 240);
  for (const KeptModeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may end both contexts. self points back at its context only while that is
    // initialised, so this makes them anew for any case that follows.
    if (a_.self != &a_) MakeContexts(320, 240);
    // Undoes the size a former case may have left, such as 2000 x 1500, which no mode holds.
    KelvoSize(&a_, 320, 240, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
    c.afterEntering();
    EXPECT_EQ(KelvoScreenContext, c.fullScreen ? &a_ : nullptr);
    if (c.fullScreen) {
      EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{320, 240, 8}));
      // A real leave, without the flag that keeps the mode, so that the checks below hold for
      // every case.
      EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
    }
    EXPECT_EQ(KelvoDirectDraw, nullptr);
    EXPECT_EQ(platform::CurrentDisplayMode(), kDesktop);
    EXPECT_EQ(platform::ExclusiveDisplayWindow(), nullptr);
  }
}

// Sizing a context on the device changes its display surface and its DIB
// section together, or neither.
TEST_F(FullScreenTest, ARefusedResizeOnTheDeviceKeepsTheSurfaceAndItsSize) {
  // arm is a plain function pointer, so the lambdas in the table cannot capture anything.
  struct Refusal {
    const char* name;
    void (*arm)();
  };
  const Refusal refusals[] = {
      {"DIB section refused", [] { platform::FailNthBitmap(1); }},
      {"display surface refused", [] { platform::FailDisplayCallAlways(DisplayCall::CreateSurface); }},
      {"common part not copied", [] { platform::FailDisplayCall(DisplayCall::Copy, 1); }},
  };
  MakeContexts(320, 240);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    // Handles and counts from before the attempt: equal ones afterwards show that the old pair was
    // kept and that nothing half made was left over.
    const KELVODISPLAYSURFACE surface = b_.ddSurface;
    const uint8_t* dibBits = b_.dibBits;
    const int bitmaps = platform::LiveBitmapCount();
    const int objects = platform::LiveDisplayObjectCount();
    r.arm();
    KelvoSize(&b_, 24, 20, KELVO_NO_PATTERN, nullptr);
    // Ends a failure armed for every call before the next row. Surfaces in use outlive the reset,
    // as HoldsPicture below still locks b_.
    platform::ResetMemoryDisplayDevice();
    EXPECT_EQ(b_.width, 48);
    EXPECT_EQ(b_.height, 40);
    ASSERT_EQ(b_.ddSurface, surface);
    EXPECT_EQ(b_.dibBits, dibBits);
    EXPECT_EQ(platform::LiveBitmapCount(), bitmaps);
    EXPECT_EQ(platform::LiveDisplayObjectCount(), objects);
    EXPECT_TRUE(HoldsPicture(b_, true));
  }
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  EXPECT_TRUE(HoldsPicture(b_, true));
}

TEST_F(FullScreenTest, TrueColourModeTakesPixelMasksAndGivesThemBack) {
  // Set before the context is made, so that it asks for a 32-bit mode. MakeContexts is not used,
  // since its painting stores one byte a pixel.
  KelvoBytesPerPixel = 4;
  KelvoInitEx(&a_, platform::HandleOf(&window_));
  FillColours(a_);
  KelvoSize(&a_, 320, 240, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 1);
  EXPECT_EQ(platform::CurrentDisplayMode(), (DisplayMode{320, 240, 32}));
  EXPECT_EQ(a_.ddPalette, nullptr);
  KelvoClear(&a_, 7);
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &a_));
  uint32_t pixel;
  // Pixel (5, 5) at four bytes each; topOffset is left out because it is 0 on a top-down display
  // surface. memcpy reads the four bytes without assuming their alignment.
  std::memcpy(&pixel, s.bits + 5 * s.pitch + 4 * 5, 4);
  KelvoUnlock(&a_);
  // FillColours gives entry 7 blue 7, green 248 and red 7 ^ 0x55 = 0x52, so the pixel should be
  // 0x52F807.
  EXPECT_EQ(pixel, (uint32_t{a_.colors[7].red} << 16) | (a_.colors[7].green << 8) | a_.colors[7].blue);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  EXPECT_EQ(KelvoPixelMasks[0], 0xFF0000u);
  // Stays 1 after the leave, unlike in the 8-bit tests, where it returns to 0. TearDown resets it
  // along with the pixel size and the masks.
  EXPECT_EQ(KelvoNoPalette, 1);
}

}  // namespace
}  // namespace kelvo::testing

/*
 * Runs the form against the fake view and compares what it presents with the sample patterns.
 * SetUp clears leftover patterns and notes the live handle counts before the form exists; TearDown
 * destroys the form and expects the same counts again. Archives are opened through a scripted
 * dialog answer, and the picture checks compare bitmap indices or window colours with what
 * ShownIndex gives for the same surface pixel.
 */
#include "app/form1_fixture.h"

#include <string>

#include "app/sample_archive.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/modules.h"

namespace tintora::testing {
namespace {

namespace platform = kelvo::platform;

// Packs a colour as 0x00RRGGBB, the form CanvasPixel returns: red 0x12, green 0x34 and blue 0x56
// give 0x123456.
std::uint32_t RgbOf(const KELVOCOLOR& color) {
  return (std::uint32_t{color.red} << 16) | (std::uint32_t{color.green} << 8) | color.blue;
}

// Reports the first pixel of a width x height area where actual(x, y)
// differs from expected(x, y).
template <class Actual, class Expected>
::testing::AssertionResult SameEverywhere(int width, int height, Actual actual,
                                          Expected expected) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t a = actual(x, y);
      const std::uint32_t e = expected(x, y);
      if (a != e) {
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << a << ", expected " << e;
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace

void Form1Test::SetUp() {
  PatFreeAll(0);
  // The fake view is a member and so built before SetUp; handles it takes on construction are
  // already in these counts.
  palettesAtStart_ = platform::LivePaletteCount();
  bitmapsAtStart_ = platform::LiveBitmapCount();
  form_ = std::make_unique<TForm1>(view_);
}

void Form1Test::TearDown() {
  // The form has to go first, since the checks below are about what its destruction gives back.
  form_.reset();
  EXPECT_EQ(KelvoInitCount, 0) << "a context was left initialised";
  EXPECT_EQ(PatCount, 0u) << "patterns outlived the window";
  EXPECT_EQ(platform::LivePaletteCount(), palettesAtStart_) << "a palette handle was not released";
  EXPECT_EQ(platform::LiveBitmapCount(), bitmapsAtStart_) << "a bitmap was not released";
  EXPECT_TRUE(view_.answers.empty()) << "a scripted dialog never ran";
  // These settings are process-wide, so a test that changed them would otherwise pass them on to
  // the next.
  KelvoNoPalette = 0;
  platform::SetScreenBitsPerPixel(32);
  platform::ResetPlatformVersion();
  for (const char* name : {"GDI32", "WING32.DLL", "DDRAW.DLL"}) platform::SetModuleHidden(name, false);
}

void Form1Test::OpenSample(int count) {
  // The count is part of the name, so samples of different sizes in one test do not overwrite each
  // other.
  const std::filesystem::path path = dir_.path() / ("sample" + std::to_string(count) + ".DAR");
  ASSERT_TRUE(WriteSampleArchive(path, count));
  Open(path);
  ASSERT_EQ(form_->PatternCount, count);
}

void Form1Test::Open(const std::filesystem::path& path) {
  // The answer is queued before the click that runs the dialog; one left unused fails the test in
  // TearDown.
  view_.Answer(Dialog::OD1, true, path.string());
  form_->ToolButton1Click();
}

::testing::AssertionResult Form1Test::PictureShows(Picture picture, int pattern, int background,
                                                   int zoom, ScrollPoint scroll) {
  const FakePicture& bitmap = view_.Bitmap(picture);
  return SameEverywhere(
      bitmap.width(), bitmap.height(), [&](int x, int y) { return bitmap.At(x, y); },
      [&](int x, int y) {
        // Integer division repeats each surface pixel zoom times: at zoom 4 with scroll.x 10,
        // bitmap column 7 shows surface column 11.
        return ShownIndex(pattern, background, scroll.x + x / zoom, scroll.y + y / zoom);
      });
}

::testing::AssertionResult Form1Test::WindowShows(Picture picture, int pattern, int background,
                                                  int zoom, ScrollPoint scroll) {
  // The place turns picture coordinates into window ones: in the design layout, pixel (0, 0) of
  // Image2 is read at (8, 280).
  const Place place = view_.PlaceOf(picture == Picture::Image1 ? Control::Image1 : Control::Image2);
  const kelvo::testing::Palette palette = SamplePalette();
  return SameEverywhere(
      place.width, place.height,
      [&](int x, int y) { return view_.CanvasPixel(place.left + x, place.top + y); },
      [&](int x, int y) {
        return RgbOf(palette[static_cast<std::size_t>(
            ShownIndex(pattern, background, scroll.x + x / zoom, scroll.y + y / zoom))]);
      });
}

}  // namespace tintora::testing

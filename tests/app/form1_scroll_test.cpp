// A pattern larger than its picture scrolls at 1x as it does zoomed: the
// surface covers it and the scroll bars reach its far corner.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <vector>

#include "app/form1_fixture.h"
#include "kelvo/kelvo.h"
#include "support/palettes.h"

namespace tintora::testing {
namespace {

// Opens an 800 x 600 pattern, larger than the pictures, and checks which part of it they show at
// 1x. The pattern is written as a one-entry archive and opened through the form. Each pixel
// follows from its position by PixelAt, so ShowsFrom can work out what a picture must hold at a
// scroll position. The tests set a position in the fake view and then call the scroll handler,
// which has to bring the other picture along.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Never a pixel of the picture.
constexpr int kKey = 255;

// Gives 1 to 250, so neither the background's 0 nor kKey occurs. One step right adds 1 and one
// step down adds 3 before wrapping, so a view off by one pixel is noticed; at scroll (100, 40) the
// first pixel is 1 + 220 = 221.
std::uint8_t PixelAt(int x, int y) { return static_cast<std::uint8_t>(1 + (x + 3 * y) % 250); }

class Form1ScrollTest : public Form1Test {
 protected:
  void OpenLargePattern() {
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) picture.push_back(PixelAt(x, y));
    }
    kelvo::testing::Palette palette;
    for (int i = 0; i < 256; ++i) palette[i] = kelvo::testing::Rgb(i, 255 - i, i / 2);
    // The entry points into `picture`, which must stay alive and unchanged until the archive is
    // written.
    PATDARENTRY entry{picture.data(), kWidth, kWidth, kHeight, kKey, 0, 0, kHeight, nullptr};
    const std::filesystem::path path = dir_.path() / "large.DAR";
    ASSERT_EQ(PatWriteDARFile(path.string().c_str(), palette.data(), &entry, 1), 1);
    Open(path);
    ASSERT_EQ(form_->PatternCount, 1);
  }
  // The picture's bitmap shows the pattern from surface pixel `scroll` on.
  ::testing::AssertionResult ShowsFrom(Picture picture, ScrollPoint scroll) {
    const FakePicture& bitmap = view_.Bitmap(picture);
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        if (bitmap.At(x, y) != PixelAt(scroll.x + x, scroll.y + y)) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Form1ScrollTest, ALargePatternScrollsAtOneTimes) {
  OpenLargePattern();
  EXPECT_EQ(form_->SampleContext.width, kWidth);
  EXPECT_EQ(form_->SampleContext.height, kHeight);
  // The largest scroll puts the pattern's last column and row, 799 and 599, at the picture's far
  // edges.
  const ScrollPoint range{kWidth - view_.image1.width(), kHeight - view_.image1.height()};
  EXPECT_EQ(view_.scrollRanges[Picture::Image1], range);
  EXPECT_EQ(view_.scrollRanges[Picture::Image2], range);

  view_.scrollPositions[Picture::Image2] = {100, 40};
  form_->Image2Scroll();
  EXPECT_EQ(view_.scrollPositions[Picture::Image1], (ScrollPoint{100, 40}));
  EXPECT_TRUE(ShowsFrom(Picture::Image1, {100, 40}));
  EXPECT_TRUE(ShowsFrom(Picture::Image2, {100, 40}));
  // The window shows the view too, not the surface beyond the picture.
  const Place image2 = view_.PlaceOf(Control::Image2);
  // The pixel just below Image2 must match the window's bottom left corner, which stands for bare
  // window.
  EXPECT_EQ(view_.CanvasPixel(image2.left, image2.top + image2.height),
            view_.CanvasPixel(0, view_.clientHeight - 1))
      << "the sample spilled below its picture";

  // Past the range both ways, so both coordinates have to be cut back.
  view_.scrollPositions[Picture::Image1] = {5000, 5000};
  form_->Image1Scroll();
  EXPECT_EQ(view_.scrollPositions[Picture::Image2], range) << "kept within the range";
  EXPECT_TRUE(ShowsFrom(Picture::Image2, range));
}

TEST_F(Form1ScrollTest, APatternWithinItsPictureHasNoScrollRange) {
  OpenSample(2);
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_EQ(view_.scrollRanges[picture], (ScrollPoint{0, 0}));
  }
  // The surface is not shrunk to a small pattern: it still fills the picture's width.
  EXPECT_EQ(form_->ViewContext.width, view_.image1.width());
}

}  // namespace
}  // namespace tintora::testing

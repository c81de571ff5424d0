/*
 * Checks the layout that FormResize derives from the client size, and that surfaces and pictures
 * follow it. The tests set clientWidth and clientHeight on the fake view, call FormResize, and
 * read back places, bitmap sizes and the number of layout changes. The form lays out from the
 * state it already has, so results can depend on the frame height left by an earlier resize.
 * Before an archive is opened the view is laid out without making a surface; afterwards the
 * contexts are resized and redrawn too.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/form1_fixture.h"

namespace tintora::testing {
namespace {

// The first frame's corner is at 8, 96, so 5 x 50 lies past it both ways. The width is raised to
// 8, counted as the single layout change, while the controls keep their places.
TEST_F(Form1Test, ShrinkingPastTheFirstFramesCornerOnlyWidensTheWindowToItsLeft) {
  const std::map<Control, Place> design = view_.places;
  view_.clientWidth = 5;
  view_.clientHeight = 50;
  form_->FormResize();
  EXPECT_EQ(view_.clientWidth, 8);
  EXPECT_EQ(view_.layoutChanges, 1);
  EXPECT_EQ(view_.places, design);
}

TEST_F(Form1Test, ANarrowWindowWithLowFramesIsLeftAlone) {
  // Frames 60 pixels high first.
  view_.clientHeight = 96 + 29 + 2 * 60;
  form_->FormResize();
  ASSERT_EQ(view_.places[Control::Bevel1].height, 60);
  view_.layoutChanges = 0;

  // A client width of 87 is the widest that is still ignored with these low frames; 88, tried
  // below, is laid out again and gives a frame of 88 - 14 = 74.
  view_.clientWidth = 8 + 15 + 64;
  form_->FormResize();
  EXPECT_EQ(view_.layoutChanges, 0);

  view_.clientWidth = 8 + 15 + 65;
  form_->FormResize();
  EXPECT_EQ(view_.places[Control::Bevel1].width, 8 + 15 + 65 - 14);
}

TEST_F(Form1Test, ResizingLaysOutFramesPicturesAndBitmaps) {
  const struct {
    int width, height;
    Place bevel1, bevel2, image1, image2;
    int label4Top;
  } cases[] = {
      // The design's own client size keeps the frames as designed; the
      // pictures shrink to fit inside their borders.
      {567, 447, {8, 96, 553, 161}, {8, 280, 553, 161}, {8, 96, 551, 159}, {8, 280, 551, 159}, 264},
      {800, 600, {8, 96, 786, 237}, {8, 356, 786, 237}, {8, 96, 784, 235}, {8, 356, 784, 235}, 340},
      // An odd remainder of height is dropped.
      {800, 601, {8, 96, 786, 238}, {8, 357, 786, 238}, {8, 96, 784, 236}, {8, 357, 784, 236}, 341},
  };
  // For 800 x 601 the frames are 800 - 14 = 786 wide and (601 - 125) / 2 = 238 high. The second
  // starts at 96 + 238 + 23 = 357, Label4 at 96 + 238 + 7 = 341, and the pictures are 2 smaller
  // each way. At 600 high, 475 / 2 drops the half and gives 237.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    view_.clientWidth = c.width;
    view_.clientHeight = c.height;
    form_->FormResize();
    EXPECT_EQ(view_.places[Control::Bevel1], c.bevel1);
    EXPECT_EQ(view_.places[Control::Bevel2], c.bevel2);
    EXPECT_EQ(view_.places[Control::Image1], c.image1);
    EXPECT_EQ(view_.places[Control::Image2], c.image2);
    EXPECT_EQ(view_.places[Control::Label4].top, c.label4Top);
    EXPECT_EQ(view_.places[Control::Label6], (Place{152, 8, 257, 25}));
    EXPECT_EQ(view_.image1.width(), c.image1.width);
    EXPECT_EQ(view_.image1.height(), c.image1.height);
    EXPECT_EQ(view_.image2.width(), c.image2.width);
    EXPECT_EQ(view_.image2.height(), c.image2.height);
  }
  EXPECT_EQ(form_->ViewContext.width, 0) << "a surface was made before any open";
}

TEST_F(Form1Test, AfterAnOpenResizingResizesTheSurfacesAndRedraws) {
  OpenSample(2);
  // Edit1Change is not called, so the new entry can appear only through the redraw that the resize
  // causes.
  view_.positions[UpDown::UD1] = 1;
  view_.clientWidth = 300;
  view_.clientHeight = 300;
  form_->FormResize();
  for (const KELVO* context : {&form_->ViewContext, &form_->SampleContext}) {
    EXPECT_EQ(context->width, 300 - 16);
    // Integer division comes first: 175 / 2 = 87, less 2 for the border, is 85.
    EXPECT_EQ(context->height, (300 - 125) / 2 - 2);
  }
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_TRUE(PictureShows(picture, 1, 0));
    EXPECT_TRUE(WindowShows(picture, 1, 0));
  }
}

TEST_F(Form1Test, TinyClientsNeverSizeAnythingBelowOnePixel) {
  OpenSample(1);
  const struct {
    int width, height;
  } cases[] = {{567, 131}, {567, 130}, {567, 0}, {9, 447}, {0, 447}, {-20, 500}, {8, 96}, {2, 2}};
  // At height 131 the frames get (131 - 125) / 2 = 3 and the pictures exactly 1. At 130 the same
  // sum gives 2 and 0, so from there down a lower limit has to take over; a width of 9 likewise
  // gives 9 - 14 = -5.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // From the design's frames each time: low frames would leave a narrow window alone.
    view_.clientWidth = FakeForm1View::kDesignClientWidth;
    view_.clientHeight = FakeForm1View::kDesignClientHeight;
    form_->FormResize();
    view_.clientWidth = c.width;
    view_.clientHeight = c.height;
    // The fake view fails the test on any control or bitmap sized below 1.
    form_->FormResize();
    for (const KELVO* context : {&form_->ViewContext, &form_->SampleContext}) {
      EXPECT_GE(context->width, 1);
      EXPECT_GE(context->height, 1);
    }
    EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

}  // namespace
}  // namespace tintora::testing

// 表示(V): both pictures and their places on the window show every surface
// pixel as a square of zoom x zoom, and the zoom outlives entries, archives
// and resizes.
#include <gtest/gtest.h>

#include <string>

#include "app/form1_fixture.h"

namespace tintora::testing {
namespace {

// Works on the last of three entries. The factors end with 1, so the way back from a zoomed
// surface to a plain one is covered as well.
TEST_F(Form1Test, EachZoomRepeatsTheOneTimesPixelsInBothPicturesAndOnTheWindow) {
  OpenSample(3);
  view_.positions[UpDown::UD1] = 2;
  form_->Edit1Change();
  for (int zoom : {2, 4, 8, 1}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    form_->ZoomItemClick(zoom);
    EXPECT_EQ(view_.checkedZoom, zoom);
    // The surface covers the picture once zoomed, and no more.
    EXPECT_EQ(form_->SampleContext.width, (view_.image2.width() + zoom - 1) / zoom);
    EXPECT_EQ(form_->SampleContext.height, (view_.image2.height() + zoom - 1) / zoom);
    for (Picture picture : {Picture::Image1, Picture::Image2}) {
      EXPECT_TRUE(PictureShows(picture, 2, 0, zoom));
      EXPECT_TRUE(WindowShows(picture, 2, 0, zoom));
    }
  }
}

TEST_F(Form1Test, TheZoomIsKeptForAnotherEntryArchiveBackgroundAndSize) {
  OpenSample(3);
  form_->ZoomItemClick(4);
  view_.positions[UpDown::UD1] = 1;
  form_->Edit1Change();
  EXPECT_TRUE(PictureShows(Picture::Image1, 1, 0, 4));

  // Entry 1 is still selected and is the last one in this smaller archive, so it must be shown at
  // once at the kept zoom.
  OpenSample(2);
  EXPECT_TRUE(PictureShows(Picture::Image2, 1, 0, 4));

  // Ticking this box changes the expected background index from 0 to 255; the entry and zoom stay
  // as they were.
  view_.checked.insert(CheckBox::CheckBox1);
  form_->CheckBox1Click();
  EXPECT_TRUE(WindowShows(Picture::Image1, 1, 255, 4));

  view_.clientWidth = 300;
  view_.clientHeight = 300;
  form_->FormResize();
  EXPECT_TRUE(PictureShows(Picture::Image1, 1, 255, 4));
  EXPECT_TRUE(WindowShows(Picture::Image2, 1, 255, 4));
  EXPECT_EQ(form_->ViewContext.zoom, 4);
}

TEST_F(Form1Test, AZoomChosenBeforeAnyArchiveAppliesFromTheOpen) {
  form_->ZoomItemClick(2);
  EXPECT_EQ(view_.checkedZoom, 2);
  EXPECT_EQ(form_->ViewContext.width, 0) << "no surface before an open";
  // Painting between choosing the zoom and the open must cope with a zoom of 2 and no surface.
  form_->FormPaint();
  OpenSample(1);
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0, 2));
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0, 2));
}

TEST_F(Form1Test, OnlyTheMenusFactorsAreTaken) {
  OpenSample(1);
  form_->ZoomItemClick(4);
  // Neither values outside the range 1 to 8 nor a 3 inside it may replace the 4; the menu's check
  // mark and the picture must stay as well.
  for (int zoom : {0, 3, 16, -2}) form_->ZoomItemClick(zoom);
  EXPECT_EQ(form_->Zoom, 4);
  EXPECT_EQ(view_.checkedZoom, 4);
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0, 4));
}

// Repeated steps at 8 and at 1 stay put. The final step in gives 2 straight away, so extra clicks
// at an end are not stored up.
TEST_F(Form1Test, ZoomInAndOutStepThroughTheFactorsAndStopAtTheEnds) {
  OpenSample(1);
  const struct {
    bool in;
    int zoom;
  } steps[] = {{true, 2},  {true, 4},  {true, 8},  {true, 8}, {false, 4},
               {false, 2}, {false, 1}, {false, 1}, {true, 2}};
  for (const auto& step : steps) {
    step.in ? form_->ZoomIn1Click() : form_->ZoomOut1Click();
    EXPECT_EQ(form_->Zoom, step.zoom);
    EXPECT_EQ(view_.checkedZoom, step.zoom);
  }
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0, 2));
}

// In a small window at 8x the largest pattern (14: 47 x 18) outgrows the
// view (36 x 11 surface pixels): the surfaces reach over every pattern and
// both pictures scroll together, within the reach.
TEST_F(Form1Test, ZoomedPicturesScrollTogetherOverThePatternsReach) {
  // Fifteen entries make 14 the last valid index, the large pattern this test needs.
  OpenSample(15);
  view_.clientWidth = 300;
  view_.clientHeight = 300;
  form_->FormResize();
  view_.positions[UpDown::UD1] = 14;
  form_->ZoomItemClick(8);
  // The picture is 300 - 16 = 284 by 87 - 2 = 85 pixels, which at 8x needs 36 x 11 surface pixels
  // after rounding up. The pattern's 47 x 18 is larger both ways and therefore sets the surface
  // size.
  EXPECT_EQ(form_->ViewContext.width, 47);
  EXPECT_EQ(form_->SampleContext.height, 18);
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_EQ(view_.scrollRanges[picture], (ScrollPoint{47 - 36, 18 - 11}));
    EXPECT_TRUE(PictureShows(picture, 14, 0, 8));
  }

  const struct {
    Picture moved;
    ScrollPoint to;
    ScrollPoint shown;
  } moves[] = {{Picture::Image2, {5, 3}, {5, 3}},
               {Picture::Image1, {100, -4}, {11, 0}},
               {Picture::Image1, {0, 7}, {0, 7}}};
  // One picture's position is set and its own handler called; the other must follow. With ranges
  // of 11 and 7, a request for 100, -4 is limited to 11, 0 and written back to both, while 0, 7
  // sits exactly on the lower edge and is kept.
  for (const auto& move : moves) {
    SCOPED_TRACE(std::to_string(move.to.x) + ", " + std::to_string(move.to.y));
    view_.scrollPositions[move.moved] = move.to;
    move.moved == Picture::Image1 ? form_->Image1Scroll() : form_->Image2Scroll();
    for (Picture picture : {Picture::Image1, Picture::Image2}) {
      EXPECT_EQ(view_.scrollPositions[picture], move.shown);
      EXPECT_TRUE(PictureShows(picture, 14, 0, 8, move.shown));
      EXPECT_TRUE(WindowShows(picture, 14, 0, 8, move.shown));
    }
  }

  // At 1x the 284 x 85 picture holds the 47 x 18 pattern whole, so the ranges fall to zero and the
  // last position, 0, 7, has to be reset with them.
  form_->ZoomItemClick(1);
  EXPECT_EQ(form_->ViewContext.width, view_.image1.width()) << "at 1x the surface is the picture";
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_EQ(view_.scrollRanges[picture], (ScrollPoint{0, 0}));
    EXPECT_EQ(view_.scrollPositions[picture], (ScrollPoint{0, 0}));
    EXPECT_TRUE(PictureShows(picture, 14, 0));
  }
}

}  // namespace
}  // namespace tintora::testing

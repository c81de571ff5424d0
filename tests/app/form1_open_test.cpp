/*
 * Opens archives through the form and checks the entry range, the opacity controls, the ROP table,
 * both bitmaps and the window. Tests write their input straight into the fake view's fields, which
 * notifies nobody, so they call the matching form handler themselves before comparing pixels.
 * Failed and cancelled opens are checked against a good archive opened just before, which shows
 * what is kept and what is dropped.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "kelvo/kelvo.h"
#include "pattern/dar_image.h"

namespace tintora::testing {
namespace {

// In an identity table each run of 256 entries holds the number of its run: entries 0 to 255 are
// 0, and entry 0x1234 is 0x12.
bool IsIdentity(const std::uint8_t* table) {
  for (int i = 0; i < 65536; ++i) {
    if (table[i] != i / 256) return false;
  }
  return true;
}

TEST_F(Form1Test, OpeningFiveEntriesResetsTheRangeTheOpacityAndTheTable) {
  view_.trackBar = 30;
  view_.SetPosition(UpDown::UD2, 30);
  // The identity table has 0 here, so the 9 shows whether opening rebuilds the table.
  form_->RopTable[1] = 9;
  OpenSample(5);
  EXPECT_EQ(view_.maxima[UpDown::UD1], 4);
  EXPECT_EQ(view_.positions[UpDown::UD2], 100);
  EXPECT_EQ(view_.edit2, "100");
  EXPECT_EQ(view_.trackBar, 100);
  EXPECT_TRUE(IsIdentity(form_->RopTable));
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_TRUE(PictureShows(picture, 0, 0));
    EXPECT_TRUE(WindowShows(picture, 0, 0));
  }
  EXPECT_GE(view_.invalidations, 1);
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(Form1Test, OpeningKeepsTheEntryNumber) {
  // Set before the open and with no Edit1Change call, so opening itself has to draw entry 3.
  view_.positions[UpDown::UD1] = 3;
  OpenSample(5);
  EXPECT_EQ(view_.positions[UpDown::UD1], 3);
  EXPECT_TRUE(PictureShows(Picture::Image1, 3, 0));
  EXPECT_TRUE(PictureShows(Picture::Image2, 3, 0));
}

TEST_F(Form1Test, TheEntryNumberChoosesThePatternOrNone) {
  OpenSample(5);
  const struct {
    std::int16_t entry;
    // The last of five patterns is 4, so 5 is the first number that shows none (-1). Ending on 0
    // checks that a pattern comes back after an entry without one.
    int shown;
  } cases[] = {{2, 2}, {4, 4}, {5, -1}, {2048, -1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.entry));
    view_.positions[UpDown::UD1] = c.entry;
    form_->Edit1Change();
    EXPECT_TRUE(PictureShows(Picture::Image1, c.shown, 0));
    EXPECT_TRUE(PictureShows(Picture::Image2, c.shown, 0));
    EXPECT_TRUE(WindowShows(Picture::Image2, c.shown, 0));
  }
}

TEST_F(Form1Test, TheWhiteBackgroundSwitchRefillsBothSurfaces) {
  OpenSample(2);
  view_.positions[UpDown::UD1] = 1;
  // With the box checked, the background around the pattern is index 255 instead of 0.
  view_.checked.insert(CheckBox::CheckBox1);
  form_->CheckBox1Click();
  for (Picture picture : {Picture::Image1, Picture::Image2}) {
    EXPECT_TRUE(PictureShows(picture, 1, 255));
    EXPECT_TRUE(WindowShows(picture, 1, 255));
  }
  view_.checked.clear();
  form_->CheckBox1Click();
  for (Picture picture : {Picture::Image1, Picture::Image2}) EXPECT_TRUE(PictureShows(picture, 1, 0));
}

TEST_F(Form1Test, PaintingRedrawsBothPictures) {
  OpenSample(2);
  // Overwrites the bitmaps without the form knowing, so pixels that FormPaint failed to redraw
  // would still read 99.
  view_.image1.Fill(99);
  view_.image2.Fill(99);
  form_->FormPaint();
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0));
}

TEST_F(Form1Test, CancellingTheOpenDialogKeepsTheArchiveAndPictures) {
  OpenSample(3);
  // The scripted name is of a file that does not exist, so opening it despite the cancel would
  // raise a box and set the count to 0.
  view_.Answer(Dialog::OD1, false, (dir_.path() / "other.DAR").string());
  form_->ToolButton1Click();
  EXPECT_EQ(form_->PatternCount, 3);
  EXPECT_EQ(PatCount, 3u);
  form_->FormPaint();
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
  EXPECT_TRUE(view_.boxes.empty());
}

TEST_F(Form1Test, AFailedOpenShowsOneBoxAndFromThenOnOnlyTheBackground) {
  const struct {
    const char* what;
    std::function<std::string(const std::filesystem::path&)> file;
    // Whether the library raises a box of its own, recorded in errors_, besides the one the form
    // shows through the view.
    bool libraryReports;
  } cases[] = {
      {"a missing file", [](const std::filesystem::path& dir) { return (dir / "none.DAR").string(); },
       true},
      {"a file that is no archive",
       [](const std::filesystem::path& dir) {
         kelvo::testing::WriteFileBytes(dir / "text.DAR", {'n', 'o', 't', ' ', 'D', 'A', 'R'});
         return (dir / "text.DAR").string();
       },
       false},
      {"an archive of an unknown version",
       [](const std::filesystem::path& dir) {
         kelvo::testing::WriteFileBytes(dir / "v2.DAR", kelvo::testing::DarImage(2).Count(1).Build());
         return (dir / "v2.DAR").string();
       },
       true},
      {"an archive without entries",
       [](const std::filesystem::path& dir) {
         kelvo::testing::WriteFileBytes(dir / "empty.DAR",
                                        kelvo::testing::DarImage(1).Count(0).Build());
         return (dir / "empty.DAR").string();
       },
       false},
      {"no file name", [](const std::filesystem::path&) { return std::string(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OpenSample(3);
    // Set after OpenSample, because a good open puts both back to 100; the 40s checked below show
    // that a failed open leaves the opacity alone.
    view_.trackBar = 40;
    view_.SetPosition(UpDown::UD2, 40);
    // Emptied for each case, since the view and the recorder are shared by the whole loop and the
    // check expects exactly one box.
    view_.boxes.clear();
    errors_.Clear();

    view_.Answer(Dialog::OD1, true, c.file(dir_.path()));
    form_->ToolButton1Click();
    EXPECT_EQ(view_.boxes, (std::vector<FakeForm1View::Box>{{"DAR read Err\n", "ERR\n", 1}}));
    EXPECT_EQ(!errors_.Boxes().empty(), c.libraryReports);
    EXPECT_EQ(form_->PatternCount, 0);
    EXPECT_EQ(PatCount, 0u) << "the previous archive's patterns are still registered";
    // The range still belongs to the three-pattern archive, although the pattern count is already
    // 0.
    EXPECT_EQ(view_.maxima[UpDown::UD1], 2);
    EXPECT_EQ(view_.positions[UpDown::UD2], 40);
    EXPECT_EQ(view_.trackBar, 40);

    form_->FormPaint();
    EXPECT_TRUE(PictureShows(Picture::Image1, -1, 0));
    EXPECT_TRUE(PictureShows(Picture::Image2, -1, 0));
    // Resizing after the failure must not bring the old patterns back. The context's width follows
    // the client area less 16, so 400 gives 384.
    view_.clientWidth = 400;
    form_->FormResize();
    EXPECT_EQ(form_->ViewContext.width, 400 - 16);
    EXPECT_TRUE(PictureShows(Picture::Image1, -1, 0));
    // Back to the design width, so the next case starts from the same layout.
    view_.clientWidth = FakeForm1View::kDesignClientWidth;
    form_->FormResize();
  }
}

}  // namespace
}  // namespace tintora::testing

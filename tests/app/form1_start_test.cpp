/*
 * Checks the form just after construction, the commands that work without an archive, and its
 * destruction. The fixture has already built form_ when a test begins, so the first test only
 * inspects the result. Dialog answers are set on the fake view before the command that asks for
 * them, and saved files are read back from the test's own folder. The last test destroys the form
 * and reads the library's global counters afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/form1_fixture.h"
#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

TEST_F(Form1Test, StartHidesTheUnfinishedTabsAndPreparesBothPictures) {
  EXPECT_EQ(view_.hiddenTabs, (std::set<TabSheet>{TabSheet::TabSheet2, TabSheet::TabSheet3}));
  EXPECT_EQ(view_.dib8, (std::set<Picture>{Picture::Image1, Picture::Image2}));
  EXPECT_EQ(form_->PatternCount, -1);
  // A context holds its own address, so a copied or moved one would still point at the old object
  // and fail here.
  EXPECT_EQ(form_->ViewContext.self, &form_->ViewContext);
  EXPECT_EQ(form_->SampleContext.self, &form_->SampleContext);
  // Initialising both again once the form is built registers nothing twice.
  EXPECT_EQ(KelvoInitCount, 2);
}

// Either event is enough to restore the page, so the two handlers are tried separately, starting
// from different tabs.
TEST_F(Form1Test, EveryPageChangeBringsTheRopPageBack) {
  view_.activePage = TabSheet::TabSheet2;
  form_->PageControl1Changing();
  EXPECT_EQ(view_.activePage, TabSheet::TabSheet1);
  view_.activePage = TabSheet::TabSheet3;
  form_->PageControl1Change();
  EXPECT_EQ(view_.activePage, TabSheet::TabSheet1);
}

TEST_F(Form1Test, SavingRightAfterStartWritesTheIdentityTable) {
  const std::filesystem::path path = dir_.path() / "start.ROP";
  view_.Answer(Dialog::SD1, true, path.string());
  form_->ToolButton2Click();
  const std::vector<std::uint8_t> bytes = kelvo::testing::ReadFileBytes(path);
  ASSERT_EQ(bytes.size(), 65536u);
  for (int s = 0; s < 256; ++s) {
    // The file is the bare table without a header: s = 2, d = 5 is byte 517 and must be 2. ASSERT
    // stops at the first wrong byte instead of reporting thousands.
    for (int d = 0; d < 256; ++d) ASSERT_EQ(bytes[static_cast<std::size_t>(s * 256 + d)], s) << d;
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(Form1Test, ACancelledSaveWritesNothing) {
  const std::filesystem::path path = dir_.path() / "cancelled.ROP";
  // The dialog still hands over a path when cancelled, so the handler must go by the answer and
  // not by whether a path is present.
  view_.Answer(Dialog::SD1, false, path.string());
  form_->ToolButton2Click();
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(Form1Test, TheVersionMessageOpensWithTheVersionLine) {
  form_->N1Click();
  ASSERT_EQ(view_.messages.size(), 1u);
  const std::string& text = view_.messages[0];
  const std::string versionLine = "TINTORA Ver1.04 \n\n";
  EXPECT_EQ(text.substr(0, versionLine.size()), versionLine);
  EXPECT_GT(text.size(), versionLine.size()) << "no closing line";
}

TEST_F(Form1Test, ExitClosesTheWindow) {
  form_->Exit1Click();
  EXPECT_TRUE(view_.closed);
}

TEST_F(Form1Test, BeforeAnOpenNothingIsDrawnButTheSwatch) {
  constexpr std::uint8_t kUntouched = 99;
  // With no pattern expected (-1), the later checks pass only if the fill of 99 survives all three
  // handlers, so even clearing to the background would fail.
  view_.image1.Fill(kUntouched);
  view_.image2.Fill(kUntouched);
  form_->FormPaint();
  form_->Edit1Change();
  form_->CheckBox1Click();
  EXPECT_EQ(form_->ViewContext.width, 0);
  EXPECT_EQ(form_->SampleContext.width, 0);
  EXPECT_TRUE(PictureShows(Picture::Image1, -1, kUntouched));
  EXPECT_TRUE(PictureShows(Picture::Image2, -1, kUntouched));
  EXPECT_FALSE(view_.swatchDraws.empty());
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(Form1Test, ClosingEndsBothContextsAndFreesTheArchive) {
  OpenSample(3);
  // Makes sure there are patterns to free; otherwise the zero after the reset would prove nothing.
  ASSERT_EQ(PatCount, 3u);
  // The form is destroyed here while the fixture's other members live on, so errors_ can still be
  // read below.
  form_.reset();
  EXPECT_EQ(KelvoInitCount, 0);
  EXPECT_EQ(PatCount, 0u);
  EXPECT_TRUE(errors_.Boxes().empty());
}

}  // namespace
}  // namespace tintora::testing

/*
 * Checks the 65536-byte table that Button1Click builds from the opacity or the greyscale switch,
 * and the controls that feed it. A source index s and a destination index d select byte s * 256 +
 * d, whose value is the resulting index. The tests set the fake view's controls, call the handler,
 * and compare the whole table or the redrawn sample. Rebuilding needs an open archive, while the
 * opacity controls work without one.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

// Copies the table out, so a comparison covers all 65536 entries and is unaffected by later
// rebuilds.
std::vector<std::uint8_t> TableOf(const TForm1& form) {
  return {form.RopTable, form.RopTable + 65536};
}

// Byte s * 256 + d of every table whose rows are row(s, d).
template <class Row>
std::vector<std::uint8_t> TableWhere(Row row) {
  // The loops append in table order, d running fastest, so entry s = 3, d = 4 lands at 3 * 256 + 4
  // = 772.
  std::vector<std::uint8_t> table;
  for (int s = 0; s < 256; ++s) {
    for (int d = 0; d < 256; ++d) table.push_back(static_cast<std::uint8_t>(row(s, d)));
  }
  return table;
}

// The row ignores d, so the source index comes through unchanged whatever lies beneath it.
const std::vector<std::uint8_t> kIdentity = TableWhere([](int s, int) { return s; });

TEST_F(Form1Test, MakingARopBeforeAnyOpenChangesNothing) {
  // A planted 99 differs from the 3 that belongs there, so any rebuild, even to the identity,
  // would show up as a change.
  form_->RopTable[3 * 256 + 4] = 99;
  view_.positions[UpDown::UD2] = 50;
  view_.image2.Fill(42);
  form_->Button1Click();
  EXPECT_EQ(form_->RopTable[3 * 256 + 4], 99);
  EXPECT_EQ(form_->RopTable[5 * 256 + 6], 5);
  EXPECT_TRUE(PictureShows(Picture::Image2, -1, 42));
}

TEST_F(Form1Test, FullOpacityGivesTheIdentityAndNoneTheDestination) {
  OpenSample(2);
  view_.positions[UpDown::UD2] = 0;
  form_->Button1Click();
  EXPECT_EQ(TableOf(*form_), TableWhere([](int, int d) { return d; }));
  // The sample is redrawn at once: with nothing of the source left, only the background.
  EXPECT_TRUE(PictureShows(Picture::Image2, -1, 0));
  // The first picture shows the pattern itself and must not be affected by the table.
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));

  view_.positions[UpDown::UD2] = 100;
  form_->Button1Click();
  EXPECT_EQ(TableOf(*form_), kIdentity);
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0));
}

TEST_F(Form1Test, GreyscaleIgnoresTheOpacity) {
  OpenSample(1);
  view_.positions[UpDown::UD2] = 30;
  view_.checked.insert(CheckBox::CheckBox2);
  form_->Button1Click();
  std::vector<std::uint8_t> grey(65536);
  // The expected table is computed from the opened archive's colours with no opacity involved, so
  // a trace of the 30 set above would make the comparison fail.
  GrayScaleRop(form_->ViewContext.colors, grey.data(), 0, 255, 0, 255);
  EXPECT_EQ(TableOf(*form_), grey);
}

TEST_F(Form1Test, TheGreyscaleSwitchOnlyDisablesTheOpacityControls) {
  OpenSample(1);
  view_.trackBar = 30;
  view_.SetPosition(UpDown::UD2, 30);
  view_.checked.insert(CheckBox::CheckBox2);
  form_->CheckBox2Click();
  EXPECT_EQ(view_.disabled, (std::set<OpacityControl>{OpacityControl::Edit2, OpacityControl::UD2,
                                                      OpacityControl::TB1}));
  EXPECT_EQ(view_.trackBar, 30);
  EXPECT_EQ(view_.positions[UpDown::UD2], 30);
  EXPECT_EQ(view_.edit2, "30");
  EXPECT_EQ(TableOf(*form_), kIdentity) << "the switch rebuilt the table";

  view_.checked.clear();
  form_->CheckBox2Click();
  EXPECT_TRUE(view_.disabled.empty());
}

// Out-of-range input becomes 100 rather than the nearest limit, hence -3 gives 100 and not 0. Text
// has to be a number as a whole, so "50x" is refused too.
TEST_F(Form1Test, LeavingTheOpacityEditReplacesAnythingButZeroToHundred) {
  const struct {
    const char* typed;
    const char* kept;
  } cases[] = {{"150", "100"}, {"-3", "100"}, {"abc", "100"}, {"0", "0"},
               {"100", "100"}, {"", "100"},   {"50x", "100"}, {"99999999999", "100"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    // 40 is none of the kept values, so a handler that moved the track bar would be noticed.
    view_.trackBar = 40;
    view_.edit2 = c.typed;
    form_->Edit2Exit();
    EXPECT_EQ(view_.edit2, c.kept);
    EXPECT_EQ(view_.trackBar, 40);
  }
}

TEST_F(Form1Test, TheTrackBarSetsTheOpacityButNotTheOtherWayRound) {
  view_.trackBar = 30;
  form_->TB1Change();
  EXPECT_EQ(view_.positions[UpDown::UD2], 30);
  EXPECT_EQ(view_.edit2, "30");

  // The 70 is valid and stays in the edit, yet the track bar remains at 30: the coupling runs one
  // way.
  view_.edit2 = "70";
  form_->Edit2Exit();
  EXPECT_EQ(view_.trackBar, 30);
  EXPECT_EQ(view_.edit2, "70");
}

}  // namespace
}  // namespace tintora::testing

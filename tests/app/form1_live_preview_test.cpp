// 表示(V) → ライブプレビュー: while on, the sample follows the opacity as the
// track bar moves or a number is typed; while off (at start) only Rop作成
// changes it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

class Form1LivePreviewTest : public Form1Test {
 protected:
  void SetUp() override {
    Form1Test::SetUp();
    OpenSample(1);
  }
  void MoveTrackBar(int position) {
    view_.trackBar = position;
    form_->TB1Change();
  }
  // UD2's position follows the edit's text, as the real control's does.
  void TypeOpacity(const std::string& text, std::int16_t position) {
    view_.edit2 = text;
    view_.positions[UpDown::UD2] = position;
    form_->Edit2Change();
  }
  std::vector<std::uint8_t> Table() const { return {form_->RopTable, form_->RopTable + 65536}; }
  std::vector<std::uint8_t> TranslucentTable(int opacity) const {
    uint8_t* table = CreateRop();
    TranslucentRop(form_->ViewContext.colors, table, 0, 255, opacity);
    std::vector<std::uint8_t> bytes(table, table + 65536);
    DeleteRop(table);
    return bytes;
  }
};

// Opacity 0 over the black background leaves only the background; 100 the pattern.
TEST_F(Form1LivePreviewTest, OffTheSampleWaitsForRopCreation) {
  EXPECT_FALSE(form_->LivePreview);
  MoveTrackBar(0);
  TypeOpacity("0", 0);
  EXPECT_EQ(Table(), TranslucentTable(100));
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0));
  form_->Button1Click();
  EXPECT_TRUE(PictureShows(Picture::Image2, -1, 0));
}

TEST_F(Form1LivePreviewTest, OnTheSampleFollowsTheTrackBarAndTypedNumbers) {
  MoveTrackBar(30);
  form_->LivePreview1Click();
  EXPECT_TRUE(view_.livePreviewChecked);
  EXPECT_EQ(Table(), TranslucentTable(30)) << "switching it on shows the opacity set";

  MoveTrackBar(0);
  EXPECT_EQ(Table(), TranslucentTable(0));
  EXPECT_TRUE(PictureShows(Picture::Image2, -1, 0));
  EXPECT_TRUE(WindowShows(Picture::Image2, -1, 0));

  TypeOpacity("100", 100);
  EXPECT_TRUE(PictureShows(Picture::Image2, 0, 0));
  // No opacity: the table stays, for Edit2Exit to mend the text.
  TypeOpacity("150", 100);
  TypeOpacity("", 100);
  MoveTrackBar(0);
  TypeOpacity("abc", 0);
  EXPECT_EQ(Table(), TranslucentTable(0));

  form_->LivePreview1Click();
  EXPECT_FALSE(view_.livePreviewChecked);
  MoveTrackBar(60);
  EXPECT_EQ(Table(), TranslucentTable(0));
}

}  // namespace
}  // namespace tintora::testing

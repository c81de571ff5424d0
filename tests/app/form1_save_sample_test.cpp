// ファイル（F） → 見本をPNGで保存: the part of the ROP sample the pattern covers,
// as an indexed PNG in the sample's colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/sample_archive.h"
#include "cli/indexed_image.h"
#include "support/temp_dir.h"

namespace tintora::testing {
namespace {

// Saves the ROP sample through the fake view's SD2 dialog and checks what lands on disk. The first
// test changes pattern, opacity and zoom, reads the PNG back and compares its size, entries and
// colours with SampleContext, the surface it was taken from. The others save to a path that cannot
// be written and before anything is open. The dialog's answer has to be queued before
// SaveSample1Click, which runs the dialog.
TEST_F(Form1Test, SavingTheSampleWritesThePatternsRectangleAsAPng) {
  OpenSample(3);
  view_.positions[UpDown::UD1] = 2;
  view_.checked.insert(CheckBox::CheckBox1);
  form_->CheckBox1Click();
  view_.positions[UpDown::UD2] = 40;
  form_->Button1Click();
  form_->ZoomItemClick(2);
  const std::filesystem::path path = dir_.path() / "sample.png";
  view_.Answer(Dialog::SD2, true, path.string());
  form_->SaveSample1Click();
  EXPECT_TRUE(view_.boxes.empty());

  const kelvo::cli::ImageResult read =
      kelvo::cli::ReadPngImage(kelvo::testing::ReadFileBytes(path));
  ASSERT_TRUE(read.image) << read.error;
  const kelvo::cli::IndexedImage& image = *read.image;
  ASSERT_EQ(image.width, SampleWidth(2));
  ASSERT_EQ(image.height, SampleHeight(2));
  const KELVO& sample = form_->SampleContext;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      // The surface finds row y through topOffset and pitch, while the PNG's pixels are packed
      // image.width to a row, so the same pixel has a different offset in each.
      const std::uint8_t shown = sample.bits[sample.topOffset + y * sample.pitch + x];
      ASSERT_EQ(image.pixels[static_cast<std::size_t>(y * image.width + x)], shown)
          << x << ", " << y;
    }
  }
  for (int i : {0, 27, 255}) {
    EXPECT_EQ(image.palette[static_cast<std::size_t>(i)].red, sample.colors[i].red) << i;
    EXPECT_EQ(image.palette[static_cast<std::size_t>(i)].blue, sample.colors[i].blue) << i;
  }
}

TEST_F(Form1Test, ASampleThatCannotBeSavedSaysSo) {
  OpenSample(1);
  // The folder "missing" is never created, so no file can be made in it.
  const std::string path = (dir_.path() / "missing" / "sample.png").string();
  view_.Answer(Dialog::SD2, true, path);
  form_->SaveSample1Click();
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_TRUE(view_.boxes[0].text.starts_with(path + "\n")) << view_.boxes[0].text;
  EXPECT_EQ(view_.boxes[0].flags, 0x30u);
}

TEST_F(Form1Test, SavingTheSampleBeforeAnyOpenAsksNothing) {
  form_->SaveSample1Click();
  EXPECT_TRUE(view_.dialogsRun.empty());
}

}  // namespace
}  // namespace tintora::testing

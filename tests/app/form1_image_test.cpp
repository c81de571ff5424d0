// Images beside archives: an indexed PNG or an 8-bit BMP opens as pattern 0
// in its own palette, keyed by the PNG's transparent entry (the alpha
// channel chosen) or by none.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/image_pattern.h"
#include "cli/image_bytes.h"
#include "cli/indexed_image.h"
#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

constexpr int kWidth = 6;
constexpr int kHeight = 4;
constexpr int kClear = 7;

// A 6 x 4 picture whose pixels are entries 10 + x + 6y, but for a column of
// kClear at x = 2, in a palette no archive of the tests uses.
kelvo::cli::IndexedImage Picture6x4(int transparent) {
  kelvo::cli::IndexedImage image;
  image.width = kWidth;
  image.height = kHeight;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      image.pixels.push_back(static_cast<std::uint8_t>(x == 2 ? kClear : 10 + x + kWidth * y));
    }
  }
  for (int i = 0; i < 256; ++i) {
    image.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i / 3),
                                                  static_cast<std::uint8_t>(200 - i / 2),
                                                  static_cast<std::uint8_t>(i), 0};
  }
  image.transparent = transparent;
  return image;
}

std::filesystem::path Write(const std::filesystem::path& path,
                            const std::vector<std::uint8_t>& bytes) {
  kelvo::testing::WriteFileBytes(path, bytes);
  return path;
}

// A 24-bit BMP relabelled as 16-bit, a form no reader takes.
std::vector<std::uint8_t> SixteenBitBmp() {
  std::vector<std::uint8_t> bytes =
      kelvo::testing::TrueColourBmpBytes({2, 1, {{1, 2, 3, 255}, {4, 5, 6, 255}}}, 24);
  bytes[28] = 16;
  return bytes;
}

class Form1ImageTest : public Form1Test {
 protected:
  // The picture at 1x: the image at the top left corner over the background.
  ::testing::AssertionResult ShowsImage(Picture picture, bool keyed) {
    for (int y = 0; y < view_.Bitmap(picture).height(); ++y) {
      for (int x = 0; x < view_.Bitmap(picture).width(); ++x) {
        int expected = 0;
        if (x < kWidth && y < kHeight)
          expected = x == 2 ? (keyed ? 0 : kClear) : 10 + x + kWidth * y;
        const int shown = view_.Bitmap(picture).At(x, y);
        if (shown != expected) {
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << shown << ", expected " << expected;
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Form1ImageTest, AnImageOpensAsOnePatternInItsOwnPalette) {
  const struct {
    const char* name;
    bool png;
    bool keyed;
  } cases[] = {
      {"keyed.png", true, true},
      {"opaque.PNG", true, false},
      {"sheet.bmp", false, false},
      {"SHEET.BMP", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSample(3);
    const kelvo::cli::IndexedImage image = Picture6x4(c.keyed ? kClear : -1);
    Open(Write(dir_.path() / c.name,
               c.png ? kelvo::cli::EncodePng(image) : kelvo::cli::EncodeBmp(image)));
    EXPECT_TRUE(view_.boxes.empty());
    EXPECT_EQ(form_->PatternCount, 1);
    EXPECT_EQ(PatCount, 1u);
    EXPECT_EQ(view_.maxima[UpDown::UD1], 0);
    // Entries between the system colours are the image's own.
    for (int i = 10; i < 246; ++i) {
      const KELVOCOLOR& shown = form_->ViewContext.colors[i];
      const KELVOCOLOR& own = image.palette[static_cast<std::size_t>(i)];
      ASSERT_TRUE(shown.red == own.red && shown.green == own.green && shown.blue == own.blue) << i;
    }
    view_.positions[UpDown::UD1] = 0;
    form_->Edit1Change();
    EXPECT_TRUE(ShowsImage(Picture::Image1, c.keyed));
    EXPECT_TRUE(ShowsImage(Picture::Image2, c.keyed));
  }
}

// The ROP table is built from the image's palette, a ramp in which the
// half-way mix of entries 20 and 100 is entry 60; the sample archives'
// palette would give another entry.
TEST_F(Form1ImageTest, ARopIsMadeForTheImagesPalette) {
  Open(Write(dir_.path() / "own.png", kelvo::cli::EncodePng(Picture6x4(kClear))));
  ASSERT_EQ(form_->PatternCount, 1);
  view_.trackBar = 50;
  form_->TB1Change();
  form_->Button1Click();
  EXPECT_EQ(form_->RopTable[20 * 256 + 100], 60);
  EXPECT_EQ(form_->RopTable[100 * 256 + 20], 60);
}

TEST_F(Form1ImageTest, AnImageThatCannotBeReadShowsWhyAndLeavesOnlyTheBackground) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;  // none: the file is missing
    const char* why;
  } cases[] = {
      {"missing.png", {}, "No such file"},
      {"text.png",
       {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
       "no PNG or BMP signature"},
      {"cut.png", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0}, "damaged PNG"},
      // Opened and read, only in a form neither indexed nor true colour.
      {"high.bmp", SixteenBitBmp(), "(a 16-bit BMP, not an 8-bit image)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenSample(3);
    view_.boxes.clear();
    const std::filesystem::path path = dir_.path() / c.name;
    if (!c.bytes.empty()) Write(path, c.bytes);
    Open(path);
    ASSERT_EQ(view_.boxes.size(), 1u);
    EXPECT_TRUE(view_.boxes[0].text.starts_with("Image read Err\n")) << view_.boxes[0].text;
    EXPECT_NE(view_.boxes[0].text.find(c.why), std::string::npos) << view_.boxes[0].text;
    EXPECT_EQ(view_.boxes[0].text.find("library"), std::string::npos) << view_.boxes[0].text;
    EXPECT_EQ(view_.boxes[0].caption, "ERR\n");
    EXPECT_EQ(view_.boxes[0].flags, 1u);
    EXPECT_EQ(form_->PatternCount, 0);
    EXPECT_EQ(PatCount, 0u);
    EXPECT_EQ(view_.maxima[UpDown::UD1], 2) << "the range stays as the last good open left it";
    form_->FormPaint();
    EXPECT_TRUE(PictureShows(Picture::Image1, -1, 0));
  }
}

TEST(ImageFileName, OnlyBmpAndPngEndingsInAnyCaseAreImages) {
  for (const char* image : {"a.png", "a.PNG", "dir.dar/a.Bmp", ".bmp"})
    EXPECT_TRUE(IsImageFileName(image)) << image;
  for (const char* other : {"a.DAR", "png", "a.png.DAR", "a.pn", ""})
    EXPECT_FALSE(IsImageFileName(other)) << other;
}

}  // namespace
}  // namespace tintora::testing

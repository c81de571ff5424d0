// TextDraw2 on both mask paths: the DIB section the back-end offers, and the
// monochrome bitmap read back when the DIB-section entry point is hidden.
// Every case is checked against the mask the display draws for the same
// text, so a clipping or row-order fault shows as a wrong pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"
#include "kelvo/platform/memory.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

// "Kelvo 日本語" in code page 932, and in UTF-8.
constexpr const char* kText = "Kelvo \x93\xfa\x96\x7b\x8c\xea";
// Three bytes for each Japanese character instead of two: 15 bytes in all against 12, so the two
// strings can't share a length.
constexpr const char* kUtf8Text = "Kelvo \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";
constexpr int kWidth = 120;
constexpr int kHeight = 40;
// Must differ from kColour, because InkCount finds text by its colour alone.
constexpr std::uint8_t kBackground = 7;
constexpr std::int32_t kColour = 200;

// The text as the display draws it: ink[r][c] for each text line r, column c.
struct Mask {
  platform::TextExtent extent{};
  std::vector<std::vector<bool>> ink;
  // Outside the cell there is no ink, so callers may pass any surface position less the text's
  // origin, negative ones included.
  bool At(int c, int r) const {
    return c >= 0 && r >= 0 && c < extent.cx && r < extent.cy && ink[r][c];
  }
};

// Builds the reference without TextDraw2: the text is drawn black on a white one-bit bitmap and
// each clear bit is read as ink. The DC gets its former bitmap back, so later checks of the
// selection still hold.
Mask DrawnMask(KELVODC dc) {
  Mask mask;
  const int length = static_cast<int>(std::string(kText).size());
  EXPECT_TRUE(platform::MeasureText(dc, kText, length, &mask.extent));
  KELVOBITMAP bitmap = platform::CreateMonochromeBitmap(mask.extent.cx, mask.extent.cy);
  KELVOBITMAP previous = platform::SelectBitmap(dc, bitmap);
  const KELVORECT all{0, 0, mask.extent.cx, mask.extent.cy};
  // White sets the bits, which is what makes a clear bit mean ink below.
  platform::FillRectWhite(dc, &all);
  EXPECT_TRUE(platform::DrawText(dc, 0, 0, kText, length));
  const platform::BitmapPixels pixels = platform::PixelsOf(bitmap);
  for (int r = 0; r < mask.extent.cy; ++r) {
    std::vector<bool>& line = mask.ink.emplace_back();
    for (int c = 0; c < mask.extent.cx; ++c) {
      // The highest bit of a byte is its leftmost pixel: column 10 is in byte 1, shifted right by
      // 7 - 2 = 5.
      line.push_back(((pixels.top[r * pixels.pitch + c / 8] >> (7 - c % 8)) & 1) == 0);
    }
  }
  // The bitmap has to leave the DC before it can be deleted.
  platform::SelectBitmap(dc, previous);
  platform::DeleteBitmap(bitmap);
  return mask;
}

enum class MaskPath { DibSection, MonochromeBitmap };

// Each test runs once per mask path on a fresh 120 x 40 surface. SetUp records the DC's bitmap and
// the number of live bitmaps, and TearDown compares both, so every test also checks that TextDraw2
// cleans up.
class TextDrawTest : public ContextTest, public ::testing::WithParamInterface<MaskPath> {
 protected:
  void SetUp() override {
    // Has to come before KelvoInit and KelvoSize, so that the surface is made by the back-end
    // under test.
    if (GetParam() == MaskPath::MonochromeBitmap) platform::SetModuleHidden("GDI32", true);
    KelvoInit(&a_);
    FillColours(a_);
    KelvoSize(&a_, kWidth, kHeight, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(a_.width, kWidth);
    KelvoClear(&a_, kBackground);
    dc_ = platform::CreateMemoryDC();
    font_ = platform::CreateFont("IPAGothic", 16, platform::kFontWeightNormal, false);
    ASSERT_NE(font_, nullptr);
    platform::SelectFont(dc_, font_);
    mask_ = DrawnMask(dc_);
    bitmapBefore_ = platform::SelectedBitmap(dc_);
    // Taken after DrawnMask, whose own bitmap is gone by now, and with the surface in place, so
    // only bitmaps left by the test can change the number.
    liveBitmaps_ = platform::LiveBitmapCount();
  }
  void TearDown() override {
    // These checks come first: the DC must still exist, and the surface's own bitmap is part of
    // the recorded count.
    EXPECT_EQ(platform::SelectedBitmap(dc_), bitmapBefore_) << "the previous bitmap was not put back";
    EXPECT_EQ(platform::LiveBitmapCount(), liveBitmaps_) << "the text bitmap was not deleted";
    // A refusal still armed when a test stops early must not strike in the next one.
    platform::FailNthAllocation(0);
    platform::DeleteDC(dc_);
    platform::DeleteFont(font_);
    ContextTest::TearDown();
  }

  void Draw(int32_t x, int32_t y, const KELVORECT& clip, const char* text = kText) {
    KELVOSURFACE surface;
    ASSERT_TRUE(KelvoLock(&surface, &a_));
    // Set after KelvoLock, which fills in the surface description.
    surface.clip = clip;
    TextDraw2(&surface, dc_, x, y, text, kColour);
    KelvoUnlock(&a_);
  }
  void DrawUtf8(int32_t x, int32_t y, const KELVORECT& clip) {
    KELVOSURFACE surface;
    ASSERT_TRUE(KelvoLock(&surface, &a_));
    surface.clip = clip;
    KelvoTextDrawUTF8(&surface, dc_, x, y, kUtf8Text, kColour);
    KelvoUnlock(&a_);
  }
  int32_t WidthOf(const std::string& text) const {
    platform::TextExtent extent{};
    EXPECT_TRUE(platform::MeasureText(dc_, text.c_str(), static_cast<int>(text.size()), &extent));
    return extent.cx;
  }
  // Every pixel, row after row.
  std::vector<uint8_t> Picture() const {
    // Copies only the visible width of each row, without the bytes that pad it to the pitch. Index
    // i is therefore column i % width of row i / width, which the second FirstDifference relies
    // on.
    std::vector<uint8_t> pixels;
    for (int py = 0; py < a_.height; ++py) {
      const uint8_t* row = a_.bits + a_.topOffset + py * a_.pitch;
      pixels.insert(pixels.end(), row, row + a_.width);
    }
    return pixels;
  }
  uint8_t Pixel(int px, int py) const { return a_.bits[a_.topOffset + py * a_.pitch + px]; }
  // The first pixel that differs from the mask drawn at (x, y) inside clip.
  std::string FirstDifference(int32_t x, int32_t y, const KELVORECT& clip) const {
    // Looks at the whole surface, not just the clip, so a stray pixel outside it is found too.
    for (int py = 0; py < kHeight; ++py) {
      for (int px = 0; px < kWidth; ++px) {
        const bool inside = px >= clip.left && px < clip.right && py >= clip.top && py < clip.bottom;
        // Mask coordinates are relative to the text's origin: with x = -5, surface column 0 must
        // show mask column 5.
        const uint8_t expected = inside && mask_.At(px - x, py - y) ? kColour : kBackground;
        if (Pixel(px, py) != expected) {
          return "pixel (" + std::to_string(px) + ", " + std::to_string(py) + ") is " +
                 std::to_string(Pixel(px, py)) + ", expected " + std::to_string(expected);
        }
      }
    }
    return "";
  }
  // Where two pictures of this surface first differ.
  std::string FirstDifference(const std::vector<uint8_t>& actual,
                              const std::vector<uint8_t>& expected) const {
    // Both pictures must have the same size; a shorter `expected` would be read past its end.
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    if (at.first == actual.end()) return "";
    const auto i = at.first - actual.begin();
    return "pixel (" + std::to_string(i % a_.width) + ", " + std::to_string(i / a_.width) +
           ") is " + std::to_string(*at.first) + ", expected " + std::to_string(*at.second);
  }
  int InkCount() const {
    const std::vector<uint8_t> pixels = Picture();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), kColour));
  }

  KELVODC dc_ = nullptr;
  KELVOFONT font_ = nullptr;
  Mask mask_;
  KELVOBITMAP bitmapBefore_ = nullptr;
  int liveBitmaps_ = 0;
};

TEST_P(TextDrawTest, ChoosesTheMaskPathTheBackendOffers) {
  // Without this check a failed switch would run the other tests twice on the same path and still
  // pass.
  EXPECT_EQ(KelvoBackend, GetParam() == MaskPath::DibSection ? KELVO_DIBSECTION : KELVO_MEMDIB);
}

TEST_P(TextDrawTest, JapaneseTextHasInkInsideItsMeasuredExtent) {
  // The other tests trust mask_, and an empty mask would let a TextDraw2 that draws nothing pass.
  // So the mask itself is checked for ink at both ends.
  EXPECT_GE(mask_.extent.cy, 16) << "a 16-pixel font's cell holds its ascent and descent";
  bool leftmost = false, rightHalf = false;
  for (int r = 0; r < mask_.extent.cy; ++r) {
    for (int c = 0; c < mask_.extent.cx; ++c) {
      leftmost |= mask_.At(c, r) && c < 3;
      rightHalf |= mask_.At(c, r) && c >= mask_.extent.cx - 16;
    }
  }
  EXPECT_TRUE(leftmost) << "the K starts at the cell's left edge";
  EXPECT_TRUE(rightHalf) << "the last full-width character reaches the cell's last 16 columns";
}

struct ClipCase {
  const char* name;
  int32_t x;
  int32_t y;
  KELVORECT clip;
};

constexpr KELVORECT kWhole{0, 0, kWidth, kHeight};
// Right and bottom edges are exclusive. In the four-sided case, text at (1, 1) clipped to columns
// 9 to 49 and rows 5 to 11 shows mask columns 8 to 48 and rows 4 to 10.
constexpr ClipCase kClipCases[] = {
    {"whole text", 3, 2, kWhole},
    {"x = -5 cuts five columns", -5, 4, kWhole},
    {"clip top three lines below y", 3, 2, {0, 5, kWidth, kHeight}},
    {"clipped on all four sides", 1, 1, {9, 5, 50, 12}},
    {"past the right and bottom edges", kWidth - 30, kHeight - 8, kWhole},
    {"entirely left of the clip", -200, 2, kWhole},
};

TEST_P(TextDrawTest, WritesOnlyTheTextPixelsInsideTheClipRectangle) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    KelvoClear(&a_, kBackground);
    Draw(c.x, c.y, c.clip);
    EXPECT_EQ(FirstDifference(c.x, c.y, c.clip), "");
  }
  // Text clipped away entirely is not an error and must not raise a message.
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_P(TextDrawTest, Utf8TextDrawsExactlyAsTheSameTextInCodePage932) {
  for (const ClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    KelvoClear(&a_, kBackground);
    DrawUtf8(c.x, c.y, c.clip);
    // Compared with the mask of the code page 932 text, so a wrong conversion shows as wrong
    // pixels.
    EXPECT_EQ(FirstDifference(c.x, c.y, c.clip), "");
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_P(TextDrawTest, FallsBackToTheOlderMeasureWhenTheFirstFails) {
  // Armed after SetUp has measured the reference, so the failure hits the measurement inside
  // TextDraw2.
  platform::FailNextMeasureText();
  const KELVORECT whole{0, 0, kWidth, kHeight};
  Draw(3, 2, whole);
  EXPECT_EQ(FirstDifference(3, 2, whole), "");
}

TEST_P(TextDrawTest, ShortMemoryDrawsAllOrNothingAndReportsTheMaskBlock) {
  const KELVORECT whole{0, 0, kWidth, kHeight};
  Draw(3, 2, whole);
  // The ink of an undisturbed drawing, against which each failed one is measured.
  const int fullInk = InkCount();
  ASSERT_GT(fullInk, 0);
  bool reported = false;
  // Refuses a later allocation each round. Once n is past the last one the drawing makes, nothing
  // fails and the full text must appear.
  for (int n = 1; n <= 4; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
    KelvoClear(&a_, kBackground);
    errors_.Clear();
    platform::FailNthAllocation(n);
    Draw(3, 2, whole);
    platform::FailNthAllocation(0);
    const int ink = InkCount();
    // Any count in between means that the text was drawn in part before the failure was noticed.
    EXPECT_TRUE(ink == 0 || ink == fullInk) << ink << " text pixels";
    if (!errors_.Boxes().empty()) {
      EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"TextDraw2"});
      EXPECT_EQ(ink, 0);
      reported = true;
    }
    EXPECT_EQ(platform::SelectedBitmap(dc_), bitmapBefore_);
  }
  // Only the monochrome path reads the mask into a block of its own.
  EXPECT_EQ(reported, GetParam() == MaskPath::MonochromeBitmap);
}

// The text, repeated until it is wider than the display makes a bitmap.
std::string TextWiderThanABitmap() {
  std::string text;
  for (int i = 0; i < 400; ++i) text += kText;
  return text;
}

// Such text once drew nothing at all, since its mask was refused.
TEST_P(TextDrawTest, TextWiderThanABitmapDrawsTheStretchThatShows) {
  const std::string wide = TextWiderThanABitmap();
  const std::string twice = std::string(kText) + kText;  // wider than the surface
  const int32_t wideWidth = WidthOf(wide);
  // Makes sure the text really is over the bitmap limit; with a narrower one the test would prove
  // nothing.
  ASSERT_GT(wideWidth, 32767);
  // The distance from the start of the wide text to its last two repetitions. Starting it at 3 -
  // shift puts those two at column 3, just where `twice` is drawn.
  const int32_t shift = wideWidth - WidthOf(twice);
  // Left of column 3 the wide text's end shows the repetition before `twice`.
  const KELVORECT fromColumn3{3, 0, kWidth, kHeight};
  struct Case {
    const char* name;
    int32_t x;  // where the wide text starts, to show the same as `twice` at 3
  };
  for (const Case& c : {Case{"its start", 3}, Case{"its end", 3 - shift}}) {
    SCOPED_TRACE(c.name);
    KelvoClear(&a_, kBackground);
    Draw(3, 2, fromColumn3, twice.c_str());
    const std::vector<uint8_t> expected = Picture();
    KelvoClear(&a_, kBackground);
    Draw(c.x, 2, fromColumn3, wide.c_str());
    EXPECT_EQ(FirstDifference(Picture(), expected), "");
  }
  // Two blank pictures would be equal as well, so some text must be there.
  EXPECT_GT(InkCount(), 0);
  EXPECT_TRUE(errors_.Boxes().empty());
}

// A visible stretch wider than a bitmap is drawn in pieces that must meet
// without a seam: the whole equals two halves drawn one clip at a time.
TEST_P(TextDrawTest, VisibleStretchWiderThanABitmapIsDrawnWhole) {
  if (GetParam() == MaskPath::DibSection) GTEST_SKIP() << "DIB sections are never that wide";
  constexpr int32_t kWideSurface = 40000;
  KelvoSize(&a_, kWideSurface, 24, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(a_.width, kWideSurface);
  const std::string wide = TextWiderThanABitmap();
  KelvoClear(&a_, kBackground);
  // The halves are 20001 and 19999 columns wide, so each fits in one bitmap, while the full 40000
  // columns need more than one piece. They share no column and leave none out.
  for (const KELVORECT& half : {KELVORECT{0, 0, 20001, 24}, KELVORECT{20001, 0, kWideSurface, 24}}) {
    Draw(-5, 1, half, wide.c_str());
  }
  const std::vector<uint8_t> halves = Picture();
  KelvoClear(&a_, kBackground);
  Draw(-5, 1, {0, 0, kWideSurface, 24}, wide.c_str());
  EXPECT_EQ(FirstDifference(Picture(), halves), "");
  EXPECT_GT(InkCount(), 0);
}

// The names replace the default numbers in the test names; GoogleTest accepts only letters, digits
// and underscores there.
INSTANTIATE_TEST_SUITE_P(BothMaskPaths, TextDrawTest,
                         ::testing::Values(MaskPath::DibSection, MaskPath::MonochromeBitmap),
                         [](const ::testing::TestParamInfo<MaskPath>& param) {
                           return param.param == MaskPath::DibSection ? "DibSection"
                                                                     : "MonochromeBitmap";
                         });

}  // namespace
}  // namespace kelvo::testing

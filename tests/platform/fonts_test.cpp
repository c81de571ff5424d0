// Fonts on the display stand-in: which face a name finds, and that what is
// measured is what is drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

namespace kelvo::platform {
namespace {

// A memory device context holding a w x h monochrome bitmap cleared to
// white, with a font selected; everything freed at the end.
class TextCanvas {
 public:
  TextCanvas(KELVOFONT font, int w, int h)
      : dc_(CreateMemoryDC()), bitmap_(CreateMonochromeBitmap(w, h)), w_(w), h_(h) {
    previous_ = SelectBitmap(dc_, bitmap_);
    SelectFont(dc_, font);
    const KELVORECT all{0, 0, w, h};
    FillRectWhite(dc_, &all);
  }
  ~TextCanvas() {
    SelectBitmap(dc_, previous_);
    DeleteBitmap(bitmap_);
    DeleteDC(dc_);
  }
  TextCanvas(const TextCanvas&) = delete;
  TextCanvas& operator=(const TextCanvas&) = delete;

  KELVODC dc() const { return dc_; }
  TextExtent Measure(const std::string& text, TextEncoding encoding = TextEncoding::kCp932) const {
    TextExtent extent{};
    EXPECT_TRUE(MeasureText(dc_, text.data(), static_cast<int>(text.size()), &extent, encoding));
    return extent;
  }
  int Draw(int x, int y, const std::string& text, TextEncoding encoding = TextEncoding::kCp932) const {
    return DrawText(dc_, x, y, text.data(), static_cast<int>(text.size()), encoding);
  }
  // Black pixels, one string per row ('#' ink, '.' paper).
  std::vector<std::string> Picture() const {
    const BitmapPixels pixels = PixelsOf(bitmap_);
    std::vector<std::string> rows;
    for (int y = 0; y < h_; ++y) {
      std::string& row = rows.emplace_back();
      for (int x = 0; x < w_; ++x) {
        row += ((pixels.top[y * pixels.pitch + x / 8] >> (7 - x % 8)) & 1) ? '.' : '#';
      }
    }
    return rows;
  }
  int Ink() const {
    int ink = 0;
    for (const std::string& row : Picture()) {
      for (char c : row) ink += c == '#';
    }
    return ink;
  }

 private:
  KELVODC dc_;
  KELVOBITMAP bitmap_;
  KELVOBITMAP previous_ = nullptr;
  int w_;
  int h_;
};

TEST(FontsTest, AFaceThatIsNotInstalledFallsBackToTheJapaneseGothic) {
  struct Case {
    const char* asked;
    const char* found;
  };
  for (const Case& c : {Case{"IPAPGothic", "IPAPGothic"}, Case{"No Such Face 7", "IPAGothic"},
                        Case{"", "IPAGothic"}}) {
    SCOPED_TRACE(c.asked);
    KELVOFONT font = CreateFont(c.asked, 16, kFontWeightNormal, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(FontFamily(font), c.found);
    DeleteFont(font);
  }
  EXPECT_EQ(CreateFont("IPAGothic", 0, kFontWeightNormal, false), nullptr);
  EXPECT_EQ(LiveFontCount(), 0);
}

// Drawing a string at once and drawing it one character at a time, each at
// the sum of the widths measured before it, give the same picture: the
// measured advance is the drawn one, Japanese characters included.
TEST(FontsTest, MeasuredWidthsAreTheDrawnAdvances) {
  KELVOFONT font = CreateFont("IPAGothic", 16, kFontWeightNormal, false);
  // "Ab 漢字ｶﾅ" in code page 932: ASCII, double-byte kanji and half-width kana.
  const std::vector<std::string> characters = {"A", "b", " ", "\x8a\xbf", "\x8e\x9a", "\xb6", "\xc5"};
  std::string text;
  for (const std::string& c : characters) text += c;
  TextCanvas whole(font, 160, 24);
  TextCanvas pieces(font, 160, 24);
  const TextExtent extent = whole.Measure(text);
  ASSERT_TRUE(whole.Draw(2, 3, text));
  int pen = 2;
  for (const std::string& c : characters) {
    ASSERT_TRUE(pieces.Draw(pen, 3, c));
    const TextExtent one = pieces.Measure(c);
    EXPECT_EQ(one.cy, extent.cy);
    pen += one.cx;
  }
  EXPECT_EQ(pen - 2, extent.cx);
  EXPECT_GT(whole.Ink(), 0);
  EXPECT_EQ(whole.Picture(), pieces.Picture());
  DeleteFont(font);
}

TEST(FontsTest, Utf8TextMeasuresAndDrawsAsTheSameCharactersInCodePage932) {
  KELVOFONT font = CreateFont("IPAGothic", 16, kFontWeightNormal, false);
  // "Ab 漢字ｶﾅ" in both encodings.
  const std::string cp932 = "Ab \x8a\xbf\x8e\x9a\xb6\xc5";
  const std::string utf8 = "Ab \xe6\xbc\xa2\xe5\xad\x97\xef\xbd\xb6\xef\xbe\x85";
  TextCanvas a(font, 120, 24), b(font, 120, 24);
  const TextExtent fromCp932 = a.Measure(cp932);
  const TextExtent fromUtf8 = b.Measure(utf8, TextEncoding::kUtf8);
  EXPECT_EQ(fromUtf8.cx, fromCp932.cx);
  EXPECT_EQ(fromUtf8.cy, fromCp932.cy);
  ASSERT_TRUE(a.Draw(1, 2, cp932));
  ASSERT_TRUE(b.Draw(1, 2, utf8, TextEncoding::kUtf8));
  EXPECT_GT(a.Ink(), 0);
  EXPECT_EQ(a.Picture(), b.Picture());
  EXPECT_GT(b.Measure("\xe6\xbc", TextEncoding::kUtf8).cx, 0) << "a cut sequence shows as a replacement";
  DeleteFont(font);
}

// DejaVu Sans has no Japanese: without stand-in faces every kanji was its
// missing-glyph box, all alike.
TEST(FontsTest, ACharacterTheFaceLacksIsDrawnFromAnInstalledFaceThatHasIt) {
  KELVOFONT latin = CreateFont("DejaVu Sans", 16, kFontWeightNormal, false);
  ASSERT_EQ(FontFamily(latin), "DejaVu Sans") << "scripts/install-deps.sh installs fonts-dejavu-core";
  const std::string sun = "\xe6\x97\xa5";    // 日
  const std::string book = "\xe6\x9c\xac";   // 本
  const std::string none = "\xf4\x8f\xbf\xbd";  // U+10FFFD, a private use that no face has
  const auto picture = [](KELVOFONT font, const std::string& text) {
    TextCanvas canvas(font, 24, 24);
    canvas.Draw(0, 0, text, TextEncoding::kUtf8);
    return canvas.Picture();
  };
  EXPECT_NE(picture(latin, sun), picture(latin, book));
  EXPECT_NE(picture(latin, sun), picture(latin, none));
  // Drawn as the Japanese face that fontconfig ranks first draws it.
  bool likeAJapaneseFace = false;
  for (const char* japanese : {"IPAGothic", "IPAPGothic"}) {
    KELVOFONT font = CreateFont(japanese, 16, kFontWeightNormal, false);
    likeAJapaneseFace |= picture(font, sun) == picture(latin, sun);
    DeleteFont(font);
  }
  EXPECT_TRUE(likeAJapaneseFace);
  // What is measured is still what is drawn, stand-ins included.
  TextCanvas whole(latin, 80, 24), pieces(latin, 80, 24);
  const std::string mixed = "A" + sun + "b" + book;
  whole.Draw(0, 0, mixed, TextEncoding::kUtf8);
  int pen = 0;
  for (const std::string& c : {std::string("A"), sun, std::string("b"), book}) {
    pieces.Draw(pen, 0, c, TextEncoding::kUtf8);
    pen += pieces.Measure(c, TextEncoding::kUtf8).cx;
  }
  EXPECT_EQ(pen, whole.Measure(mixed, TextEncoding::kUtf8).cx);
  EXPECT_EQ(whole.Picture(), pieces.Picture());
  DeleteFont(latin);
}

TEST(FontsTest, BoldAndItalicChangeTheInkOfAnUprightRegularFace) {
  KELVOFONT regular = CreateFont("IPAGothic", 16, kFontWeightNormal, false);
  KELVOFONT bold = CreateFont("IPAGothic", 16, kFontWeightBold, false);
  KELVOFONT italic = CreateFont("IPAGothic", 16, kFontWeightNormal, true);
  const std::string text = "Kelvo";
  TextCanvas a(regular, 80, 20), b(bold, 80, 20), i(italic, 80, 20);
  a.Draw(0, 0, text);
  b.Draw(0, 0, text);
  i.Draw(0, 0, text);
  EXPECT_GT(b.Ink(), a.Ink());
  EXPECT_NE(i.Picture(), a.Picture());
  for (KELVOFONT f : {regular, bold, italic}) DeleteFont(f);
}

TEST(FontsTest, DeletingASelectedFontLeavesTheDefaultFontSelected) {
  KELVOFONT font = CreateFont("IPAGothic", 30, kFontWeightNormal, false);
  TextCanvas canvas(font, 8, 8);
  const int bigHeight = canvas.Measure("A").cy;
  DeleteFont(font);
  EXPECT_EQ(SelectedFont(canvas.dc()), nullptr);
  EXPECT_LT(canvas.Measure("A").cy, bigHeight);
  EXPECT_EQ(SelectFont(canvas.dc(), font), nullptr) << "a deleted font cannot be selected";
}

TEST(FontsTest, BytesThatAreNoCharacterStillMeasureAndDrawOnlyOntoOneBitBitmaps) {
  TextCanvas canvas(nullptr, 40, 20);
  EXPECT_GT(canvas.Measure("\x81").cx, 0) << "a lone lead byte shows as a replacement";
  KELVODC dc = CreateMemoryDC();
  KELVOBITMAP deep = CreateIndexedBitmap(8, 8);
  KELVOBITMAP previous = SelectBitmap(dc, deep);
  EXPECT_EQ(DrawText(dc, 0, 0, "A", 1), 0);
  SelectBitmap(dc, previous);
  DeleteBitmap(deep);
  DeleteDC(dc);
}

}  // namespace
}  // namespace kelvo::platform

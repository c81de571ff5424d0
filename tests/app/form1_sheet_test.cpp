// Images opened as sprite sheets: cut into the cells the user chose, each
// keyed by the transparent colour chosen, stepped through with DAR番号, the
// choice offered again for the same file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/true_colour_palette.h"
#include "cli/image_bytes.h"
#include "kelvo/kelvo.h"

namespace tintora::testing {
namespace {

namespace kt = kelvo::testing;

// An 8 x 4 sheet of 4 x 2 cells. Cell n is entry 20 + n but for its top
// left pixel, kClear (fully transparent in the PNG), and its bottom-right
// pixel, 40 + n.
constexpr int kSheetWidth = 8;
constexpr int kSheetHeight = 4;
constexpr int kCellWidth = 4;
constexpr int kCellHeight = 2;
// Has to equal (8 / 4) * (4 / 2); cells are numbered along the top row first, then the next.
constexpr int kCells = 4;
// Apart from the cells' own 20 to 23 and 40 to 43, so keying it hides just the top left pixels.
constexpr std::uint8_t kClear = 7;

// Pixel (5, 0) lies in cell 1 and gives 21; (7, 3) lies in cell 1 * 2 + 1 = 3 at its last column
// and row and gives 43.
std::uint8_t SheetIndex(int x, int y) {
  const int cell = (y / kCellHeight) * (kSheetWidth / kCellWidth) + x / kCellWidth;
  const int cx = x % kCellWidth;
  const int cy = y % kCellHeight;
  if (cx == 0 && cy == 0) return kClear;
  if (cx == kCellWidth - 1 && cy == kCellHeight - 1) return static_cast<std::uint8_t>(40 + cell);
  return static_cast<std::uint8_t>(20 + cell);
}

// Distinct colours, none black, so that no pixel is taken for the background.
kt::Palette SheetPalette() {
  kt::Palette palette{};
  for (int i = 0; i < 256; ++i) {
    // Red falls as blue rises, so no two entries are alike, and green starts at 30, so even entry
    // 255 is (0, 157, 255).
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(255 - i),
                                            static_cast<std::uint8_t>(30 + i / 2),
                                            static_cast<std::uint8_t>(i), 0};
  }
  return palette;
}

kt::Picture IndexedSheet() {
  kt::Picture picture{kSheetWidth, kSheetHeight, {}};
  for (int y = 0; y < kSheetHeight; ++y) {
    for (int x = 0; x < kSheetWidth; ++x) picture.pixels.push_back(SheetIndex(x, y));
  }
  return picture;
}

// The same sheet in RGBA, kClear's pixels fully transparent.
kt::TrueColourPicture TrueColourSheet() {
  const kt::Palette palette = SheetPalette();
  kt::TrueColourPicture picture{kSheetWidth, kSheetHeight, {}};
  for (std::uint8_t index : IndexedSheet().pixels) {
    // A kClear pixel keeps its colour, (248, 33, 7), under alpha 0, so a test that ignores alpha
    // can still expect that colour.
    const KELVOCOLOR& colour = palette[index];
    picture.pixels.push_back(
        {colour.red, colour.green, colour.blue, std::uint8_t(index == kClear ? 0 : 255)});
  }
  return picture;
}

std::vector<std::uint8_t> IndexedPngWithClearEntry() {
  std::vector<std::uint8_t> alpha(256, 255);
  alpha[kClear] = 0;
  return kt::IndexedPngBytes(IndexedSheet(), SheetPalette(), 256, alpha);
}

// These three name the pixels of a cell a choice should hide, in cell coordinates. Entry 40 + n
// occurs once in cell n, so keying by the bottom right pixel hides that pixel alone.
bool Corner(int cx, int cy) { return cx == kCellWidth - 1 && cy == kCellHeight - 1; }
bool TopLeft(int cx, int cy) { return cx == 0 && cy == 0; }
bool NoPixel(int, int) { return false; }

class Form1SheetTest : public Form1Test {
 protected:
  std::filesystem::path Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    const std::filesystem::path path = dir_.path() / name;
    kt::WriteFileBytes(path, bytes);
    return path;
  }

  // The answer is queued first because the form asks for the choice while it opens the file.
  void OpenAs(const std::filesystem::path& path, const SheetChoice& choice) {
    view_.sheetAnswers.push_back(choice);
    Open(path);
  }

  // Image1 shows cell `cell` at its top left corner in the sheet's colours,
  // its hidden pixels and everything around it the background (entry 0).
  ::testing::AssertionResult ShowsCell(int cell, const std::function<bool(int, int)>& hidden) {
    const kt::Palette palette = SheetPalette();
    const FakePicture& bitmap = view_.Bitmap(Picture::Image1);
    // Cell 3 starts at left 4, top 2.
    const int left = (cell % (kSheetWidth / kCellWidth)) * kCellWidth;
    const int top = (cell / (kSheetWidth / kCellWidth)) * kCellHeight;
    for (int y = 0; y < bitmap.height(); ++y) {
      for (int x = 0; x < bitmap.width(); ++x) {
        const int shown = bitmap.At(x, y);
        // `hidden` is asked about pixels inside the cell only; everything outside must be
        // background whatever the key.
        const bool inCell = x < kCellWidth && y < kCellHeight;
        if (!inCell || hidden(x, y)) {
          if (shown != 0) {
            return ::testing::AssertionFailure()
                   << "pixel (" << x << ", " << y << ") is " << shown << ", not the background";
          }
          continue;
        }
        // Colours are compared, not entries: a true-colour sheet gets a palette made for it, whose
        // entry numbers need not be those of SheetIndex.
        const KELVOCOLOR& want = palette[SheetIndex(left + x, top + y)];
        const KELVOCOLOR& got = form_->ViewContext.colors[shown];
        if (got.red != want.red || got.green != want.green || got.blue != want.blue) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") shows entry "
                                               << shown << " of another colour";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
};

TEST_F(Form1SheetTest, ASheetOpensAsItsCellsKeyedByTheChosenColourAndDarStepsThroughThem) {
  const SheetChoice cells{kCellWidth, kCellHeight, TransparentColour::None, 0};
  const auto with = [&](TransparentColour kind, std::int32_t index = 0) {
    SheetChoice choice = cells;
    choice.transparent = kind;
    choice.index = index;
    return choice;
  };
  // A chosen colour replaces the PNG's own transparency: none.png shows its clear pixels in their
  // colour, and corner.png hides the corner instead. In rgba-index.bmp index 1 is not kClear but
  // the entry set aside in the palette made for the image, which the fully transparent pixels
  // take.
  const struct {
    const char* name;
    std::vector<std::uint8_t> bytes;
    SheetChoice choice;
    bool (*hidden)(int, int);
  } cases[] = {
      {"none.png", IndexedPngWithClearEntry(), cells, NoPixel},
      {"index.bmp", kt::IndexedBmpBytes(IndexedSheet(), SheetPalette(), 256),
       with(TransparentColour::PaletteIndex, kClear), TopLeft},
      {"corner.png", IndexedPngWithClearEntry(), with(TransparentColour::BottomRight), Corner},
      {"alpha.png", IndexedPngWithClearEntry(), with(TransparentColour::Alpha), TopLeft},
      {"rgba-alpha.png", kt::TrueColourPngBytes(TrueColourSheet(), true),
       with(TransparentColour::Alpha), TopLeft},
      {"rgba-corner.png", kt::TrueColourPngBytes(TrueColourSheet(), true),
       with(TransparentColour::BottomRight), Corner},
      {"rgba-index.bmp", kt::TrueColourBmpBytes(TrueColourSheet(), 32),
       with(TransparentColour::PaletteIndex, 1), TopLeft},
      {"rgb-none.bmp", kt::TrueColourBmpBytes(TrueColourSheet(), 24), cells, NoPixel},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OpenAs(Write(c.name, c.bytes), c.choice);
    // The message is evaluated only when the assertion fails, so front() is never called on an
    // empty list.
    ASSERT_TRUE(view_.boxes.empty()) << view_.boxes.front().text;
    ASSERT_EQ(form_->PatternCount, kCells);
    EXPECT_EQ(PatCount, static_cast<std::uint32_t>(kCells));
    // UD1 counts from 0, so its maximum is the last cell's number.
    EXPECT_EQ(view_.maxima[UpDown::UD1], kCells - 1);
    for (int cell = 0; cell < kCells; ++cell) {
      SCOPED_TRACE(cell);
      view_.positions[UpDown::UD1] = static_cast<std::int16_t>(cell);
      form_->Edit1Change();
      EXPECT_TRUE(ShowsCell(cell, c.hidden));
    }
  }
}

TEST_F(Form1SheetTest, NoCellSizeOpensTheImageAsOnePattern) {
  OpenAs(Write("whole.png", kt::TrueColourPngBytes(TrueColourSheet(), true)), SheetChoice{});
  EXPECT_EQ(form_->PatternCount, 1);
  EXPECT_EQ(PatSlots[0].width, kSheetWidth);
  EXPECT_EQ(PatSlots[0].rows, kSheetHeight);
}

TEST_F(Form1SheetTest, ACellLargerThanTheImageIsRefusedWithItsSizes) {
  // Three patterns are open beforehand, so the count of 0 below shows that the refused image
  // replaced them with nothing.
  OpenSample(3);
  OpenAs(Write("small.png", IndexedPngWithClearEntry()), {16, 16, TransparentColour::None, 0});
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_TRUE(view_.boxes[0].text.starts_with("Image read Err\n")) << view_.boxes[0].text;
  EXPECT_NE(view_.boxes[0].text.find("16 x 16"), std::string::npos) << view_.boxes[0].text;
  EXPECT_NE(view_.boxes[0].text.find("8 x 4"), std::string::npos) << view_.boxes[0].text;
  EXPECT_EQ(form_->PatternCount, 0);
  // A choice that failed is not remembered for the file.
  EXPECT_TRUE(view_.sheetChoices.empty());
}

TEST_F(Form1SheetTest, TheChoiceIsOfferedAgainForTheSameFileOnly) {
  const std::filesystem::path first = Write("first.png", IndexedPngWithClearEntry());
  const std::filesystem::path second = Write("second.png", IndexedPngWithClearEntry());
  const SheetChoice chosen{kCellWidth, kCellHeight, TransparentColour::PaletteIndex, kClear};
  // Only this open has an answer queued. The later ones go by what is offered, so the last open of
  // first.png gives 4 cells again.
  OpenAs(first, chosen);
  Open(second);
  OpenSample(2);
  Open(first);
  // Four files were opened but three were images, hence three questions.
  ASSERT_EQ(view_.sheetQuestions.size(), 3u) << "an archive is opened without asking";
  EXPECT_EQ(view_.sheetQuestions[0].fileName, "first.png");
  EXPECT_EQ(view_.sheetQuestions[0].offered, SheetChoice{});
  EXPECT_EQ(view_.sheetQuestions[1].offered, SheetChoice{});
  EXPECT_EQ(view_.sheetQuestions[2].offered, chosen);
  EXPECT_EQ(form_->PatternCount, kCells);
}

TEST_F(Form1SheetTest, CancellingTheChoiceLeavesTheOpenArchiveAsItWas) {
  OpenSample(3);
  const std::vector<std::string> recent = view_.recentFiles;
  const std::string caption = view_.windowCaption;
  // An empty answer stands for the choice being cancelled.
  view_.sheetAnswers.push_back(std::nullopt);
  Open(Write("cancelled.png", IndexedPngWithClearEntry()));
  EXPECT_EQ(form_->PatternCount, 3);
  EXPECT_EQ(PatCount, 3u);
  EXPECT_EQ(view_.windowCaption, caption);
  EXPECT_EQ(view_.recentFiles, recent);
  EXPECT_TRUE(view_.sheetChoices.empty());
  // Drawing again proves that the archive's patterns are still loaded, not just that their count
  // was left alone.
  form_->Edit1Change();
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
}

// Only the recent files' choices are kept, so the kept list cannot grow without end.
TEST_F(Form1SheetTest, ChoicesAreKeptForTheRecentFilesOnly) {
  for (int i = 0; i < 8; ++i) {
    Open(Write(("sheet" + std::to_string(i) + ".png").c_str(), IndexedPngWithClearEntry()));
  }
  // Sets are compared because it matters which paths are kept, not in what order.
  std::set<std::string> kept;
  for (const auto& [path, choice] : view_.sheetChoices) kept.insert(path);
  EXPECT_EQ(kept, std::set<std::string>(view_.recentFiles.begin(), view_.recentFiles.end()));
}

// A key entry is left black for the fully transparent pixels, so that no
// colour of the image is lost to it.
TEST(TrueColourPalette, OwnColoursFillTheEntriesBesideTheKeyAndTooManyGiveTheFixedPalette) {
  // One opaque colour twice, 0x0A141E, and one fully transparent pixel whose colour is 0x010203.
  const kelvo::image::TrueColourImage few{3, 1, {{10, 20, 30, 255}, {10, 20, 30, 255}, {1, 2, 3, 0}}};
  const auto rgb = [](const KELVOCOLOR& colour) {
    return std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 | colour.blue;
  };
  // With key 0 the opaque colour moves on to entry 1; with key 1 it takes entry 0 and entry 1
  // stays black. The transparent pixel's colour gets no entry in either case. With a negative key
  // no entry is set aside, so 0x010203 takes entry 1 like any other colour.
  const struct {
    std::int32_t key;
    std::vector<std::uint32_t> firstEntries;
  } cases[] = {
      {0, {0, 0x0A141E, 0}},
      {1, {0x0A141E, 0, 0}},
      {-1, {0x0A141E, 0x010203, 0}},
      {-2, {0x0A141E, 0x010203, 0}},
  };
  for (const auto& c : cases) {
    const kelvo::image::Palette palette = TrueColourPalette(few, c.key);
    for (std::size_t entry = 0; entry < c.firstEntries.size(); ++entry) {
      EXPECT_EQ(rgb(palette[entry]), c.firstEntries[entry]) << "key " << c.key << ", entry " << entry;
    }
  }

  kelvo::image::TrueColourImage many{300, 1, {}};
  // Red wraps after 255 but green does not: pixel 256 is (0, 128, 7) where pixel 0 is (0, 0, 7).
  // All 300 colours therefore differ, too many for 256 entries.
  for (int i = 0; i < 300; ++i) {
    many.pixels.push_back({static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 2), 7, 255});
  }
  const kelvo::image::Palette fixed = TrueColourPalette(many, 99);
  std::set<std::uint32_t> colours;
  for (std::size_t entry = 0; entry < fixed.size(); ++entry) {
    colours.insert(rgb(fixed[entry]));
    // The key and these four entries stay black, which leaves 256 - 5 = 251 for colours.
    if (entry == 99 || entry == 8 || entry == 9 || entry == 246 || entry == 247) {
      EXPECT_EQ(rgb(fixed[entry]), 0u) << entry;
    }
  }
  // Steps of 51 give the six levels 0 to 255 of a 6 x 6 x 6 cube, 216 colours; the loops check its
  // 36 colours without green.
  for (std::uint32_t red = 0; red < 256; red += 51) {
    for (std::uint32_t blue = 0; blue < 256; blue += 51) {
      EXPECT_EQ(colours.count(red << 16 | blue), 1u) << red << " " << blue;
    }
  }
  // Black is already one of the cube's colours, so the five black entries add nothing to the set.
  EXPECT_EQ(colours.size(), 216u + 35u) << "the cube and greys between its own fill the 251 entries";
}

}  // namespace
}  // namespace tintora::testing

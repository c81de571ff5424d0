// kelvo text end to end: the picture holds the text the library draws, in
// the palette given, on a canvas the size of the measured text.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli_test.h"
#include "cli/exit_status.h"
#include "cli/indexed_image.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

namespace kelvo::testing {
namespace {

// "Kelvo 日本" in UTF-8 and in code page 932.
constexpr const char* kUtf8 = "Kelvo \xe6\x97\xa5\xe6\x9c\xac";
// Ten bytes here against twelve in UTF-8. ExtentOf measures this form, while the command line is
// given kUtf8.
constexpr const char* kCp932 = "Kelvo \x93\xfa\x96\x7b";

// Measures the sample text in one line through the platform layer, apart from the program, to give
// the tests the size they expect. A failed measurement is recorded and leaves the extent zero.
platform::TextExtent ExtentOf(const char* face, int size) {
  KELVODC dc = platform::CreateMemoryDC();
  KELVOFONT font = platform::CreateFont(face, size, platform::kFontWeightNormal, false);
  platform::SelectFont(dc, font);
  platform::TextExtent extent{};
  EXPECT_TRUE(platform::MeasureText(dc, kCp932, static_cast<int>(std::strlen(kCp932)), &extent));
  // The font is still selected into the DC, so the DC is deleted first.
  platform::DeleteDC(dc);
  platform::DeleteFont(font);
  return extent;
}

class CliText : public CliTest {
 protected:
  // A file that cannot be read is recorded as a failure with its reason, and an empty image comes
  // back; ASSERT_TRUE cannot be used in a function that returns a value.
  cli::IndexedImage ReadImage(const std::string& name) const {
    const cli::ImageResult read = cli::ReadImageFile(PathOf(name));
    EXPECT_TRUE(read.image) << read.error;
    return read.image.value_or(cli::IndexedImage{});
  }
};

TEST_F(CliText, DrawsTheTextInOneIndexOnACanvasOfItsExtentInThePaletteGiven) {
  const Palette palette = SamplePalette();
  const std::string paletteFile = Write("colours.pal", RawBytes(palette));
  const platform::TextExtent extent = ExtentOf("IPAGothic", 20);
  for (const char* out : {"text.bmp", "text.png"}) {
    SCOPED_TRACE(out);
    const CliResult run = Run({"text", "--font", "IPAGothic", "--size", "20", "--colour", "9", "--bg",
                               "4", "--palette", paletteFile, "--at", "2,3", kUtf8, "-o", PathOf(out)});
    ASSERT_EQ(run.status, cli::kExitSuccess) << run.err;
    const cli::IndexedImage image = ReadImage(out);
    // The canvas is the --at offset, the measured extent and one more pixel each way. An extent of
    // 100 by 20 at 2,3 gives 103 by 24.
    EXPECT_EQ(image.width, 2 + extent.cx + 1);
    EXPECT_EQ(image.height, 3 + extent.cy + 1);
    int ink = 0;
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      // Pixels lie row after row: with a width of 103, index 211 is x 5, y 2.
      const int x = static_cast<int>(i) % image.width;
      const int y = static_cast<int>(i) / image.width;
      // The cell excludes its right and bottom ends, so the canvas's extra last column and row
      // must hold only background.
      const bool inCell = x >= 2 && y >= 3 && x < 2 + extent.cx && y < 3 + extent.cy;
      if (image.pixels[i] == 9) {
        ++ink;
        ASSERT_TRUE(inCell) << "text pixel outside the text's cell at " << x << ", " << y;
      } else {
        // Everything that is not the text's index must be the background's, so a blended edge
        // pixel would fail here.
        ASSERT_EQ(image.pixels[i], 4) << x << ", " << y;
      }
    }
    // A picture of background alone would pass the loop above.
    EXPECT_GT(ink, 0);
    // The whole table is compared, including entries no pixel uses. Red and blue are at opposite
    // ends of an entry's colour, so a swapped channel order shows in either format.
    for (std::size_t i = 0; i < 256; ++i) {
      ASSERT_EQ(image.palette[i].red, palette[i].red) << "colour " << i;
      ASSERT_EQ(image.palette[i].blue, palette[i].blue) << "colour " << i;
    }
  }
}

// Without --palette the text is drawn in the sample archive's palette,
// found where the program runs: in $KELVO_DATA_DIR, else in ../share/kelvo
// beside the program, as a moved install has it. A path fixed at build time
// would find the repository's archive instead.
TEST_F(CliText, WithoutAPaletteTheSampleArchiveIsFoundFromWhereTheProgramRuns) {
  namespace fs = std::filesystem;
  // Holds a second install with the layout bin/kelvo and share/kelvo/sample.DAR. Its archive is
  // made from seed 8 and the data folder's from seed 7, so the colours in the picture tell which
  // archive was read.
  const fs::path prefix = PathOf("moved prefix");
  fs::create_directories(prefix / "bin");
  fs::create_directories(prefix / "share" / "kelvo");
  fs::copy_file(std::getenv("KELVO_CLI"), prefix / "bin" / "kelvo");
  WriteFileBytes(prefix / "share" / "kelvo" / "sample.DAR", DarBytes(SamplePalette(8)));
  fs::create_directories(PathOf("data"));
  WriteFileBytes(PathOf("data") + "/sample.DAR", DarBytes(SamplePalette(7)));
  fs::create_directories(PathOf("empty"));

  struct Case {
    const char* name;
    CliSetting setting;
    std::uint32_t seed;  // 0: no archive there
  };
  // The third case offers both archives and expects seed 7, so the variable wins over the
  // program's own place. The last names a folder without an archive and expects a failure, not a
  // fallback to another archive.
  const Case cases[] = {
      {"the data folder named", {{{"KELVO_DATA_DIR", PathOf("data")}}, 0, {}}, 7},
      {"beside a moved copy", {{}, 0, prefix / "bin" / "kelvo"}, 8},
      {"the data folder over the copy's",
       {{{"KELVO_DATA_DIR", PathOf("data")}}, 0, prefix / "bin" / "kelvo"},
       7},
      {"an empty data folder", {{{"KELVO_DATA_DIR", PathOf("empty")}}, 0, {}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the picture of the case before, so that a run that wrote nothing cannot pass on an
    // old file. Removing a file that is not there is no error.
    fs::remove(PathOf("t.bmp"));
    const CliResult run =
        Run({"text", "--font", "IPAGothic", "--size", "12", "K", "-o", PathOf("t.bmp")}, c.setting);
    if (c.seed == 0) {
      EXPECT_EQ(run.status, cli::kExitFailure);
      // The message must give the full path that was tried, in the folder the variable names.
      EXPECT_NE(run.err.find(PathOf("empty") + "/sample.DAR"), std::string::npos) << run.err;
      continue;
    }
    ASSERT_EQ(run.status, cli::kExitSuccess) << run.err;
    const cli::IndexedImage image = ReadImage("t.bmp");
    // The same seed gives the same palette again, so the expected colours need not be kept from
    // when the archive was written.
    const Palette want = SamplePalette(c.seed);
    for (std::size_t i = 0; i < 256; ++i) {
      ASSERT_EQ(image.palette[i].red, want[i].red) << "colour " << i;
      ASSERT_EQ(image.palette[i].green, want[i].green) << "colour " << i;
    }
  }
}

// The snowman, U+2603, is valid UTF-8 but has no place in code page 932. The run must end as a
// usage error that quotes the character, and leave no output file.
TEST_F(CliText, ACharacterTheCodePageCannotHoldIsNamed) {
  const CliResult run =
      Run({"text", "--font", "IPAGothic", "--size", "16", "snow \xe2\x98\x83", "-o", PathOf("x.bmp")});
  EXPECT_EQ(run.status, cli::kExitUsage);
  EXPECT_NE(run.err.find("'\xe2\x98\x83'"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(PathOf("x.bmp")));
}

// Text that is not UTF-8 is named by the byte where it stops being so, and
// control characters other than the line feed are refused, each with a
// message that is itself valid UTF-8.
TEST_F(CliText, TextThatCannotBeDrawnIsRefusedAtItsByte) {
  // Bytes count from 1 and the start of the bad sequence is named: in "AB\xe6\x97" the cut
  // character starts at byte 3. The other bad inputs are a byte UTF-8 never uses, an overlong
  // slash, a surrogate and a stray continuation byte. The literal "A\xff" "BCD" is in two parts
  // because B, C and D are hex digits and would be read into the escape.
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"A\xff" "BCD", "TEXT is not valid UTF-8 at byte 2"},
      {"AB\xe6\x97", "TEXT is not valid UTF-8 at byte 3"},
      {"\xc0\xaf", "TEXT is not valid UTF-8 at byte 1"},
      {"x\xed\xa0\x80", "TEXT is not valid UTF-8 at byte 2"},
      {"\xe6\x97\xa5\x80", "TEXT is not valid UTF-8 at byte 4"},
      {"A\tB",
       "TEXT holds the control character U+0009 at byte 2, which cannot be drawn (a line feed "
       "starts a new line)"},
      {"\x7f", "TEXT holds the control character U+007F at byte 1, which cannot be drawn (a line "
               "feed starts a new line)"},
      {"\xe6\x97\xa5\xc2\x85",
       "TEXT holds the control character U+0085 at byte 4, which cannot be drawn (a line feed "
       "starts a new line)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    const CliResult run =
        Run({"text", "--font", "IPAGothic", "--size", "16", c.text, "-o", PathOf("x.bmp")});
    EXPECT_EQ(run.status, cli::kExitUsage);
    // Only the first line of the errors is compared, so whatever follows it is left open.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), "kelvo: " + std::string(c.message));
    EXPECT_FALSE(std::filesystem::exists(PathOf("x.bmp")));
  }
}

// Each line starts one font height below the last, so two equal lines give
// two equal bands; the canvas is as wide as the widest line.
TEST_F(CliText, ALineFeedStartsANewLineOneFontHeightBelow) {
  const platform::TextExtent one = ExtentOf("IPAGothic", 20);
  const CliResult run = Run({"text", "--font", "IPAGothic", "--size", "20",
                             std::string(kUtf8) + "\n" + kUtf8 + "\n", "-o", PathOf("lines.bmp")});
  ASSERT_EQ(run.status, cli::kExitSuccess) << run.err;
  const cli::IndexedImage image = ReadImage("lines.bmp");
  ASSERT_EQ(image.width, one.cx + 1);
  ASSERT_EQ(image.height, 3 * one.cy + 1) << "two lines and the empty one after the last line feed";
  // Copies out one row. The caller keeps y below the image's height, which the assertions above
  // have fixed at more than three lines.
  const auto row = [&image](int y) {
    const auto start = image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * image.width;
    return std::vector<std::uint8_t>(start, start + image.width);
  };
  // No --colour is given in this run; the text is expected in index 255.
  const auto inkOf = [](const std::vector<std::uint8_t>& pixels) {
    return std::count(pixels.begin(), pixels.end(), 255);
  };
  std::ptrdiff_t ink = 0;
  for (int y = 0; y < one.cy; ++y) {
    const std::vector<std::uint8_t> first = row(y);
    ASSERT_EQ(first, row(y + one.cy)) << "row " << y << " of the first line";
    ASSERT_EQ(inkOf(row(y + 2 * one.cy)), 0) << "row " << y << " of the empty line";
    ink += inkOf(first);
  }
  // Two blank bands would also be equal, so some ink is required.
  EXPECT_GT(ink, 0);
}

}  // namespace
}  // namespace kelvo::testing

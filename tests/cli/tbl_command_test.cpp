/*
 * Runs the tbl command in its gray, match and blend modes and compares the 256 bytes it writes
 * with a table built by direct library calls. A case holds two palette files as raw bytes, the
 * options, and a builder with the same settings; the test decodes both files with the command's
 * own reader and hands the palettes to the builder. The remaining tests check that a failed write
 * or a missing second file is reported by path and leaves no output.
 */
#include <filesystem>
#include <functional>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

using TblBuilder =
    std::function<void(const Palette& palette, const Palette& colours, std::uint8_t* tbl)>;

// In the options, "COLOURS" stands for the path of the colours file.
struct TblCase {
  const char* name;
  Bytes palette;
  // Needs valid palette bytes in every case, even one without "COLOURS": the file is written only
  // for that option, but the expected side decodes these bytes each time.
  Bytes colours;
  std::vector<std::string> options;
  TblBuilder build;
  friend void PrintTo(const TblCase& c, std::ostream* os) { *os << c.name; }
};

const Palette kSample = SamplePalette();
// A second palette, so that a command that took its colours from the wrong file would be noticed.
const Palette kOther = SamplePalette(7);

class CliTblWrites : public CliTest, public ::testing::WithParamInterface<TblCase> {};

TEST_P(CliTblWrites, TheTblTheLibraryBuildsInProcess) {
  const TblCase& c = GetParam();
  const std::string output = PathOf("out.tbl");
  std::vector<std::string> args{"tbl", Write("palette", c.palette), "-o", output};
  for (const std::string& option : c.options) {
    args.push_back(option == "COLOURS" ? Write("colours", c.colours) : option);
  }

  const CliResult result = Run(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");

  // TblInit runs before the builder because a builder may change a part of the table, such as
  // entries 10 to 20; the others keep their initial value.
  Bytes expected(256);
  TblInit(expected.data());
  // The decoded palettes are temporaries that live until this statement ends, so a builder may
  // read them but must not keep references. Both are dereferenced without a check.
  c.build(*cli::ReadPalette(c.palette).palette, *cli::ReadPalette(c.colours).palette,
          expected.data());
  EXPECT_EQ(ReadFileBytes(output), expected);
}

TblBuilder Gray(std::int16_t first, std::int32_t last, std::uint8_t dark, std::uint8_t light) {
  return [=](const Palette& palette, const Palette&, std::uint8_t* tbl) {
    TblGrayScale(palette.data(), tbl, first, last, dark, light);
  };
}

TblBuilder Match() {
  return [](const Palette& palette, const Palette& colours, std::uint8_t* tbl) {
    // The table comes first here and in TblBlendColor, but second in TblGrayScale.
    TblColorMatch(tbl, palette.data(), colours.data());
  };
}

// The colour is the number written as RRGGBB on the command line, so "FF8000" is 0xFF8000.
TblBuilder Blend(std::uint32_t colour, std::int32_t percent) {
  return [=](const Palette& palette, const Palette& colours, std::uint8_t* tbl) {
    TblBlendColor(tbl, palette.data(), colours.data(), colour, percent);
  };
}

// Without --colors the palette blends its own colours.
TblBuilder BlendOwn(std::uint32_t colour, std::int32_t percent) {
  return [=](const Palette& palette, const Palette&, std::uint8_t* tbl) {
    TblBlendColor(tbl, palette.data(), palette.data(), colour, percent);
  };
}

// GrayDefaults fixes the values used when no option is given: entries 0 to 255, dark 0, light 255.
// The gray range 10 to 20 runs past the 16 colours stored in its BMP. The last case also shows
// that hexadecimal digits may be lower case and that "-20" after --percent is read as a value, not
// as an option.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliTblWrites,
    ::testing::Values(
        TblCase{
            "GrayDefaults", RawBytes(kSample), RawBytes(kOther), {"--gray"}, Gray(0, 255, 0, 255)},
        TblCase{"GrayOnEntries10To20KeepsTheRest",
                BmpBytes(std::span(kSample).first(16), {.colorsUsed = 16}),
                RawBytes(kOther),
                {"--gray", "--first", "10", "--last", "20", "--dark", "1", "--light", "14"},
                Gray(10, 20, 1, 14)},
        TblCase{"MatchAPngsColours",
                DarBytes(kSample),
                PngBytes(kOther),
                {"--match", "COLOURS"},
                Match()},
        TblCase{"BlendOwnColours",
                RawBytes(kSample),
                RawBytes(kOther),
                {"--blend", "FF8000", "--percent", "30"},
                BlendOwn(0xFF8000, 30)},
        TblCase{"BlendOtherColoursAway",
                RawBytes(kSample),
                BmpBytes(kOther),
                {"--blend", "0080ff", "--percent", "-20", "--colors", "COLOURS"},
                Blend(0x0080FF, -20)}),
    CaseName());

TEST_F(CliTest, TblIntoAMissingFolderFailsAndWritesNothing) {
  const std::string palette = Write("p.pal", RawBytes(kSample));
  const std::string output = PathOf("no-such-folder/out.tbl");
  const CliResult result = Run({"tbl", palette, "--gray", "-o", output});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("kelvo: cannot write '" + output + "'")) << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));
}

TEST_F(CliTest, TblWithAMissingColoursFileNamesThatFile) {
  // The first palette exists, so the error can come only from the colours file.
  const std::string palette = Write("p.pal", RawBytes(kSample));
  const std::string colours = PathOf("colours.bmp");
  const std::string output = PathOf("out.tbl");
  const CliResult result = Run({"tbl", palette, "--match", colours, "-o", output});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: cannot read '" + colours + "': No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace kelvo::testing

/*
 * Runs the rop command on palettes in several file formats and compares the table it writes, byte
 * for byte, with one built by calling the library directly. A case pairs command-line options with
 * a builder that holds the same settings as plain arguments, so a slip in parsing, defaults or
 * palette reading shows as a difference. The tests after the cases make reading or writing fail,
 * then check for exit status 1, the message, and that no new output appears and an older one keeps
 * its bytes.
 */
#include <sys/resource.h>

#include <filesystem>
#include <functional>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

using RopBuilder = std::function<void(const Palette&, std::uint8_t* table)>;

// The options and the builder state the same settings twice, so change them together:
// {"--opacity", "33"} goes with Translucent(0, 255, 33), where 0 and 255 are the rows expected
// when no option sets them.
struct RopCase {
  const char* name;
  std::string fileName;
  Bytes file;
  // The palette as the file carries it, which the library is given in-process.
  Palette palette;
  std::vector<std::string> options;
  RopBuilder build;
  friend void PrintTo(const RopCase& c, std::ostream* os) { *os << c.name; }
};

class CliRopWrites : public CliTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(CliRopWrites, TheTableTheLibraryBuildsInProcess) {
  const RopCase& c = GetParam();
  const std::string output = PathOf("out.rop");
  // An older file of that name is replaced.
  WriteFileBytes(output, Bytes(100, 0xEE));
  std::vector<std::string> args{"rop", Write(c.fileName, c.file), "-o", output};
  args.insert(args.end(), c.options.begin(), c.options.end());

  const CliResult result = Run(args);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");

  // One byte for each pair of 256 sources and 256 destinations. RopInit comes first so that rows
  // the builder leaves alone hold defined values, as when first is 200 and last 100.
  Bytes expected(65536);
  RopInit(expected.data());
  c.build(c.palette, expected.data());
  const Bytes written = ReadFileBytes(output);
  ASSERT_EQ(written.size(), 65536u);
  EXPECT_TRUE(written == expected)
      << "first difference at byte " << FirstDifference(written, expected);
}

RopBuilder Translucent(std::uint8_t first, std::uint8_t last, std::int32_t opacity) {
  // Captures by value, because the parameters are gone by the time the test calls the builder.
  return [=](const Palette& palette, std::uint8_t* table) {
    TranslucentRop(palette.data(), table, first, last, opacity);
  };
}

RopBuilder Gray(std::uint8_t first, std::uint8_t last, std::uint8_t dark, std::uint8_t light) {
  return [=](const Palette& palette, std::uint8_t* table) {
    GrayScaleRop(palette.data(), table, first, last, dark, light);
  };
}

const Palette kSample = SamplePalette();
// Must stay below kSample: definitions in one translation unit are initialised from top to bottom.
const Palette kFirst16 = FirstColours(kSample, 16);

// BmpGray passes nothing but --gray, which pins the defaults to rows 0 to 255, dark 0 and light
// 255. The 16-colour BMP uses the --opacity=50 spelling and expects kFirst16, as its file does not
// carry the other colours. In the last case the range is reversed, 200 to 100, which must be
// accepted rather than reported as an error.
INSTANTIATE_TEST_SUITE_P(
    Modes, CliRopWrites,
    ::testing::Values(
        RopCase{"RawOpacity33",
                "p.pal",
                RawBytes(kSample),
                kSample,
                {"--opacity", "33"},
                Translucent(0, 255, 33)},
        RopCase{"DarOpacity60OnRows10To200",
                "p.dar",
                DarBytes(kSample),
                kSample,
                {"--opacity", "60", "--first", "10", "--last", "200"},
                Translucent(10, 200, 60)},
        RopCase{"Bmp16ColoursOpacity50",
                "p.bmp",
                BmpBytes(std::span(kSample).first(16), {.colorsUsed = 16}),
                kFirst16,
                {"--opacity=50"},
                Translucent(0, 255, 50)},
        RopCase{"BmpGray", "p.bmp", BmpBytes(kSample), kSample, {"--gray"}, Gray(0, 255, 0, 255)},
        RopCase{"PngGrayRampOnRows5To100",
                "p.png",
                PngBytes(kSample),
                kSample,
                {"--gray", "--dark", "3", "--light", "250", "--first", "5", "--last", "100"},
                Gray(5, 100, 3, 250)},
        RopCase{"FirstAfterLastKeepsTheIdentity",
                "p.pal",
                RawBytes(kSample),
                kSample,
                {"--opacity", "40", "--first", "200", "--last", "100"},
                Translucent(200, 100, 40)}),
    CaseName());

TEST_F(CliTest, RopIntoAMissingFolderFailsAndWritesNothing) {
  const std::string palette = Write("p.pal", RawBytes(kSample));
  const std::string output = PathOf("no-such-folder/out.rop");
  const CliResult result = Run({"rop", palette, "--opacity", "50", "-o", output});
  EXPECT_EQ(result.status, 1);
  // The system's reason, then the library's own message without its second line.
  EXPECT_TRUE(result.err.starts_with("kelvo: cannot write '" + output +
                                     "': No such file or directory (library: "))
      << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_FALSE(std::filesystem::exists(PathOf("no-such-folder")));
}

// Under a file-size limit the 65536-byte table cannot be written: the
// command must fail with its message, not be killed, and leave no temporary.
TEST_F(CliTest, RopPastTheFileSizeLimitFailsAndLeavesNoTemporary) {
  const std::string palette = Write("p.pal", RawBytes(kSample));
  const std::string output = Write("out.rop", Bytes(100, 0xEE));
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  // Just the soft limit goes down. A process without privileges could not raise a lowered hard
  // limit again to restore the old value.
  rlimit limited = old;
  limited.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  // Crossing the limit raises SIGXFSZ, which by default kills the process; if the signal is
  // ignored, the write fails with EFBIG instead, the "File too large" expected below.
  const CliResult result = Run({"rop", palette, "--opacity", "50", "-o", output});
  // Restored before the checks, so that nothing later in this process runs under the limit.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old), 0);
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with("kelvo: cannot write '" + output + "': File too large"))
      << result.err;
  EXPECT_EQ(ReadFileBytes(output), Bytes(100, 0xEE));
  int files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.path())) ++files;
  EXPECT_EQ(files, 2) << "the palette and the old output, nothing else";
}

TEST_F(CliTest, RopFromAMissingPaletteFailsAndKeepsAnOlderOutput) {
  const std::string output = Write("out.rop", Bytes(100, 0xEE));
  const std::string palette = PathOf("missing.pal");
  const CliResult result = Run({"rop", palette, "--gray", "-o", output});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: cannot read '" + palette + "': No such file or directory\n");
  // The palette has to be read before the output is replaced, or these bytes would be lost.
  EXPECT_EQ(ReadFileBytes(output), Bytes(100, 0xEE));
}

TEST_F(CliTest, RopFromAForeignFileNamesTheFormatsItReads) {
  // A PNG, but of kind Rgb rather than indexed, so having the right file type is not enough.
  const std::string palette = Write("photo.png", PngBytes({}, PngKind::Rgb));
  const std::string output = PathOf("out.rop");
  const CliResult result = Run({"rop", palette, "--gray", "-o", output});
  EXPECT_EQ(result.status, 1);
  EXPECT_TRUE(result.err.starts_with(
      "kelvo: '" + palette +
      "' is not a DAR archive, 8-bit BMP, indexed PNG or 1024-byte palette ("))
      << result.err;
  EXPECT_TRUE(IsOneLine(result.err)) << result.err;
  EXPECT_FALSE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace kelvo::testing

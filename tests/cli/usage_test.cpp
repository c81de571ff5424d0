/*
 * Checks what the command line tool prints and returns when it is asked for help or its version,
 * or is given arguments it cannot accept. Help and version go to standard output with status 0;
 * wrong usage gives status 2, a first line naming the problem and the usage text on standard
 * error. The bad-argument cases share one test that fills in real paths, runs the tool and makes
 * sure no output file was created.
 */
#include <filesystem>

#include "cli/case_name.h"
#include "cli/cli_test.h"

namespace kelvo::testing {
namespace {

struct HelpCase {
  const char* name;
  std::vector<std::string> args;
  // The start of the expected output; the text after it is not compared, so the help can grow
  // without a change here.
  const char* usage;
  friend void PrintTo(const HelpCase& c, std::ostream* os) { *os << c.name; }
};

class CliHelp : public CliTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(CliHelp, PrintsUsageToStandardOutput) {
  const CliResult result = Run(GetParam().args);
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(result.out.starts_with(GetParam().usage)) << result.out;
  EXPECT_EQ(result.err, "");
}

// The last case has an opacity out of range, an input that the test never creates and no -o, yet
// --help must still win with status 0. This means help is looked for before the other arguments
// are judged.
INSTANTIATE_TEST_SUITE_P(
    Commands, CliHelp,
    ::testing::Values(HelpCase{"Tool", {"--help"}, "usage: kelvo COMMAND"},
                      HelpCase{"Rop", {"rop", "--help"}, "usage: kelvo rop PALETTE"},
                      HelpCase{"Tbl", {"tbl", "--help"}, "usage: kelvo tbl PALETTE"},
                      HelpCase{"Draw", {"draw", "--help"}, "usage: kelvo draw ARCHIVE"},
                      HelpCase{"Derive", {"derive", "--help"}, "usage: kelvo derive ARCHIVE"},
                      HelpCase{"AmongOtherArguments",
                               {"rop", "x.bmp", "--opacity", "500", "--help"},
                               "usage: kelvo rop PALETTE"}),
    CaseName());

TEST_F(CliTest, VersionIsPrinted) {
  const CliResult result = Run({"--version"});
  EXPECT_EQ(result.status, 0);
  // Fixes the major version alone, so a minor release does not break the test.
  EXPECT_TRUE(result.out.starts_with("kelvo 1.")) << result.out;
}

TEST_F(CliTest, NoCommandOrAnUnknownOneIsAUsageError) {
  // With no command there is no problem line: the usage text comes first. An unknown command gets
  // a line naming it, followed by the same general usage.
  const CliResult none = Run({});
  EXPECT_EQ(none.status, 2);
  EXPECT_TRUE(none.err.starts_with("usage: kelvo COMMAND")) << none.err;
  EXPECT_EQ(none.out, "");

  const CliResult unknown = Run({"paint", "x"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(unknown.err.starts_with("kelvo: unknown command 'paint'\nusage: kelvo COMMAND"))
      << unknown.err;
}

// In the arguments, "PAL" stands for a valid palette file and "OUT" for the
// output path.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  // Written without the "kelvo: " prefix and the line end, which the test adds.
  const char* message;
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

// Instantiated twice below, under Rop and Tbl. Those prefixes keep the test names apart where both
// lists use the same case name, such as NoMode.
class CliBadArguments : public CliTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(CliBadArguments, ExitWith2AndUsageBeforeAnyFileIsTouched) {
  const std::string palette = Write("p.pal", RawBytes(SamplePalette()));
  // A copy, because the parameter is const and the placeholders are replaced in place.
  std::vector<std::string> args = GetParam().args;
  for (std::string& arg : args) {
    // An argument is replaced only when it equals the placeholder as a whole. "PAL2" therefore
    // reaches the tool unchanged, and the TwoPalettes case can expect it by that name in the
    // message.
    if (arg == "PAL") arg = palette;
    if (arg == "OUT") arg = PathOf("out");
  }
  const CliResult result = Run(args);
  EXPECT_EQ(result.status, 2);
  // The line end is part of the comparison, so the message has to be the complete first line and
  // not just the start of a longer one.
  const std::string firstLine = "kelvo: " + std::string(GetParam().message) + "\n";
  EXPECT_TRUE(result.err.starts_with(firstLine)) << result.err;
  // The first argument is the command, so the usage shown must be that of rop or tbl and not the
  // general one. For this reason a case must never have an empty argument list.
  EXPECT_NE(result.err.find("usage: kelvo " + args.front()), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
  EXPECT_FALSE(std::filesystem::exists(PathOf("out")));
}

// Values are tried just past their limits: 101 and -1 for 0 to 100, 256 and -1 for 0 to 255.
// "--last" followed by "-1" must be taken as an option with a bad value, not as two options, and
// "50%" shows that text after a number is refused. The final case names a file that does not
// exist, but status 2 is expected rather than the 1 of a failed read, so arguments are checked in
// full before any file is opened.
INSTANTIATE_TEST_SUITE_P(
    Rop, CliBadArguments,
    ::testing::Values(
        BadCase{"MissingOutput", {"rop", "PAL", "--opacity", "50"}, "-o is required"},
        BadCase{"OutputWithoutValue", {"rop", "PAL", "--gray", "-o"}, "-o needs a value"},
        BadCase{"MissingPalette", {"rop", "--gray", "-o", "OUT"}, "PALETTE is missing"},
        BadCase{"TwoPalettes",
                {"rop", "PAL", "PAL2", "--gray", "-o", "OUT"},
                "unexpected argument 'PAL2'"},
        BadCase{"NoMode", {"rop", "PAL", "-o", "OUT"}, "give one of --opacity and --gray"},
        BadCase{"TwoModes",
                {"rop", "PAL", "--opacity", "50", "--gray", "-o", "OUT"},
                "give one of --opacity and --gray"},
        BadCase{"OpacityAbove100",
                {"rop", "PAL", "--opacity", "101", "-o", "OUT"},
                "--opacity must be an integer from 0 to 100, not '101'"},
        BadCase{"OpacityNegative",
                {"rop", "PAL", "--opacity=-1", "-o", "OUT"},
                "--opacity must be an integer from 0 to 100, not '-1'"},
        BadCase{"OpacityWithUnit",
                {"rop", "PAL", "--opacity", "50%", "-o", "OUT"},
                "--opacity must be an integer from 0 to 100, not '50%'"},
        BadCase{"FirstAbove255",
                {"rop", "PAL", "--gray", "--first", "256", "-o", "OUT"},
                "--first must be an integer from 0 to 255, not '256'"},
        BadCase{"LastNegative",
                {"rop", "PAL", "--gray", "--last", "-1", "-o", "OUT"},
                "--last must be an integer from 0 to 255, not '-1'"},
        BadCase{"DarkWithoutGray",
                {"rop", "PAL", "--opacity", "50", "--dark", "3", "-o", "OUT"},
                "--dark can only be used with --gray"},
        BadCase{"UnknownOption",
                {"rop", "PAL", "--gray", "--size", "3", "-o", "OUT"},
                "unknown option '--size'"},
        BadCase{"RepeatedOption",
                {"rop", "PAL", "--opacity", "5", "--opacity", "6", "-o", "OUT"},
                "--opacity is given twice"},
        BadCase{"BadArgumentsWinOverAMissingFile",
                {"rop", "missing.pal", "--opacity", "101", "-o", "OUT"},
                "--opacity must be an integer from 0 to 100, not '101'"}),
    CaseName());

// "#FF000" has six characters, so a length check alone would let it through; it must fail on the
// "#", while "FFF" must fail on its length. Options that belong to one mode are refused in another
// rather than ignored, as with --first beside --match. "--gray=yes" covers the opposite of a
// missing value: a flag that is given one.
INSTANTIATE_TEST_SUITE_P(
    Tbl, CliBadArguments,
    ::testing::Values(
        BadCase{"NoMode", {"tbl", "PAL", "-o", "OUT"}, "give one of --gray, --match and --blend"},
        BadCase{"TwoModes",
                {"tbl", "PAL", "--gray", "--match", "PAL", "-o", "OUT"},
                "give one of --gray, --match and --blend"},
        BadCase{"PercentNotInteger",
                {"tbl", "PAL", "--blend", "FF0000", "--percent", "12.5", "-o", "OUT"},
                "--percent must be an integer from -1000000 to 1000000, not '12.5'"},
        BadCase{"MissingPercent",
                {"tbl", "PAL", "--blend", "FF0000", "-o", "OUT"},
                "--percent is required"},
        BadCase{"BlendNotHex",
                {"tbl", "PAL", "--blend", "GG0000", "--percent", "5", "-o", "OUT"},
                "--blend must be six hexadecimal digits RRGGBB, not 'GG0000'"},
        BadCase{"BlendTooShort",
                {"tbl", "PAL", "--blend", "FFF", "--percent", "5", "-o", "OUT"},
                "--blend must be six hexadecimal digits RRGGBB, not 'FFF'"},
        BadCase{"BlendWithHash",
                {"tbl", "PAL", "--blend", "#FF000", "--percent", "5", "-o", "OUT"},
                "--blend must be six hexadecimal digits RRGGBB, not '#FF000'"},
        BadCase{"PercentWithoutBlend",
                {"tbl", "PAL", "--gray", "--percent", "5", "-o", "OUT"},
                "--percent can only be used with --blend"},
        BadCase{"FirstWithMatch",
                {"tbl", "PAL", "--match", "PAL", "--first", "3", "-o", "OUT"},
                "--first can only be used with --gray"},
        BadCase{"DarkAbove255",
                {"tbl", "PAL", "--gray", "--dark", "300", "-o", "OUT"},
                "--dark must be an integer from 0 to 255, not '300'"},
        BadCase{
            "FlagWithValue", {"tbl", "PAL", "--gray=yes", "-o", "OUT"}, "--gray takes no value"}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

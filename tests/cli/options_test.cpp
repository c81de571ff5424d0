/*
 * Pins down how command-line arguments are split into options and positionals, and how the number
 * and colour parsers treat their text. Argument lists go through Parse with one small option
 * table, and rejected input goes through UsageProblem, which turns the thrown UsageError into its
 * message. The messages are compared in full, so rewording one in the parser means changing it
 * here too.
 */
#include "cli/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cli/exit_status.h"

namespace kelvo::testing {
namespace {

using cli::OptionSpec;
using cli::ParsedOptions;
using cli::UsageError;

// The flag says whether the option takes a value; the table has both sorts, and a short option as
// well.
constexpr OptionSpec kKnown[] = {{"--level", true}, {"--flag", false}, {"-o", true}};

ParsedOptions Parse(const std::vector<std::string_view>& args) {
  return ParsedOptions(args, kKnown);
}

// Catches UsageError alone, so another exception type escapes and fails the test. The closing text
// differs from the messages expected below, so a call that wrongly succeeds shows up as a
// mismatch.
std::string UsageProblem(const std::function<void()>& action) {
  try {
    action();
  } catch (const UsageError& error) {
    return error.what();
  }
  return "no usage error";
}

TEST(CliOptions, TakesValuesSeparateOrAfterEqualsEvenWhenTheyStartWithADash) {
  const ParsedOptions options = Parse({"in.bmp", "--level=-20", "-o", "-", "--flag"});
  EXPECT_EQ(options.Value("--level"), "-20");
  EXPECT_EQ(options.Value("-o"), "-");
  EXPECT_TRUE(options.Has("--flag"));
  EXPECT_EQ(options.OnlyPositional("INPUT"), "in.bmp");

  // The argument after --level is taken as its value whatever it starts with, so "-20" is not
  // looked up as an option.
  const ParsedOptions spaced = Parse({"--level", "-20", "in.bmp"});
  EXPECT_EQ(spaced.Value("--level"), "-20");
  EXPECT_FALSE(spaced.Has("--flag"));
}

TEST(CliOptions, DoubleDashEndsTheOptions) {
  // After "--" the text "--level" is a plain argument; otherwise it would fail for lack of a
  // value.
  const ParsedOptions options = Parse({"--flag", "--", "--level"});
  EXPECT_EQ(options.OnlyPositional("INPUT"), "--level");
  EXPECT_FALSE(options.Has("--level"));
  // A help request counts before "--" but not after it.
  EXPECT_FALSE(cli::WantsHelp(std::vector<std::string_view>{"--", "--help"}));
  EXPECT_TRUE(cli::WantsHelp(std::vector<std::string_view>{"x", "--help", "--"}));
}

TEST(CliOptions, RejectsWhatItCannotParse) {
  EXPECT_EQ(UsageProblem([] { Parse({"--size", "3"}); }), "unknown option '--size'");
  // The name in the message ends at the equals sign, so both spellings of an unknown option give
  // the same text.
  EXPECT_EQ(UsageProblem([] { Parse({"--size=3"}); }), "unknown option '--size'");
  EXPECT_EQ(UsageProblem([] { Parse({"--level"}); }), "--level needs a value");
  EXPECT_EQ(UsageProblem([] { Parse({"--flag=1"}); }), "--flag takes no value");
  EXPECT_EQ(UsageProblem([] { Parse({"--flag", "--flag"}); }), "--flag is given twice");
  // Parsing an empty list succeeds; the missing input is reported when the positional is asked
  // for. The same holds for a required option.
  EXPECT_EQ(UsageProblem([] { Parse({}).OnlyPositional("INPUT"); }), "INPUT is missing");
  EXPECT_EQ(UsageProblem([] {
              Parse({"a", "b"}).OnlyPositional("INPUT");
            }),
            "unexpected argument 'b'");
  EXPECT_EQ(UsageProblem([] { Parse({}).RequiredValue("-o"); }), "-o is required");
  EXPECT_EQ(UsageProblem([] {
              Parse({"--level", "1"}).RequireModeFor({"--level"}, "--flag");
            }),
            "--level can only be used with --flag");
}

TEST(CliOptions, IntegersMustBeWholeDecimalsInRange) {
  EXPECT_EQ(cli::ParseInteger("0", "--n", 0, 100), 0);
  EXPECT_EQ(cli::ParseInteger("100", "--n", 0, 100), 100);
  EXPECT_EQ(cli::ParseInteger("-7", "--n", -10, 10), -7);
  // Two entries, "101" and "-1", are well formed but just outside the range. The last does not fit
  // in 32 bits and must give the same message, not a wrapped value.
  for (const char* bad : {"101", "-1", "", "5x", " 5", "+5", "0x10", "1.0", "99999999999"}) {
    EXPECT_EQ(UsageProblem([bad] { cli::ParseInteger(bad, "--n", 0, 100); }),
              "--n must be an integer from 0 to 100, not '" + std::string(bad) + "'");
  }
}

TEST(CliOptions, ColoursAreSixHexDigits) {
  EXPECT_EQ(cli::ParseRgb("FF8001", "--c"), 0xFF8001u);
  EXPECT_EQ(cli::ParseRgb("00a0fF", "--c"), 0x00A0FFu);
  // "-F8000", "+F8000" and "0xFF00" are six characters long, so a check of the length alone would
  // let them through.
  for (const char* bad : {"FF800", "FF80010", "GG0000", "-F8000", "+F8000", "0xFF00", ""}) {
    EXPECT_EQ(UsageProblem([bad] { cli::ParseRgb(bad, "--c"); }),
              "--c must be six hexadecimal digits RRGGBB, not '" + std::string(bad) + "'");
  }
}

TEST(CliOptions, UnsignedNumbersAreDecimalOrHexAfter0x) {
  EXPECT_EQ(cli::ParseUnsigned("129", "--n"), 129u);
  EXPECT_EQ(cli::ParseUnsigned("0x81", "--n"), 0x81u);
  EXPECT_EQ(cli::ParseUnsigned("0XfF", "--n"), 0xFFu);
  EXPECT_EQ(cli::ParseUnsigned("4294967295", "--n"), 0xFFFFFFFFu);
  // 4294967296 and 0x100000000 are both one more than the largest 32-bit value, and "0x" has a
  // prefix but no digits.
  for (const char* bad : {"", "0x", "-1", "+1", "4294967296", "0x100000000", "81h", "0x-1", " 1"}) {
    EXPECT_EQ(UsageProblem([bad] { cli::ParseUnsigned(bad, "--n"); }),
              "--n must be a number from 0 to 4294967295, decimal or 0x hexadecimal, not '" +
                  std::string(bad) + "'");
  }
}

TEST(CliOptions, Hex32IsOneToEightDigits) {
  EXPECT_EQ(cli::ParseHex32("f", "--s"), 0xFu);
  EXPECT_EQ(cli::ParseHex32("00AA5500", "--s"), 0x00AA5500u);
  EXPECT_EQ(cli::ParseHex32("0xFFFFFFFF", "--s"), 0xFFFFFFFFu);
  // The limit counts digits after the optional prefix: "0xFFFFFFFF" above passes with eight,
  // "0x123456789" fails with nine.
  for (const char* bad : {"", "0x", "123456789", "0x123456789", "-1", "GG"}) {
    EXPECT_EQ(UsageProblem([bad] { cli::ParseHex32(bad, "--s"); }),
              "--s must be 1 to 8 hexadecimal digits, not '" + std::string(bad) + "'");
  }
}

TEST(CliOptions, IntegerListsHaveOneIntegerPerField) {
  EXPECT_EQ(cli::ParseIntegerList("3,-2", "--hot", {"X", "Y"}, -5, 5),
            (std::vector<std::int32_t>{3, -2}));
  struct Bad {
    const char* text;
    const char* problem;
  };
  // A wrong number of fields gives a message listing them all, while a bad field is named alone.
  // Hence ",2" splits into two fields and blames X for being empty, but an empty text counts as
  // the wrong number.
  for (const Bad& bad :
       {Bad{"3", "--p must be X,Y, not '3'"}, Bad{"1,2,3", "--p must be X,Y, not '1,2,3'"},
        Bad{"", "--p must be X,Y, not ''"},
        Bad{",2", "--p X must be an integer from -5 to 5, not ''"},
        Bad{"1,6", "--p Y must be an integer from -5 to 5, not '6'"},
        Bad{"1, 2", "--p Y must be an integer from -5 to 5, not ' 2'"}}) {
    EXPECT_EQ(UsageProblem([&bad] {
                cli::ParseIntegerList(bad.text, "--p", {"X", "Y"}, -5, 5);
              }),
              bad.problem);
  }
}

}  // namespace
}  // namespace kelvo::testing

/*
 * Runs the draw command on a small archive built by the test and compares the snapshot it writes,
 * pixel by pixel, with a picture given as rows of colour numbers. The fixture writes the input
 * files once per test and maps short names to their paths; Args() and Text() put those paths into
 * arguments and expected messages. Picture cases run once for BMP and once for PNG, and both
 * readers return top-down pixels, so one expected picture serves both. Failure cases compare the
 * exit status and the error text, and check that no snapshot was left behind.
 */
#include <cstring>
#include <filesystem>
#include <map>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "cli/image_bytes.h"
#include "cli/indexed_image.h"
#include "pattern/dar_image.h"

namespace kelvo::testing {
namespace {

namespace fs = std::filesystem;

using Rows = std::vector<std::vector<int>>;  // top row first

// Pattern 0: 3 x 2, its hot spot at (1, 1), the top right pixel transparent.
// Drawn at (3, 2) on a 6 x 4 surface it covers columns 2..4 of rows 1..2.
constexpr int kPitch = 12;
// The five visible pixels all differ, so a pixel that is moved, mirrored or flipped by mistake
// shows up in the comparison.
const Rows kPattern = {{10, 11, -1}, {12, 13, 14}};

// The archive holds a single pattern, so --pattern 0 is the only valid choice and --pattern 1 is
// already past the end.
Bytes ArchiveBytes() {
  return DarImage(1)
      .Add(HeaderWithHotSpot(3, 2, kPitch, 0, 1, 1, 2), RunRows(kPattern, kPitch))
      .Build();
}

// Entry i of every DarImage palette; the tool must keep it unchanged.
bool IsArchiveColour(const KELVOCOLOR& colour, int i) {
  // Entry 10 is blue 10, green 245, red 5. Each channel follows its own rule, so swapped channels
  // or shifted entries fail the check.
  return colour.blue == i && colour.green == 255 - i && colour.red == i / 2;
}

// Needs at least one row, and rows of equal length, because the width is taken from the first.
// Pixels are stored top row first, without padding. Use background colours, not -1, in an expected
// picture: the cast would turn -1 into 255.
Picture PictureOf(const Rows& rows) {
  Picture picture{static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), {}};
  for (const auto& row : rows) {
    for (const int pixel : row) picture.pixels.push_back(static_cast<std::uint8_t>(pixel));
  }
  return picture;
}

// Repeats each pixel n times along the row, then the widened row n times: {1, 2} with n = 2
// becomes {1, 1, 2, 2} twice.
Rows Enlarged(const Rows& rows, std::size_t n) {
  Rows out;
  for (const auto& row : rows) {
    std::vector<int> wide;
    for (const int pixel : row) wide.insert(wide.end(), n, pixel);
    out.insert(out.end(), n, wide);
  }
  return out;
}

// Copying the bytes avoids a misaligned read at offsets such as 10 or 18. The value is taken in
// host byte order, which matches the little-endian BMP fields only on a little-endian machine. The
// caller must make sure that at + 4 bytes exist.
std::uint32_t Read32(const Bytes& bytes, std::size_t at) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// An 8-bit bottom-up BMP as the library writes it: 1078 bytes of headers and
// colour table, then rows padded to 4 bytes.
Picture ReadBmp(const std::string& path) {
  const Bytes bytes = ReadFileBytes(path);
  // The size is tested first because every fixed offset below lies within these 1078 bytes: 14 of
  // file header, 40 of info header and 256 colours of 4 bytes. After a failure the empty picture
  // also fails the caller's comparison.
  if (bytes.size() < 1078 || bytes[0] != 'B' || bytes[1] != 'M') {
    ADD_FAILURE() << path << " is not a BMP";
    return {};
  }
  // Offset 10 says where the pixels start, and offset 28 holds the bit depth.
  EXPECT_EQ(Read32(bytes, 10), 1078u);
  EXPECT_EQ(bytes[28], 8) << "bits per pixel";
  for (int i = 0; i < 256; ++i) {
    // The colour table starts after the 54 header bytes, and its entries are stored blue, green,
    // red, unused. The fourth byte is passed as 0 since the palette check does not look at it.
    const std::uint8_t* c = bytes.data() + 54 + 4 * i;
    EXPECT_TRUE(IsArchiveColour({c[0], c[1], c[2], 0}, i)) << "colour " << i;
  }
  const auto width = static_cast<int>(Read32(bytes, 18));
  const auto height = static_cast<int>(Read32(bytes, 22));
  // Rounds the width up to a multiple of 4: 6 gives 9 & ~3 = 8, 3 gives 4, and 12 stays 12.
  const std::size_t stride = static_cast<std::size_t>(width + 3) & ~std::size_t{3};
  // An exact match is required, so missing rows, wrong padding and trailing bytes all fail here,
  // and the copy below stays inside the buffer.
  if (bytes.size() != 1078 + stride * static_cast<std::size_t>(height)) {
    ADD_FAILURE() << path << " holds " << bytes.size() << " bytes for " << width << " x " << height;
    return {};
  }
  Picture picture{width, height, {}};
  // The last row in the file is the top of the picture, so walking down from height - 1 gives
  // top-first order. Copying only width bytes leaves the padding out.
  for (int y = height - 1; y >= 0; --y) {
    const auto* row = bytes.data() + 1078 + stride * static_cast<std::size_t>(y);
    picture.pixels.insert(picture.pixels.end(), row, row + width);
  }
  return picture;
}

Picture ReadPng(const std::string& path) {
  const cli::ImageResult read = cli::ReadPngImage(ReadFileBytes(path));
  // A decoding error is reported with the reader's own text, and the early return keeps the checks
  // below from using an image that is not there.
  if (!read.image) {
    ADD_FAILURE() << path << ": " << read.error;
    return {};
  }
  for (int i = 0; i < 256; ++i) {
    EXPECT_TRUE(IsArchiveColour(read.image->palette[static_cast<std::size_t>(i)], i))
        << "colour " << i;
  }
  EXPECT_EQ(read.image->transparent, -1);
  return {read.image->width, read.image->height, read.image->pixels};
}

// The sizes are compared as well as the pixels because the flat pixel list is the same for, say, a
// 6 x 4 and a 4 x 6 picture of one colour. The checks are not fatal, so one run reports every
// difference.
void ExpectSame(const Picture& actual, const Picture& expected, const std::string& what) {
  EXPECT_EQ(actual.width, expected.width) << what;
  EXPECT_EQ(actual.height, expected.height) << what;
  EXPECT_EQ(actual.pixels, expected.pixels) << what;
}

// Names that stand for files of the test: whole arguments such as "DAR",
// and "{DAR}" anywhere in a message.
class CliDraw : public CliTest {
 protected:
  // Being in the constructor, this runs before any SetUp, so Write and PathOf must already work
  // once the base class is built.
  CliDraw() {
    Bytes tbl(256);
    for (int i = 0; i < 256; ++i)
      tbl[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
    // The table is indexed by source * 256 + destination and holds their sum modulo 256. Source 10
    // over background 7 reads entry 2567, which is 17.
    Bytes rop(65536);
    for (int s = 0; s < 256; ++s) {
      for (int d = 0; d < 256; ++d)
        rop[static_cast<std::size_t>(s * 256 + d)] = static_cast<std::uint8_t>(s + d);
    }
    // MISSING and NODIR are paths where nothing is created, so that reading or writing them fails.
    // GIF, BMP and PNG are output paths, and they too must not exist before the command runs.
    // SHORT has 100 bytes, which fits neither table size.
    files_ = {
        {"DAR", Write("sprites.dar", ArchiveBytes())},
        {"EMPTY", Write("empty.dar", DarImage(1).Build())},
        {"TBL", Write("reverse.tbl", tbl)},
        {"ROP", Write("sum.rop", rop)},
        {"SHORT", Write("short.tbl", Bytes(100))},
        {"MISSING", PathOf("missing.dar")},
        {"NODIR", PathOf("no/such/dir/out.bmp")},
        {"GIF", PathOf("out.gif")},
        {"BMP", PathOf("out.bmp")},
        {"PNG", PathOf("out.png")},
    };
  }

  // Replaces only arguments that equal a name exactly; options, numbers and ready-made paths pass
  // through unchanged. An option value that happens to match a key would be replaced as well.
  std::vector<std::string> Args(std::vector<std::string> args) const {
    for (std::string& arg : args) {
      if (const auto file = files_.find(arg); file != files_.end()) arg = file->second;
    }
    return args;
  }

  std::string Text(std::string text) const {
    for (const auto& [name, path] : files_) {
      const std::string braced = "{" + name + "}";
      // The search resumes behind the inserted path, so text inside a path is not expanded again
      // and the loop ends.
      for (std::size_t at = text.find(braced); at != std::string::npos;
           at = text.find(braced, at + path.size())) {
        text.replace(at, braced.size(), path);
      }
    }
    return text;
  }

  // Covers the three output names in files_; a test that writes to another path has to check that
  // one itself.
  void ExpectNoSnapshot() const {
    for (const char* name : {"BMP", "PNG", "GIF"})
      EXPECT_FALSE(fs::exists(files_.at(name))) << name;
  }

  std::map<std::string, std::string> files_;
};

// The options may use names such as TBL or ROP, because they are appended before Args() puts in
// the paths.
struct PictureCase {
  const char* name;
  std::vector<std::string> options;  // after ARCHIVE --pattern 0 --size 6,4
  Rows expected;
  friend void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }
};

class CliDrawPicture : public CliDraw, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(CliDrawPicture, BmpAndPngShowTheDrawnSurface) {
  for (const char* out : {"BMP", "PNG"}) {
    std::vector<std::string> args{"draw", "DAR", "--pattern", "0", "--size", "6,4", "-o", out};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const CliResult result = Run(Args(args));
    // Fatal, so a failed run stops the test here rather than going on to read a snapshot that may
    // not have been written.
    ASSERT_EQ(result.status, 0) << out << ": " << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    const std::string path = files_.at(out);
    ExpectSame(std::string(out) == "BMP" ? ReadBmp(path) : ReadPng(path),
               PictureOf(GetParam().expected), out);
  }
}

// The hot spot (1, 1) lands on (3, 2), which puts the top left pixel at (2, 1). The transparent
// pixel falls on (4, 1) and leaves the background 7 there.
const Rows kPlain = {
    {7, 7, 7, 7, 7, 7}, {7, 7, 10, 11, 7, 7}, {7, 7, 12, 13, 14, 7}, {7, 7, 7, 7, 7, 7}};

// Mirror and flip turn the pixels inside the same rectangle, so rows 1..2 stay covered. Clip
// 3,0,6,2 excludes its right and bottom edges: columns 3..5 of rows 0..1 remain, which leaves only
// pixel 11. In the stipple case row 1 uses AA, whose bits 5, 4, 3 are 1, 0, 1, so column 2 draws
// 10; row 2 uses 55 with bits 0, 1, 0, so only 13 is drawn. Doubling also doubles the hot spot to
// (2, 2), so drawing at (2, 2) starts in the corner.
INSTANTIATE_TEST_SUITE_P(
    Options, CliDrawPicture,
    ::testing::Values(
        PictureCase{"HotSpotAtXYOnTheBackground", {"--x", "3", "--y", "2", "--bg", "7"}, kPlain},
        PictureCase{
            "BackgroundIsZeroByDefault",
            {"--x", "3", "--y", "2"},
            {{0, 0, 0, 0, 0, 0}, {0, 0, 10, 11, 0, 0}, {0, 0, 12, 13, 14, 0}, {0, 0, 0, 0, 0, 0}}},
        PictureCase{
            "MirrorAndFlipInHex",
            {"--x", "3", "--y", "2", "--bg", "7", "--flags", "0x81"},
            {{7, 7, 7, 7, 7, 7}, {7, 7, 14, 13, 12, 7}, {7, 7, 7, 11, 10, 7}, {7, 7, 7, 7, 7, 7}}},
        PictureCase{
            "MirrorAndFlipInDecimal",
            {"--x", "3", "--y", "2", "--bg", "7", "--flags", "129"},
            {{7, 7, 7, 7, 7, 7}, {7, 7, 14, 13, 12, 7}, {7, 7, 7, 11, 10, 7}, {7, 7, 7, 7, 7, 7}}},
        PictureCase{
            "ClipCutsThePatternButNotTheClear",
            {"--x", "3", "--y", "2", "--bg", "7", "--clip", "3,0,6,2"},
            {{7, 7, 7, 7, 7, 7}, {7, 7, 7, 11, 7, 7}, {7, 7, 7, 7, 7, 7}, {7, 7, 7, 7, 7, 7}}},
        PictureCase{"TblMapsThePatternsColours",
                    {"--x", "3", "--y", "2", "--bg", "7", "--flags", "0x8", "--table", "TBL"},
                    {{7, 7, 7, 7, 7, 7},
                     {7, 7, 245, 244, 7, 7},
                     {7, 7, 243, 242, 241, 7},
                     {7, 7, 7, 7, 7, 7}}},
        PictureCase{
            "RopMixesSourceAndDestination",
            {"--x", "3", "--y", "2", "--bg", "7", "--flags", "0x4", "--table", "ROP"},
            {{7, 7, 7, 7, 7, 7}, {7, 7, 17, 18, 7, 7}, {7, 7, 19, 20, 21, 7}, {7, 7, 7, 7, 7, 7}}},
        // Row Y takes byte 3 - (Y mod 4); column X is bit 7 - (X mod 8) of it.
        PictureCase{
            "StippleBytesByRow",
            {"--x", "3", "--y", "2", "--bg", "7", "--flags", "0xC", "--stipple", "00AA5500"},
            {{7, 7, 7, 7, 7, 7}, {7, 7, 10, 7, 7, 7}, {7, 7, 7, 13, 7, 7}, {7, 7, 7, 7, 7, 7}}},
        PictureCase{"ScaleDoublesAroundTheHotSpot",
                    {"--x", "2", "--y", "2", "--bg", "7", "--flags", "0x102", "--scalex", "512",
                     "--scaley", "512"},
                    {{10, 10, 11, 11, 7, 7},
                     {10, 10, 11, 11, 7, 7},
                     {12, 12, 13, 13, 14, 14},
                     {12, 12, 13, 13, 14, 14}}},
        PictureCase{"ZoomTwoDoublesEachPixel",
                    {"--x", "3", "--y", "2", "--bg", "7", "--zoom", "2"},
                    Enlarged(kPlain, 2)},
        // Lines 3 and 1 from the bottom up, columns 0, 2 and 4.
        PictureCase{"ZoomZeroTakesEverySecondPixelFromTheBottom",
                    {"--x", "3", "--y", "2", "--bg", "7", "--zoom", "0"},
                    {{7, 10, 7}, {7, 7, 7}}}),
    CaseName());

TEST_F(CliDraw, OutputExtensionIsCaseInsensitive) {
  // This path is not a name in files_, so Args() hands it on with its upper-case extension.
  const std::string upper = PathOf("OUT.PNG");
  const CliResult result = Run(Args({"draw", "DAR", "--pattern", "0", "--size", "6,4", "--x", "3",
                                     "--y", "2", "--bg", "7", "-o", upper}));
  ASSERT_EQ(result.status, 0) << result.err;
  ExpectSame(ReadPng(upper), PictureOf(kPlain), upper);
}

// A PNG of a 4096 x 4096 surface at --zoom 8 is a GiB of pixels: without the
// memory, one line and exit 1, as for any other failure.
TEST_F(CliDraw, RunningOutOfMemoryIsOneLineAndExit1) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit, and its "
                  "operator new reports a failed allocation and aborts instead of throwing";
#endif
  CliSetting scarce;
  // At a byte a pixel the 4096 x 4096 surface takes 16 MiB and would fit, but the enlarged picture
  // of 32768 x 32768 pixels would not.
  scarce.memoryMiB = 256;
  const CliResult result = Run(
      Args({"draw", "DAR", "--pattern", "0", "--size", "4096,4096", "--zoom", "8", "-o", "PNG"}),
      scarce);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: out of memory\n");
  ExpectNoSnapshot();
}

// The expected line is given without the "kelvo: " prefix and the final newline, which the test
// adds, and may hold names in braces for Text() to expand.
struct FailureCase {
  const char* name;
  std::vector<std::string> args;
  int status;
  const char* firstLine;
  friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class CliDrawFailure : public CliDraw, public ::testing::WithParamInterface<FailureCase> {};

// Usage errors add the usage after the line; failures to run print only it.
TEST_P(CliDrawFailure, ExitsWithOneLineAndWritesNoSnapshot) {
  const FailureCase& c = GetParam();
  const CliResult result = Run(Args(c.args));
  EXPECT_EQ(result.status, c.status);
  const std::string line = "kelvo: " + Text(c.firstLine) + "\n";
  if (c.status == 2) {
    // If the output has no newline, find returns npos, adding 1 wraps to 0, and the empty string
    // fails the comparison.
    EXPECT_EQ(result.err.substr(0, result.err.find('\n') + 1), line);
    // The leading newline in the search text makes sure the usage starts on a line of its own.
    EXPECT_NE(result.err.find("\nusage: kelvo draw ARCHIVE"), std::string::npos) << result.err;
  } else {
    EXPECT_EQ(result.err, line);
  }
  EXPECT_EQ(result.out, "");
  ExpectNoSnapshot();
}

// Builds a valid command line and adds the options under test at its end, so the tail is the only
// possible cause of the failure. The names stay unexpanded, since the case lists are built before
// any fixture exists.
std::vector<std::string> Draw(std::vector<std::string> tail) {
  std::vector<std::string> args{"draw", "DAR", "--pattern", "0", "--size", "6,4", "-o", "BMP"};
  args.insert(args.end(), tail.begin(), tail.end());
  return args;
}

// These cases exit with 2. Several sit one step outside a limit: width 0, height 4097, background
// 256, zoom 9, and 0x100000000, which is one more than 4294967295. Zoom 0 halves the size, so a
// width of 1 would leave a PNG no columns, and PNG does not allow a width of zero. The last case
// has both a bad height and a missing archive; the height must be reported, so arguments are
// checked before the archive is opened.
INSTANTIATE_TEST_SUITE_P(
    BadArguments, CliDrawFailure,
    ::testing::Values(
        FailureCase{"MissingPattern",
                    {"draw", "DAR", "--size", "6,4", "-o", "BMP"},
                    2,
                    "--pattern is required"},
        FailureCase{
            "MissingSize", {"draw", "DAR", "--pattern", "0", "-o", "BMP"}, 2, "--size is required"},
        FailureCase{"MissingOutput",
                    {"draw", "DAR", "--pattern", "0", "--size", "6,4"},
                    2,
                    "-o is required"},
        FailureCase{"MissingArchive",
                    {"draw", "--pattern", "0", "--size", "6,4", "-o", "BMP"},
                    2,
                    "ARCHIVE is missing"},
        FailureCase{"WidthZero",
                    {"draw", "DAR", "--pattern", "0", "--size", "0,4", "-o", "BMP"},
                    2,
                    "--size W must be an integer from 1 to 4096, not '0'"},
        FailureCase{"HeightPast4096",
                    {"draw", "DAR", "--pattern", "0", "--size", "6,4097", "-o", "BMP"},
                    2,
                    "--size H must be an integer from 1 to 4096, not '4097'"},
        FailureCase{"SizeOfOneNumber",
                    {"draw", "DAR", "--pattern", "0", "--size", "6", "-o", "BMP"},
                    2,
                    "--size must be W,H, not '6'"},
        FailureCase{"NegativePattern",
                    {"draw", "DAR", "--pattern", "-1", "--size", "6,4", "-o", "BMP"},
                    2,
                    "--pattern must be an integer from 0 to 2147483647, not '-1'"},
        FailureCase{
            "FlagsNotANumber", Draw({"--flags", "0xG1"}), 2,
            "--flags must be a number from 0 to 4294967295, decimal or 0x hexadecimal, not '0xG1'"},
        FailureCase{"FlagsPast32Bits", Draw({"--flags", "0x100000000"}), 2,
                    "--flags must be a number from 0 to 4294967295, decimal or 0x hexadecimal, not "
                    "'0x100000000'"},
        FailureCase{"BackgroundPast255", Draw({"--bg", "256"}), 2,
                    "--bg must be an integer from 0 to 255, not '256'"},
        FailureCase{"ZoomPast8", Draw({"--zoom", "9"}), 2,
                    "--zoom must be an integer from 0 to 8, not '9'"},
        FailureCase{"XNotAnInteger", Draw({"--x", "1.5"}), 2,
                    "--x must be an integer from -2147483648 to 2147483647, not '1.5'"},
        FailureCase{"StippleOfNineDigits", Draw({"--stipple", "123456789"}), 2,
                    "--stipple must be 1 to 8 hexadecimal digits, not '123456789'"},
        FailureCase{"ClipPastTheSurface", Draw({"--clip", "0,0,7,4"}), 2,
                    "--clip must satisfy 0 <= L <= R <= 6 and 0 <= T <= B <= 4, not '0,0,7,4'"},
        FailureCase{"ClipAboveTheSurface", Draw({"--clip", "0,-1,6,4"}), 2,
                    "--clip must satisfy 0 <= L <= R <= 6 and 0 <= T <= B <= 4, not '0,-1,6,4'"},
        FailureCase{"ClipInsideOut", Draw({"--clip", "4,0,2,4"}), 2,
                    "--clip must satisfy 0 <= L <= R <= 6 and 0 <= T <= B <= 4, not '4,0,2,4'"},
        FailureCase{"ClipOfThreeNumbers", Draw({"--clip", "0,0,6"}), 2,
                    "--clip must be L,T,R,B, not '0,0,6'"},
        FailureCase{"OutputOfAnotherKind",
                    {"draw", "DAR", "--pattern", "0", "--size", "6,4", "-o", "GIF"},
                    2,
                    "-o must name a .bmp or .png file, not '{GIF}'"},
        FailureCase{"HalfOfOnePixelAsPng",
                    {"draw", "DAR", "--pattern", "0", "--size", "1,4", "--zoom", "0", "-o", "PNG"},
                    2,
                    "a PNG at --zoom 0 needs --size of at least 2,2"},
        FailureCase{"UnknownOption", Draw({"--rotate", "90"}), 2, "unknown option '--rotate'"},
        FailureCase{"BadArgumentsWinOverAMissingArchive",
                    {"draw", "MISSING", "--pattern", "0", "--size", "6,0", "-o", "BMP"},
                    2,
                    "--size H must be an integer from 1 to 4096, not '0'"}),
    CaseName());

// These cases have well-formed arguments and fail on the files, so they exit with 1 and the line
// must be the whole error output. TableMissing passes --table without --flags: the table is read
// even though no flag asks for it. PatternPastTheArchive shows that the count in the message is
// the number of patterns, while the index starts at 0.
INSTANTIATE_TEST_SUITE_P(
    Files, CliDrawFailure,
    ::testing::Values(
        FailureCase{"ArchiveMissing",
                    {"draw", "MISSING", "--pattern", "0", "--size", "6,4", "-o", "BMP"},
                    1,
                    "cannot read '{MISSING}': No such file or directory"},
        FailureCase{"ArchiveOfNoPattern",
                    {"draw", "EMPTY", "--pattern", "0", "--size", "6,4", "-o", "PNG"},
                    1,
                    "'{EMPTY}' holds no pattern that can be read (empty or damaged archive)"},
        FailureCase{"PatternPastTheArchive",
                    {"draw", "DAR", "--pattern", "1", "--size", "6,4", "-o", "PNG"},
                    1,
                    "'{DAR}' has no pattern 1 (it registers 1)"},
        FailureCase{"TableOfAnotherSize", Draw({"--flags", "0x8", "--table", "SHORT"}), 1,
                    "'{SHORT}' is neither a 65536-byte ROP table nor a 256-byte TBL (100 bytes)"},
        FailureCase{"TableMissing", Draw({"--table", "MISSING"}), 1,
                    "cannot read '{MISSING}': No such file or directory"},
        FailureCase{"OutputNotWritable",
                    {"draw", "DAR", "--pattern", "0", "--size", "6,4", "-o", "NODIR"},
                    1,
                    "cannot write '{NODIR}': No such file or directory"}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

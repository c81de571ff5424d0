/*
 * Drives the dar list, pack and extract commands through the built binary and checks exit status,
 * messages and the files left behind. Most tests write small indexed images into the scratch
 * folder, pack them, and look at the archive through the text of list or the PNG files of extract.
 * Lines and Fields cut the listing into parts that can be compared. Status 1 stands for work that
 * was refused and 2 for wrong arguments. The last part is a table of command lines with the usage
 * text each must print.
 */
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "cli/image_bytes.h"
#include "cli/indexed_image.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {
namespace {

namespace fs = std::filesystem;

// 16 colours; entries past them black, as a PNG or BMP with 16 gives them.
const Palette kColours = FirstColours(SamplePalette(), 16);

// Width, height, then the pixels from the top row down. Index 2, the transparent one in some
// tests, occurs three times here and not at all in kGround; the bottom-right pixels are 8 and 1,
// so a key taken from the corner differs between the two.
const Picture kHero = {4, 3, {0, 1, 2, 0, 3, 2, 2, 4, 5, 6, 7, 8}};
// The odd width matters in a BMP, whose rows are padded to a multiple of four bytes: 5 pixels take
// 8.
const Picture kGround = {5, 2, {9, 9, 10, 11, 9, 12, 13, 14, 15, 1}};

// Blue, green and red; PNG has no reserved byte.
bool SameColours(const Palette& a, const Palette& b) {
  return std::equal(a.begin(), a.end(), b.begin(), [](const KELVOCOLOR& x, const KELVOCOLOR& y) {
    return x.blue == y.blue && x.green == y.green && x.red == y.red;
  });
}

// getline drops the line ends, and a final newline adds no empty line, so the size is the number
// of lines printed.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Fields of a `dar list` pattern line, the name last.
std::vector<std::string> Fields(const std::string& line) {
  // Splits at white space, so the tests use names without spaces. Counting from 0, the transparent
  // index is field 5 and the name is the last field.
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; in >> field;) fields.push_back(field);
  return fields;
}

class CliDar : public CliTest {
 protected:
  // Cannot use a fatal assertion because it returns a value. When reading fails it reports that
  // and hands back an empty image, so the caller's comparisons fail without touching an empty
  // optional.
  cli::IndexedImage ReadPng(const std::string& path) const {
    cli::ImageResult read = cli::ReadPngImage(ReadFileBytes(path));
    EXPECT_TRUE(read.image.has_value()) << path << ": " << read.error;
    return read.image.value_or(cli::IndexedImage{});
  }
};

TEST_F(CliDar, PackListAndExtractRoundTripPngAndBmp) {
  // Index 2 is the PNG's one fully transparent entry; the BMP has no key.
  const std::string hero =
      Write("hero.png", IndexedPngBytes(kHero, kColours, 16, {255, 128, 0, 255}));
  const std::string ground = Write("ground.bmp", IndexedBmpBytes(kGround, kColours, 16));
  const std::string archive = PathOf("out.dar");

  // The one --hot value applies to both images, and its negative Y must not be taken for another
  // option.
  const CliResult pack = Run({"dar", "pack", archive, "--hot", "3,-2", hero, ground});
  ASSERT_EQ(pack.status, 0) << pack.err;
  EXPECT_EQ(pack.err, "");

  const CliResult list = Run({"dar", "list", archive});
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> lines = Lines(list.out);
  // Two lines come before the patterns, so pattern n is on lines[n + 2].
  ASSERT_EQ(lines.size(), 4u) << list.out;
  EXPECT_EQ(lines[0], "DAR version 1, 2 patterns");
  // number, width, rows, visible, pitch, key, hot spot, bits per pixel, name
  EXPECT_EQ(Fields(lines[2]),
            (std::vector<std::string>{"0", "4", "3", "3", "16", "2", "3,-2", "8", "hero"}));
  EXPECT_EQ(Fields(lines[3]),
            (std::vector<std::string>{"1", "5", "2", "2", "12", "-1", "3,-2", "8", "ground"}));

  // Neither out nor out/sub exists yet, so extract has to make both levels.
  const CliResult extract = Run({"dar", "extract", archive, PathOf("out/sub")});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // File names are the four-digit pattern number and the stored name. The result is a PNG even
  // where the source was a BMP.
  EXPECT_EQ(extract.out, "0000-hero.png\n0001-ground.png\n");
  const cli::IndexedImage heroBack = ReadPng(PathOf("out/sub/0000-hero.png"));
  EXPECT_EQ(heroBack.width, 4);
  EXPECT_EQ(heroBack.height, 3);
  EXPECT_EQ(heroBack.pixels, kHero.pixels);
  EXPECT_EQ(heroBack.transparent, 2);
  EXPECT_TRUE(SameColours(heroBack.palette, kColours));
  const cli::IndexedImage groundBack = ReadPng(PathOf("out/sub/0001-ground.png"));
  EXPECT_EQ(groundBack.pixels, kGround.pixels);
  // The BMP had no transparent index, and the PNG written from it must not gain one.
  EXPECT_EQ(groundBack.transparent, -1);
  EXPECT_TRUE(SameColours(groundBack.palette, kColours));
}

TEST_F(CliDar, KeyOptionsChooseTheTransparentIndex) {
  // The alpha values belong to entries 0, 1 and 2, so index 2 is the transparent one; ground gets
  // no alpha values.
  const std::string hero = Write("hero.png", IndexedPngBytes(kHero, kColours, 16, {255, 255, 0}));
  const std::string ground = Write("ground.png", IndexedPngBytes(kGround, kColours, 16));
  const std::string archive = PathOf("out.dar");
  struct Case {
    std::vector<std::string> options;
    std::string heroKey, groundKey;
  };
  // Without an option each image keeps its own key: 2 for hero, none (-1) for ground. --key 9
  // overrides both, and --key-corner takes each image's last pixel, 8 and 1. Every round packs to
  // the same path, so pack must replace an archive that is already there.
  for (const Case& c : {Case{{}, "2", "-1"}, Case{{"--key", "9"}, "9", "9"},
                        Case{{"--key-corner"}, "8", "1"}}) {
    std::vector<std::string> args{"dar", "pack", archive};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {hero, ground});
    ASSERT_EQ(Run(args).status, 0);
    const std::vector<std::string> lines = Lines(Run({"dar", "list", archive}).out);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Fields(lines[2])[5], c.heroKey) << ::testing::PrintToString(c.options);
    EXPECT_EQ(Fields(lines[3])[5], c.groundKey) << ::testing::PrintToString(c.options);
  }
}

// A 6 x 4 sheet of 2 x 2 cells: cell c holds 4c+1..4c+4 from its top left
// (its bottom-right pixel is 4c+4), and the last column of pixels is unused.
const Picture kSheet = {7, 4, {1, 2, 5, 6, 9, 10, 0,    //
                               3, 4, 7, 8, 11, 12, 0,   //
                               13, 14, 1, 2, 5, 6, 0,   //
                               15, 16, 3, 4, 7, 8, 0}};

TEST_F(CliDar, CellsOfSheetsBecomePatternsRowByRowFromTheTop) {
  const std::string png = Write("ships.png", IndexedPngBytes(kSheet, kColours, 16));
  const std::string bmp = Write("rocks.bmp", IndexedBmpBytes(kGround, kColours, 16));
  const std::string archive = PathOf("out.dar");
  const CliResult pack =
      Run({"dar", "pack", archive, "--cells", "2,2", "--key-corner", "--hot", "1,1", png, bmp});
  ASSERT_EQ(pack.status, 0) << pack.err;

  const std::vector<std::string> lines = Lines(Run({"dar", "list", archive}).out);
  // The 7 x 4 sheet gives 7 / 2 = 3 cells across and 4 / 2 = 2 down; the 5 x 2 image gives 2 and
  // 1. Leftover columns are dropped.
  ASSERT_EQ(lines.size(), 2u + 6 + 2) << "six cells of the sheet, two of the 5 x 2 image";
  // number, width, rows, visible, pitch, key, hot spot, bits per pixel, name
  EXPECT_EQ(Fields(lines[2]), (std::vector<std::string>{"0", "2", "2", "2", "12", "4", "1,1", "8", "ships_0"}));
  // Pattern 3 is the first cell of the second row. Its corner pixel is 4 * 3 + 4 = 16, which shows
  // that the key is taken from each cell and not once from the whole sheet.
  EXPECT_EQ(Fields(lines[5])[5], "16");
  EXPECT_EQ(Fields(lines[5]).back(), "ships_3");
  // Pattern 7 is the second cell of the second file: the number after the name starts again at 0
  // for each sheet.
  EXPECT_EQ(Fields(lines[9]).back(), "rocks_1");

  ASSERT_EQ(Run({"dar", "extract", archive, PathOf("out")}).status, 0);
  const cli::IndexedImage fourth = ReadPng(PathOf("out/0003-ships_3.png"));
  // The pixels come from two separate rows of the sheet, 13 and 14 above 15 and 16, so a cut with
  // the wrong row length would show here.
  EXPECT_EQ(fourth.pixels, (std::vector<std::uint8_t>{13, 14, 15, 16}));
  EXPECT_EQ(fourth.transparent, 16);
}

TEST_F(CliDar, CellKeysByIndexAndColour) {
  const std::string png = Write("ships.png", IndexedPngBytes(kSheet, kColours, 16));
  const std::string archive = PathOf("out.dar");
  // Six hexadecimal digits and the closing zero.
  char colour[7];
  std::snprintf(colour, sizeof colour, "%02X%02X%02X", kColours[9].red, kColours[9].green, kColours[9].blue);
  struct Case {
    std::vector<std::string> key;
    std::string cellKey;
  };
  // A colour is looked up in the palette and becomes the index of its entry, here 9. FFFFFE is no
  // entry's colour: the cells then have no key, and packing still succeeds.
  for (const Case& c : {Case{{"--key", "9"}, "9"}, Case{{"--key-colour", colour}, "9"},
                        Case{{"--key-colour", "FFFFFE"}, "-1"}}) {
    std::vector<std::string> args{"dar", "pack", archive, "--cells", "2,2"};
    args.insert(args.end(), c.key.begin(), c.key.end());
    args.push_back(png);
    ASSERT_EQ(Run(args).status, 0) << ::testing::PrintToString(c.key);
    const std::vector<std::string> lines = Lines(Run({"dar", "list", archive}).out);
    // Two lines before the patterns and six cells.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(Fields(lines[2])[5], c.cellKey) << ::testing::PrintToString(c.key);
  }
}

TEST_F(CliDar, SheetWithoutAWholeCellIsRefused) {
  const std::string png = Write("ships.png", IndexedPngBytes(kSheet, kColours, 16));
  const std::string archive = PathOf("out.dar");
  // A cell 8 wide does not fit once into 7 columns, although its height of 2 would fit.
  const CliResult result = Run({"dar", "pack", archive, "--cells", "8,2", png});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: '" + png + "' (7 x 4) holds no whole cell of 8 x 2\n");
  // A refused pack must not leave an archive behind, not even an empty one.
  EXPECT_FALSE(fs::exists(archive));
}

// Sheets are cut straight from their files: a TMPDIR that names no folder
// changes nothing.
TEST_F(CliDar, CellsNeedNoTemporaryFolder) {
  const std::string png = Write("ships.png", IndexedPngBytes(kSheet, kColours, 16));
  const std::string archive = PathOf("out.dar");
  CliSetting setting;
  // The folder is named but not created, so any attempt to put a file there would fail.
  setting.environment = {{"TMPDIR", PathOf("missing")}};
  const CliResult result = Run({"dar", "pack", archive, "--cells", "2,2", png}, setting);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(fs::exists(archive));
}

TEST_F(CliDar, PackRefusesImagesOfAnotherPalette) {
  Palette other = kColours;
  // One flipped bit in one channel of one entry: palettes must match exactly, since an approximate
  // comparison would let this pair through.
  other[15].green ^= 1;
  const std::string first = Write("a.png", IndexedPngBytes(kHero, kColours, 16));
  const std::string second = Write("b.bmp", IndexedBmpBytes(kGround, other, 16));
  const std::string archive = PathOf("out.dar");
  const CliResult result = Run({"dar", "pack", archive, first, second});
  EXPECT_EQ(result.status, 1);
  // The message names the image that differs first and the one it was measured against second.
  // Here they are a BMP and a PNG, so palettes are compared across formats.
  EXPECT_EQ(result.err, "kelvo: '" + second + "' has another palette than '" + first +
                            "'; the patterns of an archive share one\n");
  EXPECT_FALSE(fs::exists(archive));
}

// Image tools write BMP info headers of 108 and 124 bytes by default; the
// colour table follows the header whatever its size, so such a file has its
// own palette, whole and in place, with and without cells.
TEST_F(CliDar, PackReadsTheColourTableAfterLongInfoHeaders) {
  // The full palette is used, not the 16 colours, so a table read from a wrong offset shows up as
  // shifted entries.
  const Palette palette = SamplePalette();
  for (const std::uint32_t infoSize : {40u, 108u, 124u}) {
    for (const bool cells : {false, true}) {
      SCOPED_TRACE(std::to_string(infoSize) + (cells ? " with cells" : ""));
      const std::string bmp = Write("v.bmp", BmpBytes(palette, BmpShape{.infoSize = infoSize}));
      const std::string archive = PathOf("out.dar");
      // The same file serves as the --palette source and as the image, so its colour table has to
      // be right for both uses.
      std::vector<std::string> args{"dar", "pack", archive, "--palette", bmp};
      if (cells) args.insert(args.end(), {"--cells", "1,1"});
      args.push_back(bmp);
      const CliResult pack = Run(args);
      ASSERT_EQ(pack.status, 0) << pack.err;
      EXPECT_EQ(pack.err, "");
      // Removes the last round's files, so the PNG read below can only come from this extraction.
      fs::remove_all(PathOf("out"));
      const CliResult extract = Run({"dar", "extract", archive, PathOf("out")});
      ASSERT_EQ(extract.status, 0) << extract.err;
      const std::vector<std::string> files = Lines(extract.out);
      // One file is expected with and without cells, so the same check serves both rounds.
      ASSERT_EQ(files.size(), 1u) << extract.out;
      EXPECT_TRUE(SameColours(ReadPng(PathOf("out/" + files[0])).palette, palette));
    }
  }
}

TEST_F(CliDar, PackRefusesFilesThatAreNotIndexedImages) {
  // Four bits per pixel is still an indexed image, but not one byte per pixel, and pack takes only
  // 8-bit BMPs.
  const std::string bmp = Write("nibbles.bmp", BmpBytes(kColours, BmpShape{.bitsPerPixel = 4}));
  const std::string missing = PathOf("missing.png");
  const std::string archive = PathOf("out.dar");
  const CliResult notIndexed = Run({"dar", "pack", archive, bmp});
  EXPECT_EQ(notIndexed.status, 1);
  EXPECT_EQ(notIndexed.err,
            "kelvo: '" + bmp + "' is not an indexed PNG or 8-bit BMP (a 4-bit BMP, not an 8-bit image)\n");
  const CliResult absent = Run({"dar", "pack", archive, missing});
  EXPECT_EQ(absent.status, 1);
  EXPECT_EQ(absent.err, "kelvo: cannot read '" + missing + "': No such file or directory\n");
  // Checked once for both refusals, since neither may create the archive.
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(CliDar, JapaneseNamesAreStoredInCodePage932) {
  const std::string hero = Write("勇者.png", IndexedPngBytes(kHero, kColours, 16));
  const std::string archive = PathOf("out.dar");
  ASSERT_EQ(Run({"dar", "pack", archive, hero}).status, 0);
  const Bytes image = ReadFileBytes(archive);
  // Two bytes for each character and the closing zero. UTF-8 would need three bytes for each, so a
  // name stored without conversion does not match.
  const Bytes cp932 = {0x97, 0x45, 0x8E, 0xD2, 0};
  // Searches the whole file, so the test does not depend on where the archive keeps its names.
  EXPECT_NE(std::search(image.begin(), image.end(), cp932.begin(), cp932.end()), image.end());

  // list has to convert the name back to UTF-8, and extract does the same for the file name below.
  // at() throws if the listing is too short, which fails the test cleanly.
  EXPECT_EQ(Fields(Lines(Run({"dar", "list", archive}).out).at(2)).back(), "勇者");
  ASSERT_EQ(Run({"dar", "extract", archive, PathOf("out")}).status, 0);
  EXPECT_TRUE(fs::exists(PathOf("out/0000-勇者.png")));
}

TEST_F(CliDar, NameWithoutACodePage932FormIsRefused) {
  // The escapes are one four-byte UTF-8 character that code page 932 lacks. The name is refused as
  // a whole, not stored with a substitute character.
  const std::string smile = Write("smile\xF0\x9F\x98\x80.png", IndexedPngBytes(kHero, kColours, 16));
  const std::string archive = PathOf("out.dar");
  const CliResult result = Run({"dar", "pack", archive, smile});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: the name 'smile\xF0\x9F\x98\x80' of '" + smile +
                            "' cannot be written in code page 932\n");
  EXPECT_FALSE(fs::exists(archive));
}

TEST_F(CliDar, ExtractKeepsEveryNameInsideTheFolder) {
  const std::vector<std::uint8_t> pixels = {1, 2, 3, 4};
  const char* names[] = {"../evil", "a/b\\c", ".hidden", nullptr, ""};
  std::vector<PATDARENTRY> entries;
  // Written through the library, because pack takes names from files, which cannot be called
  // "a/b\\c" or have no name at all. The entries only point to the pixels and names, so both must
  // outlive the call below.
  for (const char* name : names) entries.push_back({pixels.data(), 2, 2, 2, -1, 0, 0, 2, name});
  const std::string archive = PathOf("names.dar");
  ASSERT_EQ(PatWriteDARFile(archive.c_str(), kColours.data(), entries.data(),
                            static_cast<std::int32_t>(entries.size())),
            1);

  const CliResult result = Run({"dar", "extract", archive, PathOf("out")});
  ASSERT_EQ(result.status, 0) << result.err;
  // Slashes, backslashes and a leading dot become underscores: "../evil" turns into "_._evil",
  // where the second dot may stay because it no longer leads. A null or empty name leaves just the
  // number, without the dash.
  EXPECT_EQ(result.out, "0000-_._evil.png\n0001-a_b_c.png\n0002-_hidden.png\n0003.png\n0004.png\n");
  std::vector<std::string> made;
  for (const auto& entry : fs::directory_iterator(PathOf("out"))) {
    made.push_back(entry.path().filename().string());
  }
  // A directory is listed in no particular order, so the names are sorted before comparing.
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<std::string>{"0000-_._evil.png", "0001-a_b_c.png",
                                            "0002-_hidden.png", "0003.png", "0004.png"}));
  // This is where "../evil" would have landed, seen from the folder out.
  EXPECT_FALSE(fs::exists(PathOf("evil.png")));
}

TEST_F(CliDar, ArchivesThatRegisterNothingFail) {
  // One file is a DAR archive without patterns, the other does not begin as an archive at all; the
  // two must get different messages.
  const std::string empty = Write("empty.dar", DarBytes(kColours));
  const std::string notArchive = Write("x.dar", RawBytes(kColours));
  for (const char* sub : {"list", "extract"}) {
    std::vector<std::string> tail;
    // Only extract takes a folder; list gets the archive alone.
    if (std::string(sub) == "extract") tail.push_back(PathOf("out"));
    std::vector<std::string> args{"dar", sub, empty};
    args.insert(args.end(), tail.begin(), tail.end());
    const CliResult none = Run(args);
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.err, "kelvo: '" + empty +
                            "' holds no pattern that can be read (empty or damaged archive)\n");
    // Index 2 is the archive's place after "dar" and the subcommand, so the rest of the command
    // line is reused as it is.
    args[2] = notArchive;
    const CliResult foreign = Run(args);
    EXPECT_EQ(foreign.status, 1);
    EXPECT_EQ(foreign.err, "kelvo: '" + notArchive +
                               "' is not a DAR archive (it does not begin with \"DAR:8\")\n");
  }
  // A failed extract must not even create its output folder.
  EXPECT_FALSE(fs::exists(PathOf("out")));
}

// firstLine is kept without the "kelvo: " that starts each error, and usage is only the beginning
// of the usage text. The name becomes part of the test's name, so it must be unique and made of
// letters and digits.
struct DarUsageCase {
  const char* name;
  std::vector<std::string> args;
  const char* firstLine;  // on stderr, or null for --help on stdout
  const char* usage;
  friend void PrintTo(const DarUsageCase& c, std::ostream* os) { *os << c.name; }
};

class CliDarUsage : public CliTest, public ::testing::WithParamInterface<DarUsageCase> {};

TEST_P(CliDarUsage, PrintsUsage) {
  const DarUsageCase& c = GetParam();
  const CliResult result = Run(c.args);
  // Help that was asked for is a success: it goes to stdout with status 0 and leaves stderr empty.
  if (c.firstLine == nullptr) {
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.out.starts_with(c.usage)) << result.out;
    EXPECT_EQ(result.err, "");
    return;
  }
  // Wrong arguments give 2, apart from the 1 of work that failed, and the usage follows the error
  // on stderr, so a pipe reading stdout gets nothing.
  EXPECT_EQ(result.status, 2);
  EXPECT_TRUE(result.err.starts_with("kelvo: " + std::string(c.firstLine) + "\n" + c.usage))
      << result.err;
  EXPECT_EQ(result.out, "");
}

// These tests create none of the files named here, so a wrong argument has to be reported before a
// missing file is. The number cases sit outside their ranges: 0 for a cell size that starts at 1,
// 256 for an index up to 255, and 40000 for a hot spot that must fit 16 signed bits.
INSTANTIATE_TEST_SUITE_P(
    Arguments, CliDarUsage,
    ::testing::Values(
        DarUsageCase{"DarHelp", {"dar", "--help"}, nullptr, "usage: kelvo dar SUBCOMMAND"},
        DarUsageCase{"ListHelp", {"dar", "list", "--help"}, nullptr, "usage: kelvo dar list"},
        DarUsageCase{"PackHelp", {"dar", "pack", "--help"}, nullptr, "usage: kelvo dar pack"},
        DarUsageCase{
            "ExtractHelp", {"dar", "extract", "--help"}, nullptr, "usage: kelvo dar extract"},
        DarUsageCase{
            "NoSubcommand", {"dar"}, "a subcommand is missing", "usage: kelvo dar SUBCOMMAND"},
        DarUsageCase{"UnknownSubcommand",
                     {"dar", "unpack"},
                     "unknown subcommand 'dar unpack'",
                     "usage: kelvo dar SUBCOMMAND"},
        DarUsageCase{"ListWithoutArchive", {"dar", "list"}, "ARCHIVE is missing",
                     "usage: kelvo dar list"},
        DarUsageCase{"PackWithoutImages",
                     {"dar", "pack", "out.dar"},
                     "IMAGE is missing",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackWithBothKeys",
                     {"dar", "pack", "out.dar", "--key", "3", "--key-corner", "a.png"},
                     "give at most one of --key, --key-corner and --key-colour",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackCellsWithoutHeight",
                     {"dar", "pack", "out.dar", "--cells", "8", "a.png"},
                     "--cells must be W,H, not '8'",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackCellsOfZero",
                     {"dar", "pack", "out.dar", "--cells", "0,8", "a.png"},
                     "--cells W must be an integer from 1 to 32767, not '0'",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackKeyPast255",
                     {"dar", "pack", "out.dar", "--key", "256", "a.png"},
                     "--key must be an integer from 0 to 255, not '256'",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackHotWithoutComma",
                     {"dar", "pack", "out.dar", "--hot", "3", "a.png"},
                     "--hot must be X,Y, not '3'",
                     "usage: kelvo dar pack"},
        DarUsageCase{"PackHotPast16Bits",
                     {"dar", "pack", "out.dar", "--hot", "0,40000", "a.png"},
                     "--hot Y must be an integer from -32768 to 32767, not '40000'",
                     "usage: kelvo dar pack"},
        DarUsageCase{"ExtractWithoutFolder",
                     {"dar", "extract", "a.dar"},
                     "OUTDIR is missing",
                     "usage: kelvo dar extract"}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

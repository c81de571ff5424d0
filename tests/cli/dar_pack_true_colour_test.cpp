// kelvo dar pack --palette with true-colour PNGs and BMPs: each pixel takes
// the palette's nearest colour, fully transparent ones the key, and the
// command says how many pixels changed colour.
#include <filesystem>
#include <sstream>
#include <utility>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "cli/image_bytes.h"
#include "cli/indexed_image.h"

namespace kelvo::testing {
namespace {

// 256 colours on a grid: red in steps of 85, green and blue in steps of 36,
// so that a colour a few steps off an entry is nearest to it alone.
Palette GridPalette() {
  // The low two bits of the index choose red, the next three green and the top three blue. Index
  // 77 is 010 011 01 in binary: blue 72, green 108, red 85. The largest values, 252 and 255, still
  // fit a byte.
  Palette palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = KELVOCOLOR{static_cast<std::uint8_t>(36 * ((i >> 5) & 7)),
                            static_cast<std::uint8_t>(36 * ((i >> 2) & 7)),
                            static_cast<std::uint8_t>(85 * (i & 3)), 0};
  }
  return palette;
}

// Must stay above kOpaque, whose initialiser reads this palette through Entry; objects at
// namespace scope are built in the order they are written.
const Palette kGrid = GridPalette();

// The colour of a palette entry, moved by the given steps. The casts wrap around, so a step must
// keep its channel between 0 and 255: Entry(77, 1, -1, 2) is red 86, green 107, blue 74.
cli::Rgba Entry(std::size_t index, int red = 0, int green = 0, int blue = 0,
                std::uint8_t alpha = 255) {
  const KELVOCOLOR& c = kGrid[index];
  return {static_cast<std::uint8_t>(c.red + red), static_cast<std::uint8_t>(c.green + green),
          static_cast<std::uint8_t>(c.blue + blue), alpha};
}

// Takes the key of the first pattern from a `dar list` output: the pattern is on the third line,
// and the key is the sixth field.
std::string KeyOf(const std::string& listing) {
  std::istringstream lines(listing);
  std::string line;
  for (int i = 0; i < 3; ++i) std::getline(lines, line);
  std::istringstream fields(line);
  std::string field;
  for (int i = 0; i < 6; ++i) fields >> field;
  return field;
}

// The file names are fixed: the arguments must pack to out.dar, and the image must be called
// "sprite", or the extracted file is not found.
class CliPackTrueColour : public CliTest {
 protected:
  // Packs, then reads the one pattern back through "dar extract".
  cli::IndexedImage PackAndExtract(const std::vector<std::string>& args,
                                   const std::string& stdoutLine) {
    const CliResult pack = Run(args);
    EXPECT_EQ(pack.status, 0) << pack.err;
    // Compares the whole of stdout, so a second line would fail too.
    EXPECT_EQ(pack.out, stdoutLine);
    EXPECT_EQ(pack.err, "");
    const CliResult extract = Run({"dar", "extract", PathOf("out.dar"), PathOf("out")});
    EXPECT_EQ(extract.status, 0) << extract.err;
    const cli::ImageResult read = cli::ReadImageFile(PathOf("out/0000-sprite.png"));
    EXPECT_TRUE(read.image) << read.error;
    return read.image.value_or(cli::IndexedImage{});
  }
};

// Four exact colours and four a few steps off their entries.
const TrueColourPicture kOpaque = {
    4,
    2,
    {Entry(5), Entry(77, 1, -1, 2), Entry(130), Entry(200, 2, -1, 1), Entry(255),
     Entry(42, 2, -2, 0), Entry(0), Entry(150, 1, -1, 1)}};

// Works on its own copy. `count` must not exceed the size, or the subtraction wraps around.
Bytes WithoutItsLastBytes(Bytes bytes, std::size_t count) {
  bytes.resize(bytes.size() - count);
  return bytes;
}
// The entry each pixel of kOpaque was made from, in the same order. Four of those pixels have
// steps added, which is the "4 of 8" the command has to report.
const std::vector<std::uint8_t> kOpaqueIndices = {5, 77, 130, 200, 255, 42, 0, 150};

// The same picture in one file format. `file` carries the extension that suits the bytes.
struct FormatCase {
  const char* name;
  const char* file;
  Bytes bytes;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }
};

class CliPackTrueColourFormats : public CliPackTrueColour,
                                 public ::testing::WithParamInterface<FormatCase> {};

// Every format must give the same indices and the same count. An alpha channel of 255 throughout
// must not bring in a key, hence the -1 for the formats with alpha as well.
TEST_P(CliPackTrueColourFormats, EachPixelTakesItsNearestEntryAndTheChangesAreCounted) {
  const std::string image = Write(GetParam().file, GetParam().bytes);
  const std::string palette = Write("grid.pal", RawBytes(kGrid));
  const cli::IndexedImage packed =
      PackAndExtract({"dar", "pack", PathOf("out.dar"), "--palette", palette, image},
                     image + ": 4 of 8 pixels took the palette's nearest colour\n");
  EXPECT_EQ(packed.width, 4);
  EXPECT_EQ(packed.height, 2);
  EXPECT_EQ(packed.pixels, kOpaqueIndices);
  EXPECT_EQ(packed.transparent, -1);
  // The pattern keeps the palette file's green, 108, not the 107 of the pixel that was mapped onto
  // it.
  EXPECT_EQ(packed.palette[77].green, kGrid[77].green);
  EXPECT_EQ(KeyOf(Run({"dar", "list", PathOf("out.dar")}).out), "-1");
}

INSTANTIATE_TEST_SUITE_P(
    Formats, CliPackTrueColourFormats,
    ::testing::Values(FormatCase{"PngRgb", "sprite.png", TrueColourPngBytes(kOpaque, false)},
                      FormatCase{"PngRgba", "sprite.png", TrueColourPngBytes(kOpaque, true)},
                      FormatCase{"Bmp24", "sprite.bmp", TrueColourBmpBytes(kOpaque, 24)},
                      FormatCase{"Bmp32", "sprite.bmp", TrueColourBmpBytes(kOpaque, 32)}),
    CaseName());

// Pixels 1 and 6 are fully transparent, over colours of the palette; pixel 0
// is opaque, just off the key's own entry, and must take another.
TrueColourPicture WithHoles(std::size_t nearKey) {
  // The transparent pixels carry the exact colours of entries 77 and 0. A command that ignored
  // alpha would store 77 for pixel 1, which is none of the keys used below, so the test would
  // notice.
  return {4,
          2,
          {Entry(nearKey, 0, 0, 10), Entry(77, 0, 0, 0, 0), Entry(130), Entry(200), Entry(255),
           Entry(42), Entry(0, 0, 0, 0, 0), Entry(150)}};
}

// Key options and the index they must lead to. `format` serves as the file's extension and also
// selects the encoder.
struct KeyCase {
  const char* name;
  std::vector<std::string> options;
  std::uint8_t key;
  std::uint8_t opaqueNearKey;  // the entry pixel 0 takes instead of the key's
  const char* format;
  friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class CliPackTrueColourKeys : public CliPackTrueColour,
                              public ::testing::WithParamInterface<KeyCase> {};

// The key is kept for transparent pixels. Pixel 0 is nearest to the key's own entry, but storing
// that index would make an opaque pixel vanish, so it has to take the next nearest one.
TEST_P(CliPackTrueColourKeys, TransparentPixelsTakeTheKeyAndNoOpaquePixelDoes) {
  const KeyCase& c = GetParam();
  const TrueColourPicture picture = WithHoles(c.key);
  // Both encodings carry alpha: the PNG is written with it, and the BMP has 32 bits per pixel.
  const bool png = std::string(c.format) == "png";
  const std::string image =
      Write(std::string("sprite.") + c.format,
            png ? TrueColourPngBytes(picture, true) : TrueColourBmpBytes(picture, 32));
  std::vector<std::string> args{"dar", "pack", PathOf("out.dar"), "--palette",
                                Write("grid.pal", RawBytes(kGrid))};
  args.insert(args.end(), c.options.begin(), c.options.end());
  args.push_back(image);
  // Only pixel 0 counts as changed. The two transparent pixels take the key without being counted,
  // and the other five are exact entries.
  const cli::IndexedImage packed =
      PackAndExtract(args, image + ": 1 of 8 pixels took the palette's nearest colour\n");
  EXPECT_EQ(packed.pixels,
            (std::vector<std::uint8_t>{c.opaqueNearKey, c.key, 130, 200, 255, 42, c.key, 150}));
  EXPECT_EQ(packed.transparent, c.key);
  EXPECT_EQ(KeyOf(Run({"dar", "list", PathOf("out.dar")}).out), std::to_string(c.key));
}

// Entry 0 is 000000, so (0,0,10) is nearest to it and then to 32 (0,0,36);
// entry 5 is 552400, so (85,36,10) is nearest to it and then to 37 (85,36,36).
INSTANTIATE_TEST_SUITE_P(
    Keys, CliPackTrueColourKeys,
    ::testing::Values(KeyCase{"NoKeyOptionMeansIndex0", {}, 0, 32, "png"},
                      KeyCase{"KeyIndex", {"--key", "5"}, 5, 37, "bmp"},
                      KeyCase{"KeyColour", {"--key-colour", "552400"}, 5, 37, "png"}),
    CaseName());

// With a palette given, an indexed image that uses the same colours can be packed next to a
// true-colour one.
TEST_F(CliPackTrueColour, IndexedAndTrueColourImagesShareThePaletteGiven) {
  const std::string palette = Write("grid.pal", RawBytes(kGrid));
  const std::string indexed = Write("hero.png", IndexedPngBytes({2, 1, {7, 8}}, kGrid, 256));
  const std::string sheet = Write("ships.bmp", TrueColourBmpBytes(kOpaque, 24));
  const CliResult pack = Run(
      {"dar", "pack", PathOf("out.dar"), "--palette", palette, "--cells", "2,1", indexed, sheet});
  ASSERT_EQ(pack.status, 0) << pack.err;
  // The indexed image keeps its indices and gets no line. The sheet is counted once as a whole,
  // not cell by cell.
  EXPECT_EQ(pack.out, sheet + ": 4 of 8 pixels took the palette's nearest colour\n");
  const CliResult extract = Run({"dar", "extract", PathOf("out.dar"), PathOf("out")});
  ASSERT_EQ(extract.status, 0) << extract.err;
  // The 2 x 1 image is a single cell and still gets the suffix _0; the 4 x 2 sheet gives four
  // cells, numbered from 0 again.
  EXPECT_EQ(
      extract.out,
      "0000-hero_0.png\n0001-ships_0.png\n0002-ships_1.png\n0003-ships_2.png\n0004-ships_3.png\n");
  const cli::ImageResult cell = cli::ReadImageFile(PathOf("out/0004-ships_3.png"));
  ASSERT_TRUE(cell.image) << cell.error;
  // Cell 3 is the right half of the second row, pixels 6 and 7 of kOpaque.
  EXPECT_EQ(cell.image->pixels, (std::vector<std::uint8_t>{0, 150}));
}

// An image the command must refuse, with the options given before it and the message expected.
struct RefusalCase {
  const char* name;
  std::vector<std::string> options;  // before the image
  Bytes image;
  const char* message;  // {IMAGE} and {PAL} stand for the files
  friend void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }
};

class CliPackTrueColourRefusals : public CliTest,
                                  public ::testing::WithParamInterface<RefusalCase> {};

// A refusal gives status 1, exactly one message and no archive.
TEST_P(CliPackTrueColourRefusals, SayWhatToGiveAndWriteNothing) {
  const RefusalCase& c = GetParam();
  const std::string palette = Write("grid.pal", RawBytes(kGrid));
  // The name ends in .png even for the case with BMP bytes, and the message expected there speaks
  // of a BMP, so the format has to be recognised from the contents.
  const std::string image = Write("sprite.png", c.image);
  std::vector<std::string> args{"dar", "pack", PathOf("out.dar")};
  // Only an option that is exactly {PAL} is replaced; the real path is not known until the test
  // runs.
  for (const std::string& option : c.options) args.push_back(option == "{PAL}" ? palette : option);
  args.push_back(image);
  std::string message = c.message;
  for (const auto& [name, path] :
       {std::pair<std::string, std::string>{"{IMAGE}", image}, {"{PAL}", palette}}) {
    // Searches from the start after each replacement until no placeholder is left. This ends
    // because the paths do not contain the placeholders themselves.
    for (std::size_t at; (at = message.find(name)) != std::string::npos;)
      message.replace(at, name.size(), path);
  }
  const CliResult result = Run(args);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "kelvo: " + message + "\n");
  EXPECT_FALSE(std::filesystem::exists(PathOf("out.dar")));
}

// The holes need a key that the options can supply: a corner pixel cannot say which index is meant
// for them, and colour 010203 is not on the grid. In the shortened BMP a row is 4 x 3 = 12 bytes
// with no padding, so the missing byte belongs to a pixel. The last case is checked against the
// palette file, not against another image.
INSTANTIATE_TEST_SUITE_P(
    Cases, CliPackTrueColourRefusals,
    ::testing::Values(
        RefusalCase{
            "TrueColourWithoutPalette",
            {},
            TrueColourPngBytes(kOpaque, false),
            "'{IMAGE}' is a true-colour image; give --palette FILE to map it onto a palette"},
        RefusalCase{"TransparentPixelsWithTheCornerKey",
                    {"--palette", "{PAL}", "--key-corner"},
                    TrueColourPngBytes(WithHoles(0), true),
                    "'{IMAGE}' has fully transparent pixels, which --key-corner cannot place; give "
                    "--key N or --key-colour RRGGBB"},
        RefusalCase{"TransparentPixelsWithAKeyColourThePaletteLacks",
                    {"--palette", "{PAL}", "--key-colour", "010203"},
                    TrueColourPngBytes(WithHoles(0), true),
                    "'{IMAGE}' has fully transparent pixels, but the palette has no colour 010203 "
                    "for them"},
        RefusalCase{"BmpThatEndsInItsRows",
                    {"--palette", "{PAL}"},
                    WithoutItsLastBytes(TrueColourBmpBytes(kOpaque, 24), 1),
                    "'{IMAGE}' is not a true-colour PNG or 24/32-bit BMP (BMP that ends before its "
                    "last row)"},
        RefusalCase{
            "IndexedImageOfAnotherPalette",
            {"--palette", "{PAL}"},
            IndexedPngBytes({2, 1, {1, 2}}, SamplePalette(), 256),
            "'{IMAGE}' has another palette than '{PAL}'; the patterns of an archive share one"}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

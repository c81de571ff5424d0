/*
 * Checks that the palette reader recognises each supported format and turns down damaged or
 * foreign input with a fitting message. Two parameterised suites feed it byte blocks from the
 * palette builders, one comparing the resulting palette and the other looking for a piece of the
 * error text. Two further tests go through real files in a temporary directory to cover read
 * errors and large input.
 */
#include "cli/palette_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "cli/case_name.h"
#include "cli/palette_bytes.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

// Source of both the input bytes and the expected palettes, so the two cannot drift apart.
const Palette kSample = SamplePalette();

// The reader gets a heap block of exactly the input's size, so that the
// sanitizer sees any read past the end.
cli::PaletteResult ReadExact(const Bytes& bytes) {
  // A vector may have spare capacity behind its last element, which would hide a small overrun. An
  // empty input still gets a valid pointer to a block of length zero.
  const auto block = std::make_unique<std::uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), block.get());
  return cli::ReadPalette({block.get(), bytes.size()});
}

// PNG stores no reserved byte; it reads as 0.
Palette WithoutReserved(Palette palette) {
  for (KELVOCOLOR& c : palette) c.reserved = 0;
  return palette;
}

// Compares the reserved bytes as well as the colours, which is why PNG cases need their
// expectation adjusted.
bool SamePalette(const Palette& a, const Palette& b) {
  return std::memcmp(a.data(), b.data(), sizeof(Palette)) == 0;
}

struct ValidCase {
  const char* name;
  Bytes bytes;
  Palette expected;
  // Found by GoogleTest when it prints a parameter, so that a failure shows the case name instead
  // of a long dump of bytes.
  friend void PrintTo(const ValidCase& c, std::ostream* os) { *os << c.name; }
};

class CliPaletteReadsValid : public ::testing::TestWithParam<ValidCase> {};

TEST_P(CliPaletteReadsValid, GivesTheStoredColoursPaddedWithBlack) {
  const cli::PaletteResult result = ReadExact(GetParam().bytes);
  ASSERT_TRUE(result.palette) << result.error;
  EXPECT_TRUE(SamePalette(*result.palette, GetParam().expected));
}

// A raw palette whose first entry reads as the BMP signature.
Palette BmpLookingPalette() {
  Palette palette = kSample;
  // The colour table is written from the first entry on, so the file begins with "BM". It is still
  // 1024 bytes long and has to be read as a raw palette.
  palette[0] = KELVOCOLOR{'B', 'M', 0x10, 0x20};
  return palette;
}

Bytes DarWithEntriesAfterTable() {
  // The extra bytes follow a complete table, so they must not alter the palette.
  Bytes bytes = DarBytes(kSample);
  bytes.insert(bytes.end(), 64, 0xAB);
  return bytes;
}

// A BMP colour count of 0 stands for the full 256 of an 8-bit image, so it must read the same as
// an explicit 256. The 16-colour cases expect the other 240 entries to be black. The 124-byte
// header moves the table to byte 138, which fails if the reader assumes a table at 54. PNG
// expectations have the reserved bytes cleared.
INSTANTIATE_TEST_SUITE_P(
    Formats, CliPaletteReadsValid,
    ::testing::Values(
        ValidCase{"Raw", RawBytes(kSample), kSample},
        ValidCase{"RawThatStartsLikeABmp", RawBytes(BmpLookingPalette()), BmpLookingPalette()},
        ValidCase{"DarHeaderOnly", DarBytes(kSample), kSample},
        ValidCase{"DarWithEntries", DarWithEntriesAfterTable(), kSample},
        ValidCase{"Bmp256ColoursUsedZero", BmpBytes(kSample), kSample},
        ValidCase{"Bmp256ColoursUsed256", BmpBytes(kSample, {.colorsUsed = 256}), kSample},
        ValidCase{"Bmp16Colours", BmpBytes(std::span(kSample).first(16), {.colorsUsed = 16}),
                  FirstColours(kSample, 16)},
        ValidCase{"BmpVersion5Header", BmpBytes(kSample, {.infoSize = 124}), kSample},
        ValidCase{"Png256Colours", PngBytes(kSample), WithoutReserved(kSample)},
        ValidCase{"Png16Colours", PngBytes(std::span(kSample).first(16)),
                  WithoutReserved(FirstColours(kSample, 16))}),
    CaseName());

struct InvalidCase {
  const char* name;
  Bytes bytes;
  // A piece of the expected message, not the whole, so each case names the detail that matters for
  // it.
  const char* problem;
  friend void PrintTo(const InvalidCase& c, std::ostream* os) { *os << c.name; }
};

class CliPaletteRejects : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(CliPaletteRejects, WithThePlainProblem) {
  const cli::PaletteResult result = ReadExact(GetParam().bytes);
  EXPECT_FALSE(result.palette);
  EXPECT_NE(result.error.find(GetParam().problem), std::string::npos) << result.error;
}

// Meant for shortening; a larger size would append zeros. Most cuts fall one byte short of a
// limit: 1023 of 1024 raw bytes, 1035 of 1036 in a DAR file, 53 of the 54 header bytes in a BMP.
Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

Bytes WithCorruptPlte(Bytes png) {
  const std::string_view tag = "PLTE";
  const auto at = std::search(png.begin(), png.end(), tag.begin(), tag.end());
  // The chunk data starts four bytes after the tag, so this inverts the first red value and leaves
  // the stored checksum as it was. The PNG must be an indexed one, or there is no tag to find.
  at[4] ^= 0xFF;
  return png;
}

// The large BMP header sizes aim at 32-bit overflow. 0xFFFFFFF2 plus the 14-byte file header wraps
// to 0, and 0xFFFFFBF2 plus 14 plus a 1024-byte table also wraps to 0, so a bounds check on a
// wrapped sum would accept them. 0x80000000 is negative when taken as signed. The PNG cut at 60
// ends inside the palette data, which starts at byte 41 after the signature, the IHDR chunk and
// the PLTE length and tag.
INSTANTIATE_TEST_SUITE_P(
    HostileOrForeign, CliPaletteRejects,
    ::testing::Values(
        InvalidCase{"Empty", {}, "no known signature, and 0 bytes"},
        InvalidCase{"RawOneShort", Cut(RawBytes(kSample), 1023), "1023 bytes rather than 1024"},
        InvalidCase{"RawOneLong", Bytes(1025, 7), "1025 bytes rather than 1024"},
        InvalidCase{"DarCutInTable", Cut(DarBytes(kSample), 1035), "DAR archive ends before"},
        InvalidCase{"DarSignatureOnly", Bytes{'D', 'A', 'R', ':', '8'}, "DAR archive ends"},
        InvalidCase{"BmpCutInHeader", Cut(BmpBytes(kSample), 53), "BMP headers are cut short"},
        InvalidCase{"BmpSignatureOnly", Bytes{'B', 'M'}, "BMP headers are cut short"},
        InvalidCase{"BmpCoreHeader", BmpBytes(kSample, {.infoSize = 12}), "info header of 12"},
        InvalidCase{"Bmp24Bit", BmpBytes({}, {.bitsPerPixel = 24}), "24 bits per pixel"},
        InvalidCase{"Bmp4Bit", BmpBytes(std::span(kSample).first(16), {.bitsPerPixel = 4}),
                    "4 bits per pixel"},
        InvalidCase{"BmpRle8", BmpBytes(kSample, {.compression = 1}), "compressed BMP"},
        InvalidCase{"Bmp257Colours", BmpBytes(kSample, {.colorsUsed = 257}), "257 colours"},
        InvalidCase{"BmpHugeColourCount", BmpBytes(kSample, {.colorsUsed = 0xFFFFFFFF}),
                    "4294967295 colours"},
        InvalidCase{"BmpTableCut", Cut(BmpBytes(kSample), 14 + 40 + 1023), "runs past the end"},
        InvalidCase{"BmpFewColoursCut",
                    Cut(BmpBytes(std::span(kSample).first(16), {.colorsUsed = 16}), 14 + 40 + 63),
                    "runs past the end"},
        InvalidCase{"BmpNegativeHeaderSize", BmpBytes(kSample, {.infoSize = 0x80000000}),
                    "runs past the end"},
        InvalidCase{"BmpHeaderSizeWrapsTo0", BmpBytes(kSample, {.infoSize = 0xFFFFFFF2}),
                    "runs past the end"},
        InvalidCase{"BmpTableEndWrapsTo0", BmpBytes(kSample, {.infoSize = 0xFFFFFBF2}),
                    "runs past the end"},
        InvalidCase{"BmpHeaderPastEnd", BmpBytes(kSample, {.infoSize = 5000}), "runs past the end"},
        InvalidCase{"PngRgb", PngBytes({}, PngKind::Rgb), "PNG that is not indexed"},
        InvalidCase{"PngGray", PngBytes({}, PngKind::Gray), "PNG that is not indexed"},
        InvalidCase{"PngSignatureOnly", Cut(PngBytes(kSample), 8), "damaged PNG"},
        InvalidCase{"PngCutInPlte", Cut(PngBytes(kSample), 60), "damaged PNG"},
        InvalidCase{"PngBadPlteChecksum", WithCorruptPlte(PngBytes(kSample)), "damaged PNG"}),
    CaseName());

TEST(CliPaletteFile, FileErrorsNameTheFile) {
  const TempDir dir;
  // The file is never created. The second check passes the directory itself, a path that exists
  // but cannot be read as a file.
  const std::string missing = (dir.path() / "missing.bmp").string();
  EXPECT_EQ(cli::ReadPaletteFile(missing).error,
            "cannot read '" + missing + "': No such file or directory");
  EXPECT_EQ(cli::ReadPaletteFile(dir.path().string()).error,
            "cannot read '" + dir.path().string() + "': Is a directory");

  const std::string foreign = (dir.path() / "x.png").string();
  // Readable but not a palette, so the message must name the file, list the accepted formats and
  // end with the specific problem in brackets.
  WriteFileBytes(foreign, PngBytes({}, PngKind::Rgb));
  EXPECT_EQ(cli::ReadPaletteFile(foreign).error,
            "'" + foreign +
                "' is not a DAR archive, 8-bit BMP, indexed PNG or 1024-byte palette "
                "(PNG that is not indexed)");
}

TEST(CliPaletteFile, ReadsAFileLargerThanOneReadChunk) {
  const TempDir dir;
  const std::string path = (dir.path() / "big.dar").string();
  Bytes bytes = DarBytes(kSample);
  // Grows the 1036-byte archive with filler after the table. The palette must come out unchanged
  // although most of the file is not part of it.
  bytes.resize(200000, 0x5A);
  WriteFileBytes(path, bytes);
  const cli::PaletteResult result = cli::ReadPaletteFile(path);
  ASSERT_TRUE(result.palette) << result.error;
  EXPECT_TRUE(SamePalette(*result.palette, kSample));
}

}  // namespace
}  // namespace kelvo::testing

// PNG and BMP files of every common form registered as patterns: each PNG
// colour type and depth written here with libpng, mapped onto a palette or
// kept in its own, cut into cells; and what a refused file reports and
// notices.
#include <gtest/gtest.h>

#include <png.h>

#include <array>
#include <string>
#include <vector>

#include "cli/image_bytes.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"
#include "support/notice_recorder.h"
#include "support/temp_dir.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;
using cli::Rgba;

// Entry i is red 5i, green 3i, blue i (mod 256): all differ, and the only
// grey among them is entry 128. Entries 200..203 are the greys of the grey
// pictures.
Palette TestPalette() {
  Palette palette{};
  for (int i = 0; i < 256; ++i) {
    palette[static_cast<std::size_t>(i)] =
        KELVOCOLOR{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(3 * i),
                   static_cast<std::uint8_t>(5 * i), 0};
  }
  for (int i = 0; i < 4; ++i) {
    const auto grey = static_cast<std::uint8_t>(0x33 * (i + 1));
    palette[static_cast<std::size_t>(200 + i)] = KELVOCOLOR{grey, grey, grey, 0};
  }
  return palette;
}

Rgba ColourOf(int index) {
  const KELVOCOLOR c = TestPalette()[static_cast<std::size_t>(index)];
  return Rgba{c.red, c.green, c.blue, 0xFF};
}

// A PNG written sample by sample: `samples` holds each pixel's channels as
// the colour type orders them, as 8- or 16-bit values.
struct PngPicture {
  int width;
  int height;
  int colourType;
  int bitDepth;
  std::vector<int> samples;
  std::vector<png_color> plte = {};
  std::vector<png_byte> alphas = {};  // tRNS of an indexed picture
  bool trnsColour = false;            // tRNS colour of a grey or RGB one
  png_color_16 transparent = {};
};

void AppendTo(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

Bytes Encode(const PngPicture& picture) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendTo, [](png_structp) {});
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
               picture.bitDepth, picture.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!picture.plte.empty()) png_set_PLTE(png, info, picture.plte.data(), static_cast<int>(picture.plte.size()));
  if (!picture.alphas.empty()) {
    png_set_tRNS(png, info, picture.alphas.data(), static_cast<int>(picture.alphas.size()), nullptr);
  }
  if (picture.trnsColour) png_set_tRNS(png, info, nullptr, 0, &picture.transparent);
  png_write_info(png, info);
  const std::size_t channels = picture.samples.size() / static_cast<std::size_t>(picture.width * picture.height);
  const std::size_t bytesPerSample = picture.bitDepth == 16 ? 2 : 1;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.width) * channels * bytesPerSample;
  Bytes row(rowBytes);
  for (int y = 0; y < picture.height; ++y) {
    for (std::size_t i = 0; i < rowBytes / bytesPerSample; ++i) {
      const int sample = picture.samples[static_cast<std::size_t>(y) * rowBytes / bytesPerSample + i];
      if (bytesPerSample == 2) {
        row[2 * i] = static_cast<std::uint8_t>(sample >> 8);
        row[2 * i + 1] = static_cast<std::uint8_t>(sample);
      } else {
        row[i] = static_cast<std::uint8_t>(sample);
      }
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// The 4 x 2 picture of the table: colours c0 c1 c2 c3 on the top row and
// c3 c2 c1 t on the bottom, t fully transparent where the type has alpha
// (else c0). As samples of `colourType` at `bitDepth`.
std::vector<int> Samples(const std::array<Rgba, 5>& colours, int colourType, int bitDepth) {
  const int scale = bitDepth == 16 ? 257 : 1;
  std::vector<int> samples;
  for (const int c : {0, 1, 2, 3, 3, 2, 1, 4}) {
    const Rgba& p = colours[static_cast<std::size_t>(c)];
    if (colourType & PNG_COLOR_MASK_COLOR) {
      samples.insert(samples.end(), {p.red * scale, p.green * scale, p.blue * scale});
    } else {
      samples.push_back(p.red * scale);
    }
    if (colourType & PNG_COLOR_MASK_ALPHA) samples.push_back(p.alpha * scale);
  }
  return samples;
}

constexpr std::array<int, 4> kColourIndices = {20, 40, 60, 100};
constexpr std::array<int, 4> kGreyIndices = {200, 201, 202, 203};
constexpr int kKey = 5;

struct TypeCase {
  const char* name;
  int colourType;
  int bitDepth;
  bool trns;  // the grey or RGB picture's c2 is its tRNS colour
};

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& param) {
  return param.param.name;
}

class ImageFileEntryTest : public StoreTest {
 protected:
  std::string Write(const Bytes& bytes, const char* name = "sheet.png") {
    const auto path = dir_.path() / name;
    WriteFileBytes(path, bytes);
    return path.string();
  }
  TempDir dir_;
  const Palette palette_ = TestPalette();
};

class ColourTypeTest : public ImageFileEntryTest, public ::testing::WithParamInterface<TypeCase> {};

// Each pixel is an exact palette colour, so the mapping must give its index;
// fully transparent pixels (alpha 0 or the tRNS colour) are skipped by the key.
TEST_P(ColourTypeTest, EveryPixelTakesItsPaletteIndexAndTransparentOnesTheKey) {
  const TypeCase& c = GetParam();
  const bool grey = (c.colourType & PNG_COLOR_MASK_COLOR) == 0;
  const std::array<int, 4>& indices = grey ? kGreyIndices : kColourIndices;
  const bool alpha = (c.colourType & PNG_COLOR_MASK_ALPHA) != 0;
  std::array<Rgba, 5> colours{};
  for (std::size_t i = 0; i < 4; ++i) colours[i] = ColourOf(indices[i]);
  colours[4] = alpha ? Rgba{0x12, 0x34, 0x56, 0} : colours[0];
  PngPicture picture{4, 2, c.colourType, c.bitDepth, Samples(colours, c.colourType, c.bitDepth)};
  if (c.trns) {
    const int scale = c.bitDepth == 16 ? 257 : 1;
    const Rgba& t = colours[2];
    picture.trnsColour = true;
    picture.transparent = png_color_16{0, static_cast<png_uint_16>(t.red * scale),
                                       static_cast<png_uint_16>(t.green * scale),
                                       static_cast<png_uint_16>(t.blue * scale),
                                       static_cast<png_uint_16>(t.red * scale)};
  }
  const std::string path = Write(Encode(picture));

  ASSERT_EQ(PatEntryImageFile(3, 1, path.c_str(), 0, 0, kKey, palette_.data()), 1);
  ASSERT_EQ(PatSlots[3].key, kKey);
  const int i2 = c.trns ? -1 : indices[2];
  const int last = alpha ? -1 : indices[0];
  EXPECT_EQ(DecodeRuns(PatSlots[3]),
            (Rows{{indices[0], indices[1], i2, indices[3]}, {indices[3], i2, indices[1], last}}));
  EXPECT_TRUE(errors_.Boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    PngTypes, ColourTypeTest,
    ::testing::Values(TypeCase{"Grey8", PNG_COLOR_TYPE_GRAY, 8, false},
                      TypeCase{"Grey16", PNG_COLOR_TYPE_GRAY, 16, false},
                      TypeCase{"Grey8WithTrns", PNG_COLOR_TYPE_GRAY, 8, true},
                      TypeCase{"GreyAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
                      TypeCase{"GreyAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
                      TypeCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false},
                      TypeCase{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false},
                      TypeCase{"Rgb16WithTrns", PNG_COLOR_TYPE_RGB, 16, true},
                      TypeCase{"Rgba8", PNG_COLOR_TYPE_RGBA, 8, false},
                      TypeCase{"Rgba16", PNG_COLOR_TYPE_RGBA, 16, false}),
    CaseName<TypeCase>);

// An indexed picture whose palette is not the one given: its entries are
// mapped (entry 4, of alpha 0, to the key); without a palette it keeps its
// own indices and colours.
PngPicture IndexedPicture() {
  PngPicture picture{4, 2, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2, 3, 3, 2, 1, 4}};
  for (const int index : kColourIndices) {
    const Rgba c = ColourOf(index);
    picture.plte.push_back(png_color{c.red, c.green, c.blue});
  }
  picture.plte.push_back(png_color{1, 2, 3});
  picture.alphas = {0xFF, 0xFF, 0xFF, 0xFF, 0};
  return picture;
}

TEST_F(ImageFileEntryTest, AnIndexedPictureIsMappedOntoTheGivenPalette) {
  const std::string path = Write(Encode(IndexedPicture()));
  ASSERT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, kKey, palette_.data()), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{20, 40, 60, 100}, {100, 60, 40, -1}}));
  const auto* table = reinterpret_cast<const KELVOCOLOR*>(static_cast<const std::uint8_t*>(PatSlots[0].info) + 40);
  EXPECT_EQ(table[60].red, palette_[60].red);
  EXPECT_EQ(table[60].green, palette_[60].green);
}

TEST_F(ImageFileEntryTest, WithoutAPaletteAnIndexedPictureKeepsItsOwn) {
  const std::string path = Write(Encode(IndexedPicture()));
  ASSERT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, -1, nullptr), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{0, 1, 2, 3}, {3, 2, 1, 4}}));
  const auto* table = reinterpret_cast<const KELVOCOLOR*>(static_cast<const std::uint8_t*>(PatSlots[0].info) + 40);
  EXPECT_EQ(table[2].red, ColourOf(60).red);
  EXPECT_EQ(table[4].blue, 3);
}

// An opaque pixel whose nearest colour is the key's takes the next nearest:
// a pattern must not get holes where the picture has none.
TEST_F(ImageFileEntryTest, AnOpaquePixelNeverTakesTheKey) {
  const Rgba keyColour = ColourOf(kKey);
  TrueColourPicture picture{2, 1, {keyColour, ColourOf(20)}};
  const std::string path = Write(TrueColourPngBytes(picture, false));
  ASSERT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, kKey, palette_.data()), 1);
  const std::vector<int> row = DecodeRuns(PatSlots[0])[0];
  EXPECT_NE(row[0], -1);
  EXPECT_EQ(row[1], 20);
}

// A 4 x 4 sheet of 2 x 2 cells, each of one palette colour: 20 40 / 60 100.
TEST_F(ImageFileEntryTest, SheetsOfTrueColourBmpsAreCutRowByRowFromTheTop) {
  TrueColourPicture sheet{4, 4, {}};
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      sheet.pixels.push_back(ColourOf(kColourIndices[static_cast<std::size_t>(y / 2 * 2 + x / 2)]));
    }
  }
  for (const int bits : {24, 32}) {
    SCOPED_TRACE(bits);
    const std::string path = Write(TrueColourBmpBytes(sheet, bits), "sheet.bmp");
    ASSERT_EQ(PatEntryImageFile(10, 8, path.c_str(), 2, 2, -1, palette_.data()), 4);
    for (std::size_t cell = 0; cell < 4; ++cell) {
      const int index = kColourIndices[cell];
      EXPECT_EQ(DecodeRuns(PatSlots[10 + cell]), (Rows{{index, index}, {index, index}}));
    }
    PatFreeAll(0);
  }
}

TEST_F(ImageFileEntryTest, EightBitBmpsRegisterAsPatEntryBitmapRegistersThem) {
  const Picture picture{3, 1, {7, 10, 11}};
  const std::string path = Write(IndexedBmpBytes(picture, palette_, 256), "eight.bmp");
  ASSERT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, -2, nullptr), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), (Rows{{7, 10, -1}}));
  // Mapped onto the same palette, an index keeps its colour (the search
  // never answers 8, 9, 246 or 247, the entries a palette display keeps).
  ASSERT_EQ(PatEntryImageFile(1, 1, path.c_str(), 0, 0, -1, palette_.data()), 1);
  const std::vector<int> row = DecodeRuns(PatSlots[1])[0];
  for (std::size_t x = 0; x < 3; ++x) {
    EXPECT_EQ(palette_[static_cast<std::size_t>(row[x])].red, palette_[picture.pixels[x]].red);
  }
}

struct RefusalCase {
  const char* name;
  Bytes bytes;
  bool withPalette;
  const char* reason;  // the notice's text after the file's quoted path
};

class RefusalTest : public ImageFileEntryTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, IsReportedWithTheFileAndNoticedWithTheReason) {
  const RefusalCase& c = GetParam();
  const std::string path = Write(c.bytes, "art.img");
  const NoticeRecorder notices;
  const Palette palette = TestPalette();
  EXPECT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, -1, c.withPalette ? palette.data() : nullptr), 0);
  EXPECT_EQ(PatCount, 0u);
  ASSERT_FALSE(errors_.Boxes().empty());
  EXPECT_EQ(errors_.Subjects().back(), "PatEntryName('" + path + "')");
  ASSERT_FALSE(notices.Notices().empty());
  EXPECT_EQ(notices.Notices().front().text, "'" + path + "' " + c.reason);
}

Bytes Truncated(Bytes bytes) {
  bytes.resize(bytes.size() / 2);
  return bytes;
}

Bytes RgbaPng() { return TrueColourPngBytes({1, 1, {Rgba{1, 2, 3, 4}}}, true); }

INSTANTIATE_TEST_SUITE_P(
    Files, RefusalTest,
    ::testing::Values(
        RefusalCase{"TrueColourWithoutPalette", RgbaPng(), false,
                    "is a true-colour image: give a palette to map it onto"},
        RefusalCase{"TrueColourBmpWithoutPalette", TrueColourBmpBytes({1, 1, {Rgba{1, 2, 3, 255}}}, 24), false,
                    "is a true-colour image: give a palette to map it onto"},
        RefusalCase{"TruncatedPng", Truncated(Encode(IndexedPicture())), true,
                    "is not a PNG this library reads (damaged PNG)"},
        RefusalCase{"NeitherPngNorBmp", Bytes{'G', 'I', 'F', '8', '9', 'a'}, true,
                    "is neither a PNG nor a BMP file"}),
    CaseName<RefusalCase>);

// Whichever block cannot be had (the decoded bitmap, a cell's runs, its
// colour map), nothing is left registered and the failure is reported
// against the file.
TEST_F(ImageFileEntryTest, OutOfMemoryAnywhereLeavesNothingBehind) {
  const std::string path = Write(TrueColourPngBytes({4, 4, std::vector<Rgba>(16, ColourOf(20))}, true));
  int failures = 0;
  for (int nth = 1; nth <= 20; ++nth) {
    SCOPED_TRACE(nth);
    errors_.Clear();
    platform::FailNthAllocation(nth);
    const std::int32_t registered = PatEntryImageFile(0, 4, path.c_str(), 2, 2, kKey, palette_.data());
    platform::FailNthAllocation(0);
    if (registered == 4) {
      PatFreeAll(0);
      continue;
    }
    ++failures;
    EXPECT_EQ(registered, 0);
    EXPECT_EQ(errors_.Subjects().back(), "PatEntryName('" + path + "')");
    EXPECT_EQ(PatCount, 0u);
    EXPECT_EQ(PatSourceEnd, 1);
  }
  // The file image, the run words and the cells' block of runs, at least.
  EXPECT_GE(failures, 3);
}

TEST_F(ImageFileEntryTest, AMissingFileIsNoticedWithTheSystemsReason) {
  const std::string path = (dir_.path() / "none.png").string();
  const NoticeRecorder notices;
  EXPECT_EQ(PatEntryImageFile(0, 1, path.c_str(), 0, 0, -1, nullptr), 0);
  ASSERT_EQ(notices.Notices().size(), 1u);
  EXPECT_EQ(notices.Notices()[0].text, "cannot open '" + path + "': No such file or directory");
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryName('" + path + "')"});
}

}  // namespace
}  // namespace kelvo::testing

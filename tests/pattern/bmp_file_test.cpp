/*
 * Checks how PatLoadBmpFile turns an 8-bit BMP file into one block: a 40-byte info header, a
 * 256-entry colour table and the pixel rows. Tests build the file's bytes with Bmp, patch them
 * where the case needs it, write them to a temporary directory and load that path. Good files are
 * compared with the bytes they came from; refused ones must give null. The fixture's ErrorRecorder
 * collects what the load reports, so a test can tell a silent null from a reported one.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cli/case_name.h"
#include "support/temp_dir.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/bmp_bytes.h"
#include "support/error_recorder.h"

namespace kelvo::testing {
namespace {

// The block goes back through PatFreeFile rather than delete. unique_ptr skips its deleter for
// null, so a failed load needs no special case.
struct FileFree {
  void operator()(void* block) const { PatFreeFile(block); }
};
using Image = std::unique_ptr<std::uint8_t, FileFree>;

class BmpFileTest : public ::testing::Test {
 protected:
  // The name is the same for every call, so a test that loops works with one file at a time.
  std::string Write(const Bytes& bytes) {
    const auto path = dir_.path() / "P.BMP";
    WriteFileBytes(path, bytes);
    return path.string();
  }
  Image Load(const std::string& path) {
    return Image(static_cast<std::uint8_t*>(PatLoadBmpFile(path.c_str())));
  }

  TempDir dir_;
  ErrorRecorder errors_;
};

// The block: header with biSize 40 and 256 colours, table, the rows as stored.
void ExpectImageOf(const std::uint8_t* image, const Bmp& bmp, int coloursRead) {
  EXPECT_EQ(Get32(image), 40u);
  EXPECT_EQ(static_cast<std::int32_t>(Get32(image + 4)), bmp.width);
  EXPECT_EQ(static_cast<std::int32_t>(Get32(image + 8)), bmp.height);
  EXPECT_EQ(Get32(image + 32), 256u);
  EXPECT_EQ(Get32(image + 36), 256u);
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* entry = image + 40 + 4 * i;
    // File entry i holds blue i + 1 and red 255 - i. Entry 254 gives 255 and 1; entry 255 wraps to
    // 0 and 0, which looks the same as an entry that was not read.
    const bool read = i < coloursRead;
    EXPECT_EQ(entry[0], read ? static_cast<std::uint8_t>(i + 1) : 0) << "entry " << i;
    EXPECT_EQ(entry[2], read ? 255 - i : 0) << "entry " << i;
  }
  const std::size_t rows = bmp.Stride() * static_cast<std::size_t>(bmp.Rows());
  // The expected rows are found through the pixel offset in the file's own bytes 10 to 13, so
  // tests that move the pixels and patch that field can still use this check. In the block they
  // start at 40 + 256 * 4 = 1064, however short the file's table was.
  EXPECT_EQ(std::memcmp(image + 1064, bmp.bytes.data() + Get32(bmp.bytes.data() + 10), rows), 0);
  EXPECT_EQ(platform::BlockSize(image), 1064 + rows);
}

TEST_F(BmpFileTest, LoadsHeaderTableAndRowsIntoOneBlock) {
  Bmp bmp;
  bmp.Build();
  const Image image = Load(Write(bmp.bytes));
  ASSERT_NE(image, nullptr);
  ExpectImageOf(image.get(), bmp, 256);
  EXPECT_TRUE(errors_.Boxes().empty());
}

// Cells are placed from the bottom-up rows, so a top-down file is turned over.
TEST_F(BmpFileTest, TakesTheSwappedTypeAndTurnsTopDownRowsOver) {
  Bmp topDown{.width = 6, .height = -3};
  topDown.Build();
  topDown.bytes[0] = 'M';
  topDown.bytes[1] = 'B';
  const Image image = Load(Write(topDown.bytes));
  ASSERT_NE(image, nullptr);
  // The height loses its sign because the rows now lie bottom-up: stored row 0 is file row 2, and
  // stored row 2 is file row 0.
  EXPECT_EQ(static_cast<std::int32_t>(Get32(image.get() + 8)), 3);
  const std::size_t stride = topDown.Stride();
  for (std::size_t r = 0; r < 3; ++r) {
    EXPECT_EQ(std::memcmp(image.get() + 1064 + r * stride,
                          topDown.bytes.data() + topDown.PixelOffset() + (2 - r) * stride, stride),
              0)
        << "stored row " << r;
  }
}

TEST_F(BmpFileTest, FewerColoursLeaveTheRestBlack) {
  Bmp bmp{.width = 3, .height = 2, .colours = 16};
  bmp.Build();
  const Image image = Load(Write(bmp.bytes));
  ASSERT_NE(image, nullptr);
  ExpectImageOf(image.get(), bmp, 16);
}

// Image tools write the longer info headers by default; the table follows
// the header, whatever its size, and must arrive whole and in place.
TEST_F(BmpFileTest, TheColourTableFollowsAnInfoHeaderOfAnySize) {
  // The table starts at 14 + infoSize, so at 54, 122 and 138. The block's own header stays 40
  // bytes in all three cases.
  for (const std::uint32_t infoSize : {40u, 108u, 124u}) {
    SCOPED_TRACE(infoSize);
    Bmp bmp{.width = 3, .height = 2, .infoSize = infoSize};
    bmp.Build();
    const Image image = Load(Write(bmp.bytes));
    ASSERT_NE(image, nullptr);
    ExpectImageOf(image.get(), bmp, 256);
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(BmpFileTest, PixelOffsetCutsAColourTableThatClaimsMore) {
  // biClrUsed 0 claims 256 entries; the pixels start after 10 entries and 3
  // bytes, so only the 10 whole entries are read.
  Bmp bmp{.width = 4, .height = 2, .colours = 10};
  bmp.Build();
  Put(bmp.bytes, Bmp::kInfo + 32, 0, 4);
  // The filler is not zero, so reading a partial eleventh entry would show up as a colour where
  // black is expected. With the offset moved to 97, (97 - 54) / 4 gives 10 entries and 3 bytes
  // over.
  bmp.bytes.insert(bmp.bytes.begin() + static_cast<std::ptrdiff_t>(bmp.PixelOffset()), 3, 0xEE);
  Put(bmp.bytes, 10, static_cast<std::uint32_t>(bmp.PixelOffset() + 3), 4);
  const Image image = Load(Write(bmp.bytes));
  ASSERT_NE(image, nullptr);
  ExpectImageOf(image.get(), bmp, 10);
}

// The rows are read from the pixel offset even where a whole table lies
// before them, with bytes between the two.
TEST_F(BmpFileTest, RowsComeFromThePixelOffsetPastAGapAfterAWholeTable) {
  // The rows start at 1079, 1082 and 2078. A gap of 1 leaves them unaligned, and a gap of 4 is
  // exactly the size of one more table entry.
  for (const std::uint32_t gap : {1u, 4u, 1000u}) {
    SCOPED_TRACE(gap);
    Bmp bmp{.width = 5, .height = 3};
    bmp.Build();
    bmp.bytes.insert(bmp.bytes.begin() + static_cast<std::ptrdiff_t>(bmp.PixelOffset()), gap, 0xEE);
    Put(bmp.bytes, 10, static_cast<std::uint32_t>(bmp.PixelOffset() + gap), 4);
    const Image image = Load(Write(bmp.bytes));
    ASSERT_NE(image, nullptr);
    ExpectImageOf(image.get(), bmp, 256);
  }
}

TEST_F(BmpFileTest, MissingFileGivesNullWithoutAReport) {
  EXPECT_EQ(Load((dir_.path() / "none.bmp").string()), nullptr);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(BmpFileTest, OutOfMemoryReportsThePath) {
  Bmp bmp;
  const std::string path = Write(bmp.Build().bytes);
  // Armed only after the file is written, so that the failure falls in the load; the 0 below
  // switches it off again.
  platform::FailNthAllocation(1);
  EXPECT_EQ(Load(path), nullptr);
  platform::FailNthAllocation(0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{path});
  ASSERT_EQ(errors_.Boxes().size(), 1u);
  EXPECT_NE(errors_.Boxes()[0].text.find("メモリ不足です"), std::string::npos);
}

struct BadFileCase {
  const char* name;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*spoil)(Bytes& bytes);
  friend void PrintTo(const BadFileCase& c, std::ostream* os) { *os << c.name; }
};

class BmpFileRefuses : public BmpFileTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BmpFileRefuses, ReportsFileOpenWithThePath) {
  Bmp bmp;
  bmp.Build();
  // Must follow Build, which fills the bytes that the case then damages.
  GetParam().spoil(bmp.bytes);
  const std::string path = Write(bmp.bytes);
  EXPECT_EQ(Load(path), nullptr);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{path});
  // Stops the test here if there is no box, since the next line indexes the first one.
  ASSERT_EQ(errors_.Boxes().size(), 1u);
  EXPECT_NE(errors_.Boxes()[0].text.find("ファイルのオープンに失敗しました"), std::string::npos);
}

constexpr std::size_t kInfo = Bmp::kInfo;

// Each case starts from a file that would load and breaks one property of it. 0xFFFFFFFB is a
// width of -5, 0x80000000 is a height whose negation does not fit in 32 bits, and 54 + 100 bytes
// leave only 25 of the 256 table entries.
INSTANTIATE_TEST_SUITE_P(
    Files, BmpFileRefuses,
    ::testing::Values(
        BadFileCase{"Empty", [](Bytes& b) { b.clear(); }},
        BadFileCase{"FileHeaderCut", [](Bytes& b) { b.resize(10); }},
        BadFileCase{"InfoHeaderCut", [](Bytes& b) { b.resize(40); }},
        BadFileCase{"OtherType", [](Bytes& b) { b[0] = 'P'; }},
        BadFileCase{"TwentyFourBit", [](Bytes& b) { Put(b, kInfo + 14, 24, 2); }},
        BadFileCase{"Compressed", [](Bytes& b) { Put(b, kInfo + 16, 1, 4); }},
        BadFileCase{"TwoPlanes", [](Bytes& b) { Put(b, kInfo + 12, 2, 2); }},
        BadFileCase{"WidthZero", [](Bytes& b) { Put(b, kInfo + 4, 0, 4); }},
        BadFileCase{"WidthNegative", [](Bytes& b) { Put(b, kInfo + 4, 0xFFFFFFFB, 4); }},
        BadFileCase{"HeightZero", [](Bytes& b) { Put(b, kInfo + 8, 0, 4); }},
        BadFileCase{"RowsCut", [](Bytes& b) { b.pop_back(); }},
        BadFileCase{"HugeWidth", [](Bytes& b) { Put(b, kInfo + 4, 0x7FFFFFFF, 4); }},
        BadFileCase{"HugeHeight", [](Bytes& b) { Put(b, kInfo + 8, 0x7FFFFFFF, 4); }},
        BadFileCase{"MostNegativeHeight", [](Bytes& b) { Put(b, kInfo + 8, 0x80000000, 4); }},
        BadFileCase{"HugeWidthTimesHeight",
                    [](Bytes& b) {
                      // 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits, so a size computed that
                      // narrowly would seem to fit the file.
                      Put(b, kInfo + 4, 0x10000, 4);
                      Put(b, kInfo + 8, 0x10000, 4);
                    }},
        BadFileCase{"PixelOffsetPastTheEnd", [](Bytes& b) { Put(b, 10, 0xFFFFFFF0, 4); }},
        BadFileCase{"PixelOffsetInsideTheHeaders", [](Bytes& b) { Put(b, 10, 20, 4); }},
        BadFileCase{"ColourTableCut", [](Bytes& b) { b.resize(54 + 100); }},
        BadFileCase{"CoreInfoHeader", [](Bytes& b) { Put(b, kInfo, 12, 4); }},
        BadFileCase{"InfoHeaderPastThePixels", [](Bytes& b) { Put(b, kInfo, 0xFFFFFF00, 4); }}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

// Snapshots that once aborted the process or wrote files no reader decodes.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "support/temp_dir.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

class SnapshotFaultTest : public ContextTest {
 protected:
  void TearDown() override {
    ContextTest::TearDown();
    KelvoBytesPerPixel = savedBytesPerPixel_;
    KelvoNoPalette = savedNoPalette_;
    KelvoSetPixelMasks(savedMasks_[0], savedMasks_[1], savedMasks_[2]);
  }

  // A w × h surface whose pixel (x, y) holds PixelAt(x, y) at `bytesPerPixel` bytes.
  void MakeSurface(int32_t bytesPerPixel, int32_t w, int32_t h) {
    // Must precede KelvoInit and KelvoSize, which lay out the surface by this width.
    KelvoBytesPerPixel = bytesPerPixel;
    platform::SetModuleHidden("GDI32", true);  // global memory takes any pixel width
    KelvoInit(&a_);
    FillColours(a_);
    KelvoSize(&a_, w, h, KELVO_NO_PATTERN, nullptr);
    ASSERT_EQ(a_.width, w);
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const uint32_t value = PixelAt(x, y);
        // Copies the low bytes of the value, so narrower pixels hold its lower part: pixel (2, 1)
        // is 0xA1B2C312, stored as 0xC312 at 2 bytes.
        std::memcpy(a_.bits + a_.topOffset + y * a_.pitch + x * bytesPerPixel, &value,
                    static_cast<std::size_t>(bytesPerPixel));
      }
    }
  }
  // The upper bytes differ from one another, so a pixel cut to one byte or written in the wrong
  // order shows up.
  static uint32_t PixelAt(int32_t x, int32_t y) {
    return 0xA1B2C300u + static_cast<uint32_t>(16 * y + x);
  }
  static uint32_t Field(const std::vector<uint8_t>& file, std::size_t at, std::size_t size) {
    // Starts at 0 because fewer than 4 bytes may be copied; the rest must read as zero.
    uint32_t v = 0;
    std::memcpy(&v, file.data() + at, size);
    return v;
  }
  std::filesystem::path Target() const { return dir_.path() / "SNAP.BMP"; }
  bool FolderHoldsOnly(const std::vector<std::string>& names) const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
      found.push_back(entry.path().filename().string());
    }
    // Compares in the order the folder is listed, which is unspecified, so it suits lists of at
    // most one name.
    return found == names;
  }

  TempDir dir_;
  int32_t savedBytesPerPixel_ = KelvoBytesPerPixel;
  int32_t savedNoPalette_ = KelvoNoPalette;
  const uint32_t savedMasks_[3] = {KelvoPixelMasks[0], KelvoPixelMasks[1], KelvoPixelMasks[2]};
};

// Zoom -1 once threw std::length_error and zoom 2^30 overflowed to an empty
// "successful" file.
TEST_F(SnapshotFaultTest, ZoomWhoseOutputCannotBeDescribedIsRefusedAndWritesNothing) {
  MakeSurface(1, 100, 50);
  // Even 1 << 20, the smallest positive zoom here, gives 104857600 columns by 52428800 rows, far
  // beyond a 32-bit file size.
  for (int32_t zoom : {-1, std::numeric_limits<int32_t>::min(), 1 << 30,
                       std::numeric_limits<int32_t>::max(), 1 << 20}) {
    SCOPED_TRACE(zoom);
    a_.zoom = zoom;
    EXPECT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 0);
    // Checks the whole folder and not just the target, so a leftover temporary file would fail
    // too.
    EXPECT_TRUE(FolderHoldsOnly({}));
  }

  WriteFileBytes(Target(), {'o', 'l', 'd'});
  a_.zoom = -1;
  EXPECT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 0);
  // A refused save must leave an existing file as it was, so the zoom has to be judged before the
  // target is opened for writing.
  EXPECT_EQ(ReadFileBytes(Target()), (std::vector<uint8_t>{'o', 'l', 'd'}));
  EXPECT_TRUE(FolderHoldsOnly({"SNAP.BMP"}));

  // A large zoom whose file still fits the 32-bit size field is written.
  a_.zoom = 8;
  EXPECT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 1);
  // 8 times 100 x 50 is 800 x 400. The 1078 bytes before the pixels are 14 + 40 of headers and 256
  // palette entries of 4 bytes.
  EXPECT_EQ(ReadFileBytes(Target()).size(), 800u * 400 + 1078);
}

TEST_F(SnapshotFaultTest, NoMemoryForTheRowBufferFailsWithoutAFile) {
  MakeSurface(1, 100, 50);
  a_.zoom = 2;
  platform::FailNthAllocation(1);
  const int32_t result = KelvoSaveBMP(&a_, nullptr, Target().c_str());
  // Switched off before any check runs, so that no later allocation is failed.
  platform::FailNthAllocation(0);

  EXPECT_EQ(result, 0);
  EXPECT_TRUE(FolderHoldsOnly({}));
  // The same save now succeeds, which shows that the failure came from the allocation and left the
  // context usable.
  EXPECT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 1);
}

// Wide pixels were written one byte each under a 32-bit header.
TEST_F(SnapshotFaultTest, WidePixelsAreWrittenAtTheWidthTheHeaderGives) {
  constexpr int32_t kW = 3, kH = 4;
  struct Case {
    int32_t bytesPerPixel;
    int32_t zoom;
  };
  KelvoSetPixelMasks(0, 0, 0);  // bit fields have a test of their own
  for (const Case& c : {Case{4, 1}, Case{4, 2}, Case{4, 0}, Case{2, 1}, Case{2, 3}, Case{3, 1}}) {
    SCOPED_TRACE(::testing::Message() << c.bytesPerPixel << " bytes, zoom " << c.zoom);
    if (a_.self == &a_) KelvoEnd(&a_);
    a_ = KELVO{};
    MakeSurface(c.bytesPerPixel, kW, kH);
    a_.zoom = c.zoom;
    ASSERT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 1);
    const std::vector<uint8_t> file = ReadFileBytes(Target());

    const int32_t outW = c.zoom == 0 ? kW / 2 : kW * c.zoom;
    const int32_t outH = c.zoom == 0 ? kH / 2 : kH * c.zoom;
    const std::size_t rowSize = static_cast<std::size_t>(outW * c.bytesPerPixel + 3) / 4 * 4;
    ASSERT_EQ(file.size(), 54 + rowSize * static_cast<std::size_t>(outH));
    EXPECT_EQ(Field(file, 2, 4), file.size());
    EXPECT_EQ(Field(file, 10, 4), 54u);
    EXPECT_EQ(Field(file, 18, 4), static_cast<uint32_t>(outW));
    EXPECT_EQ(Field(file, 22, 4), static_cast<uint32_t>(outH));
    EXPECT_EQ(Field(file, 28, 2), static_cast<uint32_t>(8 * c.bytesPerPixel));

    const uint32_t mask = c.bytesPerPixel == 4 ? 0xFFFFFFFFu : (1u << (8 * c.bytesPerPixel)) - 1;
    for (int32_t y = 0; y < outH; ++y) {
      // Half size keeps every second pixel of every second line, from the bottom line.
      const int32_t sourceY = c.zoom == 0 ? kH - 1 - 2 * (outH - 1 - y) : y / c.zoom;
      const std::size_t row = 54 + static_cast<std::size_t>(outH - 1 - y) * rowSize;
      for (int32_t x = 0; x < outW; ++x) {
        const int32_t sourceX = c.zoom == 0 ? 2 * x : x / c.zoom;
        ASSERT_EQ(Field(file, row + static_cast<std::size_t>(x * c.bytesPerPixel),
                        static_cast<std::size_t>(c.bytesPerPixel)),
                  PixelAt(sourceX, sourceY) & mask)
            << "output pixel " << x << ", " << y;
      }
      for (std::size_t pad = static_cast<std::size_t>(outW * c.bytesPerPixel); pad < rowSize;
           ++pad) {
        EXPECT_EQ(file[row + pad], 0);
      }
    }
  }
}

// A reader's view of a wide snapshot's first pixel, as 8-bit red, green and
// blue: through the file's bit fields, or the plain format's fixed layout
// (5-5-5 for 16 bits, 8-8-8 for 32).
struct Rgb {
  uint32_t red, green, blue;
  bool operator==(const Rgb&) const = default;
};
Rgb ReadFirstPixel(const std::vector<uint8_t>& file) {
  auto field = [&](std::size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  const uint32_t bits = file[28];
  uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
  if (bits == 32) masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
  if (field(30) == KELVO_BI_BITFIELDS) {
    for (int c = 0; c < 3; ++c) masks[c] = field(54 + 4 * static_cast<std::size_t>(c));
  }
  uint32_t value = 0;
  std::memcpy(&value, file.data() + field(10), bits / 8);
  uint32_t rgb[3];
  for (int c = 0; c < 3; ++c) {
    const int shift = std::countr_zero(masks[c]);
    const uint32_t top = masks[c] >> shift;
    rgb[c] = ((value & masks[c]) >> shift) * 255 / top;
  }
  return {rgb[0], rgb[1], rgb[2]};
}

// A 5-6-5 snapshot was written as plain 16-bit, which readers take as
// 5-5-5: mid grey read back as dark blue.
TEST_F(SnapshotFaultTest, WidePixelsReadBackInTheirOwnColours) {
  struct Case {
    const char* name;
    int32_t bytesPerPixel;
    uint32_t masks[3];
    uint32_t greyValue;  // 16/31 or 128/255 of each channel, in the masks
    Rgb grey;
  };
  const Case cases[] = {
      {"5-6-5", 2, {0xF800, 0x07E0, 0x001F}, 0x8410, {131, 129, 131}},
      {"5-5-5", 2, {0x7C00, 0x03E0, 0x001F}, 0x4210, {131, 131, 131}},
      {"8-8-8", 4, {0xFF0000, 0x00FF00, 0x0000FF}, 0x808080, {128, 128, 128}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (a_.self == &a_) KelvoEnd(&a_);
    a_ = KELVO{};
    KelvoSetPixelMasks(c.masks[0], c.masks[1], c.masks[2]);
    MakeSurface(c.bytesPerPixel, 1, 1);
    std::memcpy(a_.bits + a_.topOffset, &c.greyValue, static_cast<std::size_t>(c.bytesPerPixel));
    a_.zoom = 1;
    ASSERT_EQ(KelvoSaveBMP(&a_, nullptr, Target().c_str()), 1);
    const std::vector<uint8_t> file = ReadFileBytes(Target());

    ASSERT_EQ(file.size(), 66u + 4);
    EXPECT_EQ(Field(file, 2, 4), file.size());
    EXPECT_EQ(Field(file, 10, 4), 66u) << "the pixels follow the three masks";
    EXPECT_EQ(Field(file, 30, 4), static_cast<uint32_t>(KELVO_BI_BITFIELDS));
    EXPECT_EQ(ReadFirstPixel(file), c.grey);
  }
}

}  // namespace
}  // namespace kelvo::testing

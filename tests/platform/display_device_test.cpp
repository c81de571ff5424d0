/*
 * Runs the in-memory display device through its table of operations and checks what each call
 * answers and what pixels it leaves. The fixture makes one device per test and releases it
 * afterwards, comparing the count of live objects before and after. Tests that depend on a pixel
 * depth first take exclusive use of the screen and set a mode, because surfaces take their format
 * from the current mode; the others run on the 32-bit desktop. Pixels go in and out through lock
 * and unlock, so a surface must be neither locked nor lent out as a DC when the helpers read or
 * write it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvo/platform/display.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/window.h"
#include "kelvo/platform/wing.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

using Rows = std::vector<std::vector<std::uint32_t>>;

// Each test gets a fresh in-memory device on a 32-bit desktop, and must
// leave no device object behind.
class DisplayDeviceTest : public DisplayTest {
 protected:
  void SetUp() override {
    ResetMemoryDisplayDevice();
    // The count is taken before the device is made, so the device itself must be gone again for
    // TearDown to find the same number.
    liveAtStart_ = LiveDisplayObjectCount();
    ASSERT_EQ(CreateMemoryDisplayDevice(&device_), KELVO_DISPLAY_OK);
  }
  void TearDown() override {
    // The reset comes before the release so that a failure hook armed by the test is no longer in
    // force while the device is taken down.
    ResetMemoryDisplayDevice();
    // Null here means that creation failed or that the test released the device itself and cleared
    // the pointer.
    if (device_) {
      EXPECT_EQ(ops().releaseDevice(device_), KELVO_DISPLAY_OK);
    }
    // Releasing the device also releases what it made, so a surface the test did not release
    // itself does not upset this count.
    EXPECT_EQ(LiveDisplayObjectCount(), liveAtStart_) << "a device object was left alive";
    DisplayTest::TearDown();
  }

  const DisplayDeviceOperations& ops() const { return *device_->operations; }

  // The mode is taken by value so that a test can pass a braced mode directly; the operation gets
  // the address of this copy, which lives until the call returns.
  DisplayResult SetMode(DisplayMode mode) const { return ops().setMode(device_, &mode); }

  // Exclusive use of the screen for window_, in the given mode.
  void EnterMode(const DisplayMode& mode) {
    // Exclusive use has to come first, since setMode is refused without it. A failed ASSERT leaves
    // only this helper, so the test that called it carries on.
    ASSERT_EQ(ops().setExclusive(device_, HandleOf(&window_)), KELVO_DISPLAY_OK);
    ASSERT_EQ(SetMode(mode), KELVO_DISPLAY_OK);
  }

  // Uses EXPECT because ASSERT can't be used in a function that returns a value. Surfaces go to
  // system memory unless the test asks otherwise, which keeps them out of the video memory budget
  // and untouched by mode changes.
  KELVODISPLAYSURFACE MakeSurface(int width, int height,
                                  DisplayMemory memory = KELVO_DISPLAY_SYSTEM_MEMORY) {
    KELVODISPLAYSURFACE surface = nullptr;
    EXPECT_EQ(ops().createSurface(device_, width, height, memory, &surface), KELVO_DISPLAY_OK);
    return surface;
  }

  // Pixel values row by row, through a lock.
  Rows Read(KELVODISPLAYSURFACE surface) {
    DisplayLockedPixels locked{};
    // A refused lock gives no rows at all, so a comparison with an expected picture fails instead
    // of passing on stale data.
    if (ops().lock(surface, &locked) != KELVO_DISPLAY_OK) return {};
    Rows rows(locked.height, std::vector<std::uint32_t>(locked.width));
    for (int y = 0; y < locked.height; ++y) {
      for (int x = 0; x < locked.width; ++x) rows[y][x] = Pixel(locked, x, y);
    }
    EXPECT_EQ(ops().unlock(surface), KELVO_DISPLAY_OK);
    return rows;
  }

  // Stores the rows from the top left corner and leaves the other pixels alone. The rows must fit
  // the surface, as they are not compared with the locked width and height.
  void Write(KELVODISPLAYSURFACE surface, const Rows& rows) {
    DisplayLockedPixels locked{};
    ASSERT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_OK);
    for (std::size_t y = 0; y < rows.size(); ++y) {
      for (std::size_t x = 0; x < rows[y].size(); ++x) {
        SetPixel(locked, static_cast<int>(x), static_cast<int>(y), rows[y][x]);
      }
    }
    ASSERT_EQ(ops().unlock(surface), KELVO_DISPLAY_OK);
  }

  // Rows are found by pitch, not by width, because they may be padded. The bytes are taken from
  // the highest address down, so the lowest address ends up as the low byte: at 16 bits, bytes
  // 0x34, 0x12 give 0x1234.
  static std::uint32_t Pixel(const DisplayLockedPixels& locked, int x, int y) {
    const std::uint8_t* p = locked.pixels + y * locked.pitch + x * locked.bitsPerPixel / 8;
    std::uint32_t value = 0;
    for (int i = locked.bitsPerPixel / 8 - 1; i >= 0; --i) value = (value << 8) | p[i];
    return value;
  }
  // The reverse of Pixel: the low byte goes to the lowest address, and bits of the value above the
  // pixel's depth are dropped.
  static void SetPixel(const DisplayLockedPixels& locked, int x, int y, std::uint32_t value) {
    std::uint8_t* p = locked.pixels + y * locked.pitch + x * locked.bitsPerPixel / 8;
    for (int i = 0; i < locked.bitsPerPixel / 8; ++i)
      p[i] = static_cast<std::uint8_t>(value >> (8 * i));
  }

  KELVODISPLAYDEVICE device_ = nullptr;
  // The size matters to the clipper test, which expects drawing to stop after column 63 and row
  // 47.
  HeadlessWindow window_{64, 48};
  int liveAtStart_ = 0;
};

// Follows the life of a mode: listed, refused without exclusive use, set, then given back. A mode
// is set only when both conditions hold, so each refusal is tried with the other condition met.
TEST_F(DisplayDeviceTest, ModesAreListedAndOnlyAListedOneIsSetUnderExclusiveUse) {
  const DisplayMode modes[] = {{640, 480, 8}, {800, 600, 16}};
  SetDisplayModes(modes);
  std::vector<DisplayMode> listed;
  ASSERT_EQ(ops().listModes(
                device_,
                [](void* context, const DisplayMode* mode) {
                  // A lambda without captures can be passed as a plain function pointer, so the
                  // vector travels through the context argument. The modes must arrive in the
                  // order they were given.
                  static_cast<std::vector<DisplayMode>*>(context)->push_back(*mode);
                },
                &listed),
            KELVO_DISPLAY_OK);
  EXPECT_EQ(listed, (std::vector<DisplayMode>{modes[0], modes[1]}));

  EXPECT_EQ(ops().setMode(device_, &modes[1]), KELVO_DISPLAY_FAILED) << "not exclusive yet";
  ASSERT_EQ(ops().setExclusive(device_, HandleOf(&window_)), KELVO_DISPLAY_OK);
  EXPECT_EQ(ExclusiveDisplayWindow(), HandleOf(&window_));
  // This has the desktop's size but 8 bits instead of 32, and no entry in the list matches it.
  EXPECT_EQ(SetMode({1024, 768, 8}), KELVO_DISPLAY_FAILED) << "not listed";
  ASSERT_EQ(ops().setMode(device_, &modes[1]), KELVO_DISPLAY_OK);
  EXPECT_EQ(CurrentDisplayMode(), modes[1]);

  // Exclusive use belongs to one device at a time, so even the same window is refused when it
  // comes through a second device.
  KELVODISPLAYDEVICE other = nullptr;
  ASSERT_EQ(CreateMemoryDisplayDevice(&other), KELVO_DISPLAY_OK);
  EXPECT_EQ(other->operations->setExclusive(other, HandleOf(&window_)), KELVO_DISPLAY_FAILED)
      << "the screen is taken";
  EXPECT_EQ(other->operations->releaseDevice(other), KELVO_DISPLAY_OK);

  // Restoring the mode and dropping exclusive use are separate steps here, so that the desktop
  // mode is seen to return before the screen is let go.
  ASSERT_EQ(ops().restoreMode(device_), KELVO_DISPLAY_OK);
  EXPECT_EQ(CurrentDisplayMode(), (DisplayMode{1024, 768, 32}));
  ASSERT_EQ(ops().setExclusive(device_, nullptr), KELVO_DISPLAY_OK);
  EXPECT_EQ(ExclusiveDisplayWindow(), nullptr);
}

TEST_F(DisplayDeviceTest, SurfacesTakeTheFormatOfTheModeTheyAreMadeIn) {
  struct Case {
    int bits;
    DisplayPixelFormat format;
  };
  // The 8-bit format has no masks because its pixels are palette indexes. The 16-bit one uses five
  // bits per colour: 0x7C00 is bits 10 to 14, 0x03E0 bits 5 to 9 and 0x001F bits 0 to 4, which
  // leaves the top bit unused.
  const Case cases[] = {{8, {8, 0, 0, 0}},
                        {16, {16, 0x7C00, 0x03E0, 0x001F}},
                        {32, {32, 0xFF0000, 0x00FF00, 0x0000FF}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    // The mode has to be set before the surfaces are made, and both are released at the end of the
    // round so that the next depth starts with no primary.
    EnterMode({640, 480, c.bits});
    KELVODISPLAYSURFACE primary = nullptr;
    ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
    KELVODISPLAYSURFACE surface = MakeSurface(5, 3);
    for (KELVODISPLAYSURFACE s : {primary, surface}) {
      DisplayPixelFormat format{};
      ASSERT_EQ(ops().pixelFormat(s, &format), KELVO_DISPLAY_OK);
      EXPECT_EQ(format.bitsPerPixel, c.format.bitsPerPixel);
      EXPECT_EQ(format.redMask, c.format.redMask);
      EXPECT_EQ(format.greenMask, c.format.greenMask);
      EXPECT_EQ(format.blueMask, c.format.blueMask);
    }
    DisplayLockedPixels locked{};
    ASSERT_EQ(ops().lock(primary, &locked), KELVO_DISPLAY_OK);
    EXPECT_EQ(locked.width, 640);
    EXPECT_EQ(locked.height, 480);
    EXPECT_EQ(locked.bitsPerPixel, c.bits);
    EXPECT_EQ(ops().unlock(primary), KELVO_DISPLAY_OK);
    EXPECT_EQ(ops().releaseSurface(surface), KELVO_DISPLAY_OK);
    EXPECT_EQ(ops().releaseSurface(primary), KELVO_DISPLAY_OK);
  }
}

// The two handles stay the same while the pages behind them change places. Filling the primary
// with 3 and the back buffer with 7 tells the pages apart: one flip shows 7 and puts 3 behind, and
// a second flip brings 3 back to the front.
TEST_F(DisplayDeviceTest, FlippingPrimaryHasOneBackBufferAndFlipSwapsThePages) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  KELVODISPLAYSURFACE back = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, true, &primary), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().attachedBackBuffer(primary, &back), KELVO_DISPLAY_OK);
  KELVODISPLAYSURFACE second = nullptr;
  EXPECT_EQ(ops().createPrimary(device_, true, &second), KELVO_DISPLAY_FAILED) << "one primary";
  EXPECT_EQ(ops().releaseSurface(back), KELVO_DISPLAY_FAILED) << "it goes with the primary";

  ASSERT_EQ(ops().fill(primary, nullptr, 3), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().fill(back, nullptr, 7), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().flip(primary), KELVO_DISPLAY_OK);
  // The last pixel of the screen is checked here and the first one elsewhere, so a flip that moved
  // only part of the page would show.
  EXPECT_EQ(Read(primary)[479][639], 7u);
  EXPECT_EQ(Read(back)[0][0], 3u);
  ASSERT_EQ(ops().flip(primary), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(primary)[0][0], 3u);
  // The reads in between go through a lock and count as neither flips nor fills.
  EXPECT_EQ(DisplayCounters().flips, 2);
  EXPECT_EQ(DisplayCounters().fills, 2);

  DisplayLockedPixels locked{};
  // A lock on either page has to stop the flip, since the caller holds a pointer into the page
  // that would move to the front.
  ASSERT_EQ(ops().lock(back, &locked), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().flip(primary), KELVO_DISPLAY_FAILED) << "the back buffer is locked";
  EXPECT_EQ(ops().unlock(back), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().flipToDesktop(device_), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().releaseSurface(primary), KELVO_DISPLAY_OK);

  // Only one primary may exist, so the flipping one had to be released first. This one has no back
  // buffer, which makes both asking for it and flipping fail.
  ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().attachedBackBuffer(primary, &back), KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().flip(primary), KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().releaseSurface(primary), KELVO_DISPLAY_OK);
}

TEST_F(DisplayDeviceTest, VideoMemoryRunsOutWhereSystemMemoryDoesNot) {
  // The desktop has 32 bits per pixel, so one surface takes 16 * 16 * 4 = 1024 bytes and the
  // budget of 2048 is used up by exactly two.
  constexpr std::size_t kSurfaceBytes = 16 * 16 * 4;
  SetVideoMemoryBudget(2 * kSurfaceBytes);
  KELVODISPLAYSURFACE first = MakeSurface(16, 16, KELVO_DISPLAY_VIDEO_MEMORY);
  KELVODISPLAYSURFACE second = MakeSurface(16, 16, KELVO_DISPLAY_VIDEO_MEMORY);
  EXPECT_EQ(VideoMemoryInUse(), 2 * kSurfaceBytes);
  KELVODISPLAYSURFACE third = nullptr;
  EXPECT_EQ(ops().createSurface(device_, 16, 16, KELVO_DISPLAY_VIDEO_MEMORY, &third),
            KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY);
  EXPECT_EQ(third, nullptr);
  // System memory does not count against the budget, so this works while video memory is full.
  KELVODISPLAYSURFACE system = MakeSurface(16, 16, KELVO_DISPLAY_SYSTEM_MEMORY);
  EXPECT_NE(system, nullptr);
  KELVODISPLAYSURFACE primary = nullptr;
  EXPECT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY)
      << "the primary lives in video memory too";

  // Giving back the first surface frees 1024 bytes, just enough for another of the same size.
  ASSERT_EQ(ops().releaseSurface(first), KELVO_DISPLAY_OK);
  third = MakeSurface(16, 16, KELVO_DISPLAY_VIDEO_MEMORY);
  EXPECT_NE(third, nullptr);
  // The first surface is left out because it is already released. The use must fall to exactly
  // zero, which shows that the refused calls charged nothing.
  for (KELVODISPLAYSURFACE s : {second, third, system}) ops().releaseSurface(s);
  EXPECT_EQ(VideoMemoryInUse(), 0u);
}

TEST_F(DisplayDeviceTest, LockGivesPixelsAndPitchAndKeepsOtherUsersOut) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE surface = MakeSurface(5, 3);
  DisplayLockedPixels locked{};
  ASSERT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_OK);
  // Five pixels of one byte each round up to a pitch of 8.
  EXPECT_EQ(locked.pitch, 8) << "rows padded to 4 bytes";
  EXPECT_EQ(locked.width, 5);
  EXPECT_EQ(locked.height, 3);
  // Offset 2 * 8 + 4 = 20 is the last pixel of the last row. Stepping by the width instead would
  // give 14, which lies in the padding of row 1, and the read below would not find 42.
  locked.pixels[2 * locked.pitch + 4] = 42;

  DisplayLockedPixels again{};
  KELVODC dc = nullptr;
  // The lock is exclusive: a second lock, a drawing call and a DC are each refused until it is
  // given back.
  EXPECT_EQ(ops().lock(surface, &again), KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().fill(surface, nullptr, 1), KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_FAILED);
  ASSERT_EQ(ops().unlock(surface), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().unlock(surface), KELVO_DISPLAY_FAILED) << "not locked";
  EXPECT_EQ(Read(surface)[2][4], 42u);
  ops().releaseSurface(surface);
}

TEST_F(DisplayDeviceTest, FillWritesTheValueInsideTheSurfaceOnly) {
  KELVODISPLAYSURFACE surface = MakeSurface(3, 3);  // the 32-bit desktop
  // The right and bottom edges are not part of the rectangle, and the part outside the surface is
  // cut off, so (-2, -2)-(2, 2) covers the top left 2 by 2 pixels. The rest keep the zero a new
  // surface starts with.
  const KELVORECT rect{-2, -2, 2, 2};
  ASSERT_EQ(ops().fill(surface, &rect, 0x00ABCDEF), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(surface), (Rows{{0xABCDEF, 0xABCDEF, 0}, {0xABCDEF, 0xABCDEF, 0}, {0, 0, 0}}));
  ops().releaseSurface(surface);
}

TEST_F(DisplayDeviceTest, KeyedCopiesLeaveOutKeyPixelsWhetherFastOrNot) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE source = MakeSurface(3, 2);
  KELVODISPLAYSURFACE destination = MakeSurface(4, 3);
  Write(source, {{1, 9, 2}, {9, 3, 9}});
  ASSERT_EQ(ops().setColourKey(source, 9), KELVO_DISPLAY_OK);
  // The source lands one column and one row in, and its 9s are the key. Its first row 1, 9, 2
  // therefore turns 5, 5, 5 into 1, 5, 2, with the background showing through where the 9 was.
  const Rows expected = {{5, 5, 5, 5}, {5, 1, 5, 2}, {5, 5, 3, 5}};
  const KELVORECT from{0, 0, 3, 2};
  const KELVORECT to{1, 1, 4, 3};

  ASSERT_EQ(ops().fill(destination, nullptr, 5), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().copy(destination, &to, source, &from, KELVO_DISPLAY_COPY_SOURCE_KEY), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(destination), expected) << "copy";

  // Filling again wipes the first result, so the fast copy is judged on its own.
  ASSERT_EQ(ops().fill(destination, nullptr, 5), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().copyFast(destination, 1, 1, source, &from, KELVO_DISPLAY_COPY_SOURCE_KEY),
            KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(destination), expected) << "fast copy";

  // No refill is needed, as an unkeyed copy writes each of the six pixels it covers. The source
  // still has its key, but without the flag the key is ignored and the 9s come across.
  ASSERT_EQ(ops().copyFast(destination, 1, 1, source, &from, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(destination), (Rows{{5, 5, 5, 5}, {5, 1, 9, 2}, {5, 9, 3, 9}})) << "unkeyed";
  EXPECT_EQ(DisplayCounters().copies, 1);
  EXPECT_EQ(DisplayCounters().fastCopies, 2);
  for (KELVODISPLAYSURFACE s : {source, destination}) ops().releaseSurface(s);
}

TEST_F(DisplayDeviceTest, KeyedCopyFromASurfaceWithoutAKeyCopiesEveryPixel) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE source = MakeSurface(2, 1);
  KELVODISPLAYSURFACE destination = MakeSurface(2, 1);
  // The source holds a 0 so that an unset key treated as zero would be noticed: that pixel would
  // stay 5.
  Write(source, {{0, 4}});
  ASSERT_EQ(ops().fill(destination, nullptr, 5), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().copyFast(destination, 0, 0, source, nullptr, KELVO_DISPLAY_COPY_SOURCE_KEY),
            KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(destination), (Rows{{0, 4}}));
  for (KELVODISPLAYSURFACE s : {source, destination}) ops().releaseSurface(s);
}

// A destination pixel takes source pixel x * source width / destination width, rounded down. Going
// from 2 to 4, columns 0 to 3 read 0, 0, 1, 1; going from 4 to 2, columns 0 and 1 read 0 and 2,
// which gives 1, 3 and 9, 11.
TEST_F(DisplayDeviceTest, StretchedCopiesTakeTheNearestSourcePixel) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE small = MakeSurface(2, 2);
  KELVODISPLAYSURFACE large = MakeSurface(4, 4);
  Write(small, {{1, 2}, {3, 4}});
  ASSERT_EQ(ops().copy(large, nullptr, small, nullptr, KELVO_DISPLAY_COPY_PLAIN), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(large), (Rows{{1, 1, 2, 2}, {1, 1, 2, 2}, {3, 3, 4, 4}, {3, 3, 4, 4}}));

  Write(large, {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}});
  ASSERT_EQ(ops().copy(small, nullptr, large, nullptr, KELVO_DISPLAY_COPY_PLAIN), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(small), (Rows{{1, 3}, {9, 11}}));

  // Doubled onto (2, 2)-(6, 6): only the destination's part is written,
  // each pixel still the one the whole rectangle maps to it.
  Write(small, {{1, 2}, {3, 4}});
  ASSERT_EQ(ops().fill(large, nullptr, 0), KELVO_DISPLAY_OK);
  // Only columns and rows 2 and 3 lie on the surface, and both map to source pixel 0, so just the
  // value 1 appears. Scaling the source onto the visible part alone would have given 1, 2 over 3,
  // 4.
  const KELVORECT to{2, 2, 6, 6};
  ASSERT_EQ(ops().copy(large, &to, small, nullptr, KELVO_DISPLAY_COPY_PLAIN), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(large), (Rows{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 1, 1}, {0, 0, 1, 1}}));
  for (KELVODISPLAYSURFACE s : {small, large}) ops().releaseSurface(s);
}

TEST_F(DisplayDeviceTest, CopiesRefuseRectanglesTheyCannotHonour) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE source = MakeSurface(2, 2);
  KELVODISPLAYSURFACE destination = MakeSurface(4, 4);
  // Reaches to 3 in a source that ends at 2. Unlike a destination rectangle, a source rectangle is
  // not cut down to fit but refused.
  const KELVORECT outsideSource{1, 1, 3, 3};
  const KELVORECT empty{1, 1, 1, 2};
  EXPECT_EQ(ops().copy(destination, nullptr, source, &outsideSource, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().copy(destination, &empty, source, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_FAILED);
  // Two pixels from column 3 would reach column 5 of a surface 4 wide. The next call starts at (2,
  // 2) and ends exactly at the edge, which is allowed.
  EXPECT_EQ(ops().copyFast(destination, 3, 0, source, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_FAILED)
      << "a fast copy is never clipped";
  EXPECT_EQ(ops().copyFast(destination, 2, 2, source, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_OK);

  // Going back to the desktop makes the next surface 32-bit, while the two in system memory stay
  // 8-bit. The copy then has valid rectangles and fails only because of the formats.
  ASSERT_EQ(ops().restoreMode(device_), KELVO_DISPLAY_OK);
  KELVODISPLAYSURFACE trueColour = MakeSurface(2, 2);
  EXPECT_EQ(ops().copy(destination, nullptr, trueColour, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_FAILED)
      << "formats differ";
  for (KELVODISPLAYSURFACE s : {source, destination, trueColour}) ops().releaseSurface(s);
}

TEST_F(DisplayDeviceTest, CopyWithinOneSurfaceReadsThePixelsAsTheyWere) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE surface = MakeSurface(4, 1);
  Write(surface, {{1, 2, 3, 4}});
  const KELVORECT from{0, 0, 3, 1};
  // Source and destination overlap, shifted right by one. Copying in place from left to right
  // would read pixels already overwritten and give 1, 1, 1, 1.
  ASSERT_EQ(ops().copyFast(surface, 1, 0, surface, &from, KELVO_DISPLAY_COPY_PLAIN), KELVO_DISPLAY_OK);
  EXPECT_EQ(Read(surface), (Rows{{1, 1, 2, 3}}));
  ops().releaseSurface(surface);
}

TEST_F(DisplayDeviceTest, LostSurfaceAnswersLostUntilRestoredAndItsPixelsAreGone) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE surface = MakeSurface(4, 2, KELVO_DISPLAY_VIDEO_MEMORY);
  KELVODISPLAYSURFACE other = MakeSurface(4, 2, KELVO_DISPLAY_VIDEO_MEMORY);
  ASSERT_EQ(ops().fill(surface, nullptr, 7), KELVO_DISPLAY_OK);
  LoseDisplaySurface(surface);

  DisplayLockedPixels locked{};
  KELVODC dc = nullptr;
  EXPECT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().fill(surface, nullptr, 1), KELVO_DISPLAY_SURFACE_LOST);
  // The lost surface is the source here and the destination in the fast copy below; one lost side
  // is enough for the answer, though the other surface is intact.
  EXPECT_EQ(ops().copy(other, nullptr, surface, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().copyFast(surface, 0, 0, other, nullptr, KELVO_DISPLAY_COPY_PLAIN),
            KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().copyStatus(surface), KELVO_DISPLAY_SURFACE_LOST);

  // Restoring gives usable memory back but not the picture, so a caller has to draw the contents
  // again.
  ASSERT_EQ(ops().restore(surface), KELVO_DISPLAY_OK);
  const Rows restored = Read(surface);
  // Without this check an empty result from a refused lock would pass, because the loops below
  // would have nothing to compare.
  ASSERT_EQ(restored.size(), 2u);
  for (const auto& row : restored) {
    // At 8 bits a pixel is a single byte, so it can be compared directly with the byte that marks
    // lost pixels.
    for (std::uint32_t pixel : row) EXPECT_EQ(pixel, kLostPixelByte) << "old pixels came back";
  }
  for (KELVODISPLAYSURFACE s : {surface, other}) ops().releaseSurface(s);
}

TEST_F(DisplayDeviceTest, ModeChangesLoseVideoMemoryButNotSystemMemory) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  KELVODISPLAYSURFACE back = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, true, &primary), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().attachedBackBuffer(primary, &back), KELVO_DISPLAY_OK);
  KELVODISPLAYSURFACE video = MakeSurface(2, 2, KELVO_DISPLAY_VIDEO_MEMORY);
  KELVODISPLAYSURFACE system = MakeSurface(2, 2, KELVO_DISPLAY_SYSTEM_MEMORY);
  ASSERT_EQ(ops().fill(system, nullptr, 6), KELVO_DISPLAY_OK);

  // Only the size changes and the depth stays at 8 bits, which is already enough to lose what lies
  // in video memory.
  ASSERT_EQ(SetMode({800, 600, 8}), KELVO_DISPLAY_OK);
  DisplayLockedPixels locked{};
  for (KELVODISPLAYSURFACE s : {primary, back, video}) {
    EXPECT_EQ(ops().lock(s, &locked), KELVO_DISPLAY_SURFACE_LOST);
  }
  EXPECT_EQ(ops().flip(primary), KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(Read(system), (Rows{{6, 6}, {6, 6}}));

  // Restoring the primary brings its back buffer along, but other video memory surfaces each need
  // their own call.
  ASSERT_EQ(ops().restore(primary), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().lock(back, &locked), KELVO_DISPLAY_OK) << "restored with its primary";
  EXPECT_EQ(ops().unlock(back), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().lock(video, &locked), KELVO_DISPLAY_SURFACE_LOST) << "restored on its own";

  LoseVideoMemorySurfaces();
  EXPECT_EQ(ops().lock(primary, &locked), KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(Read(system), (Rows{{6, 6}, {6, 6}}));
  // The back buffer is not in the list because it is released with its primary.
  for (KELVODISPLAYSURFACE s : {primary, video, system}) ops().releaseSurface(s);
}

TEST_F(DisplayDeviceTest, FailureHookAnswersForTheNthCallOrForEveryCall) {
  KELVODISPLAYSURFACE surface = MakeSurface(2, 2);
  DisplayLockedPixels locked{};
  // The hook picks out the second lock only: the first goes through, the second answers with the
  // given result, and the third works again. No unlock follows the failed one, since it took no
  // lock.
  FailDisplayCall(DisplayCall::Lock, 2, KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().unlock(surface), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_SURFACE_LOST);
  EXPECT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().unlock(surface), KELVO_DISPLAY_OK);

  // The way a caller waits: ask again while the device is still drawing.
  FailDisplayCall(DisplayCall::GetDC, 1, KELVO_DISPLAY_STILL_DRAWING);
  KELVODC dc = nullptr;
  // Starts at 1 to count the first call in the loop condition, so one refusal followed by success
  // gives 2.
  int tries = 1;
  while (ops().getDC(surface, &dc) == KELVO_DISPLAY_STILL_DRAWING) ++tries;
  EXPECT_EQ(tries, 2);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ops().releaseDC(surface, dc), KELVO_DISPLAY_OK);

  // An injected failure does nothing else: no surface is made.
  const int live = LiveDisplayObjectCount();
  FailDisplayCallAlways(DisplayCall::CreateSurface);
  KELVODISPLAYSURFACE refused = nullptr;
  // Asking twice shows that this hook stays in force, unlike the one for a single call.
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ops().createSurface(device_, 2, 2, KELVO_DISPLAY_SYSTEM_MEMORY, &refused),
              KELVO_DISPLAY_FAILED);
  }
  EXPECT_EQ(refused, nullptr);
  EXPECT_EQ(LiveDisplayObjectCount(), live);

  FailDisplayCallAlways(DisplayCall::CreateDevice, KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY);
  KELVODISPLAYDEVICE other = nullptr;
  EXPECT_EQ(CreateMemoryDisplayDevice(&other), KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY);
  // Both lasting hooks have to be cleared before a surface can be made again. The surface made
  // next is not kept and goes with the device in TearDown.
  ResetMemoryDisplayDevice();
  EXPECT_NE(MakeSurface(2, 2), nullptr) << "a reset clears the hooks";
  ops().releaseSurface(surface);
}

TEST_F(DisplayDeviceTest, PaletteSetOnThe8BitPrimaryIsKeptAndReadsBack) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
  KELVOPALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i) {
    // The three colours run differently, so swapped channels or shifted entries show up: entry 10
    // is red 10, green 245, blue 80.
    entries[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                  static_cast<std::uint8_t>(i ^ 0x5A), 0};
  }
  KELVODISPLAYPALETTE palette = nullptr;
  ASSERT_EQ(ops().createPalette(device_, entries, &palette), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().setPalette(primary, palette), KELVO_DISPLAY_OK);
  // The primary holds its own reference, so the maker may let go at once.
  ASSERT_EQ(ops().releasePalette(palette), KELVO_DISPLAY_OK);
  ASSERT_EQ(PaletteOf(primary), palette);

  const KELVOPALETTEENTRY changed[2] = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  // Changes entries 10 and 11 in place while the palette is attached. The same change is made to
  // the local table, so the full comparison below also shows that the neighbours were left alone.
  ASSERT_EQ(ops().setPaletteEntries(palette, 10, 2, changed), KELVO_DISPLAY_OK);
  entries[10] = changed[0];
  entries[11] = changed[1];
  KELVOPALETTEENTRY read[256] = {};
  ASSERT_EQ(ops().paletteEntries(palette, 0, 256, read), KELVO_DISPLAY_OK);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(read[i].red, entries[i].red) << i;
    EXPECT_EQ(read[i].green, entries[i].green) << i;
    EXPECT_EQ(read[i].blue, entries[i].blue) << i;
  }
  // Starting at 255, two entries would end at 257, past the 256 there are, and the request is
  // refused as a whole.
  EXPECT_EQ(ops().paletteEntries(palette, 255, 2, read), KELVO_DISPLAY_FAILED);
  EXPECT_EQ(ops().releaseSurface(primary), KELVO_DISPLAY_OK);

  // The 8-bit primary is released before the mode changes, so a new 32-bit one can be made. Its
  // pixels hold colours themselves, so a palette is refused.
  ASSERT_EQ(SetMode({640, 480, 32}), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().createPalette(device_, entries, &palette), KELVO_DISPLAY_OK);
  EXPECT_EQ(ops().setPalette(primary, palette), KELVO_DISPLAY_FAILED) << "not a palette display";
  ops().releasePalette(palette);
  ops().releaseSurface(primary);
}

TEST_F(DisplayDeviceTest, ClipperKeepsDrawingOnThePrimaryInsideItsWindow) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
  KELVODISPLAYCLIPPER clipper = nullptr;
  ASSERT_EQ(ops().createClipper(device_, HandleOf(&window_), &clipper), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().setClipper(primary, clipper), KELVO_DISPLAY_OK);
  // The primary keeps the clipper it was given, so the maker's reference can go before any drawing
  // is done.
  ASSERT_EQ(ops().releaseClipper(clipper), KELVO_DISPLAY_OK);
  EXPECT_EQ(ClipperWindowOf(primary), HandleOf(&window_));

  ASSERT_EQ(ops().fill(primary, nullptr, 4), KELVO_DISPLAY_OK);
  // The lock sees the whole screen and is not clipped, which makes the untouched pixels visible.
  // The window is 64 by 48 at the top left, so (63, 47) is the last pixel filled, while column 64
  // and row 48 stay 0.
  const Rows screen = Read(primary);
  EXPECT_EQ(screen[47][63], 4u);
  EXPECT_EQ(screen[47][64], 0u);
  EXPECT_EQ(screen[48][0], 0u);
  ops().releaseSurface(primary);
}

TEST_F(DisplayDeviceTest, DeviceContextOfASurfaceDrawsIntoItsPixels) {
  KELVODISPLAYSURFACE surface = MakeSurface(4, 3);  // the 32-bit desktop
  KELVODC dc = nullptr;
  ASSERT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_OK);
  // The refused call gets the same variable, and the drawing below relies on it still holding the
  // first DC.
  EXPECT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_FAILED) << "one at a time";
  DisplayLockedPixels locked{};
  EXPECT_EQ(ops().lock(surface, &locked), KELVO_DISPLAY_FAILED) << "busy while the DC is out";

  Canvas source = Canvas::Dib32(2, 2);
  source.Fill(0x00112233);
  // Puts a 2 by 2 square at (1, 1), so it covers columns and rows 1 and 2. Copying back out
  // through the same DC then checks the other direction before the surface is released for
  // locking.
  ASSERT_NE(BitBlt(dc, 1, 1, 2, 2, source.dc(), 0, 0), 0);
  Canvas back = Canvas::Dib32(4, 3);
  ASSERT_NE(BitBlt(back.dc(), 0, 0, 4, 3, dc, 0, 0), 0);
  EXPECT_EQ(back.At(2, 2), 0x112233u) << "the surface reads back through its DC";
  EXPECT_EQ(ops().releaseDC(surface, source.dc()), KELVO_DISPLAY_FAILED) << "not its DC";
  ASSERT_EQ(ops().releaseDC(surface, dc), KELVO_DISPLAY_OK);

  // Reading locks the surface, so it can only happen once the DC has been given back.
  EXPECT_EQ(Read(surface),
            (Rows{{0, 0, 0, 0}, {0, 0x112233, 0x112233, 0}, {0, 0x112233, 0x112233, 0}}));
  EXPECT_EQ(BitBlt(back.dc(), 0, 0, 4, 3, dc, 0, 0), 0) << "a released DC is gone";
  ops().releaseSurface(surface);
}

// An 8-bit surface stores only indexes, so copying it to a 32-bit canvas needs colours from
// somewhere: they come from the primary's palette. Index 5 is red 0x12, green 0x34, blue 0x56 and
// arrives as 0x123456.
TEST_F(DisplayDeviceTest, DeviceContextOfAn8BitSurfaceShowsThePrimaryPalette) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, false, &primary), KELVO_DISPLAY_OK);
  KELVOPALETTEENTRY entries[256] = {};
  entries[5] = {0x12, 0x34, 0x56, 0};
  KELVODISPLAYPALETTE palette = nullptr;
  ASSERT_EQ(ops().createPalette(device_, entries, &palette), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().setPalette(primary, palette), KELVO_DISPLAY_OK);
  ops().releasePalette(palette);
  KELVODISPLAYSURFACE surface = MakeSurface(2, 1);
  ASSERT_EQ(ops().fill(surface, nullptr, 5), KELVO_DISPLAY_OK);

  KELVODC dc = nullptr;
  ASSERT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_OK);
  Canvas shown = Canvas::Dib32(2, 1);
  ASSERT_NE(BitBlt(shown.dc(), 0, 0, 2, 1, dc, 0, 0), 0);
  EXPECT_EQ(shown.At(1, 0), 0x123456u);
  ASSERT_EQ(ops().releaseDC(surface, dc), KELVO_DISPLAY_OK);
  for (KELVODISPLAYSURFACE s : {surface, primary}) ops().releaseSurface(s);
}

// Leaves a flipping primary, an attached palette, a clipper, a surface and an open DC unreleased
// on purpose, so that releasing the device has to clear up each kind of object.
TEST_F(DisplayDeviceTest, ReleasingTheDeviceReleasesWhatItMadeAndGivesTheScreenBack) {
  EnterMode({640, 480, 8});
  KELVODISPLAYSURFACE primary = nullptr;
  ASSERT_EQ(ops().createPrimary(device_, true, &primary), KELVO_DISPLAY_OK);
  KELVODISPLAYPALETTE palette = nullptr;
  KELVOPALETTEENTRY entries[256] = {};
  ASSERT_EQ(ops().createPalette(device_, entries, &palette), KELVO_DISPLAY_OK);
  ASSERT_EQ(ops().setPalette(primary, palette), KELVO_DISPLAY_OK);
  KELVODISPLAYCLIPPER clipper = nullptr;
  ASSERT_EQ(ops().createClipper(device_, HandleOf(&window_), &clipper), KELVO_DISPLAY_OK);
  KELVODISPLAYSURFACE surface = MakeSurface(2, 2);
  KELVODC dc = nullptr;
  ASSERT_EQ(ops().getDC(surface, &dc), KELVO_DISPLAY_OK);

  ASSERT_EQ(ops().releaseDevice(device_), KELVO_DISPLAY_OK);
  // Keeps TearDown from releasing the device a second time. The operations are reached through
  // this pointer, so they can't be used from here on.
  device_ = nullptr;
  EXPECT_EQ(LiveDisplayObjectCount(), liveAtStart_);
  EXPECT_EQ(ExclusiveDisplayWindow(), nullptr);
  EXPECT_EQ(CurrentDisplayMode(), (DisplayMode{1024, 768, 32}));
  EXPECT_EQ(DeleteDC(dc), 0) << "the surface's DC went with it";
}

// Dropping exclusive use gives the desktop its mode back (releasing the
// device does too), and a reset of the test hooks does not hide a mode
// left behind.
TEST_F(DisplayDeviceTest, TheModeIsGivenBackWhenExclusiveUseEnds) {
  EnterMode({640, 480, 8});
  ResetMemoryDisplayDevice();
  EXPECT_EQ(CurrentDisplayMode(), (DisplayMode{640, 480, 8}));
  // A null window ends exclusive use, and that alone brings the desktop mode back without a call
  // to restoreMode.
  ASSERT_EQ(ops().setExclusive(device_, nullptr), KELVO_DISPLAY_OK);
  EXPECT_EQ(CurrentDisplayMode(), (DisplayMode{1024, 768, 32}));
}

TEST_F(DisplayDeviceTest, DisplayDeviceModuleOffersTheDeviceAndCanBeHidden) {
  RegisterDisplayProviders();
  KELVOMODULE module = LoadModule("ddraw.dll");
  ASSERT_NE(module, nullptr);
  auto create =
      reinterpret_cast<DisplayDeviceCreateFunction>(FindEntryPoint(module, "DirectDrawCreate"));
  ASSERT_NE(create, nullptr);
  KELVODISPLAYDEVICE made = nullptr;
  ASSERT_EQ(create(&made), KELVO_DISPLAY_OK);
  // The device made through the module shares the operations table of the one made directly, so
  // the other tests hold for both ways of creating it.
  EXPECT_EQ(made->operations, device_->operations);
  EXPECT_EQ(made->operations->releaseDevice(made), KELVO_DISPLAY_OK);
  FreeModule(module);

  SetModuleHidden("DDRAW.DLL", true);
  EXPECT_EQ(LoadModule("DDRAW.DLL"), nullptr);
  // Hiding lasts until it is undone, so the module is shown again before the test ends.
  SetModuleHidden("DDRAW.DLL", false);
}

}  // namespace
}  // namespace kelvo::platform::testing

// The public host records: what the library calls through them, what each
// registration hands back, and the pixel helpers a host's device takes.
#include "kelvo/kelvo_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/movable_memory.h"
#include "kelvo/platform/ui_sinks.h"
#include "kelvo/platform/window.h"

namespace {

// A host window over pixels of its own, counting what the library asks.
struct FakeWindow {
  // The canvas initializer below reads this array's address, so the array is declared first, and
  // its storage must outlast the canvas.
  std::array<std::uint32_t, 8 * 4> pixels{};
  // The pitch is in bytes: 8 pixels of 4 bytes make 32. No destructor gives the device context
  // back, so a test that makes a FakeWindow has to delete its canvas itself.
  KELVODC canvas = KelvoHostCreatePixelsDC(pixels.data(), 8, 4, 32, 8 * 4, nullptr);
  int32_t visible = 0;
  int updates = 0;
};

// The pointer handed to KelvoHostCreateWindow comes back as each callback's first argument, so it
// has to point at a FakeWindow.
FakeWindow* Of(void* context) { return static_cast<FakeWindow*>(context); }

// The lambdas capture nothing and so convert to plain function pointers; state for one window
// travels through the context. The reported size must match the 8 x 4 pixel array.
const KELVOHOSTWINDOW kFake = {
    [](void* context) { return Of(context)->canvas; },
    [](void*, int32_t* width, int32_t* height) {
      *width = 8;
      *height = 4;
    },
    [](void* context) { return Of(context)->visible; },
    [](void* context, int32_t visible) { Of(context)->visible = visible; },
    [](void*) {},
    [](void*) {},
    [](void* context) { ++Of(context)->updates; },
    [](void*, const KELVORECT*) {},
};
// Equal contents at a different address: the lookup with this copy has to fail, which shows that a
// record is identified by its address and not by its fields.
const KELVOHOSTWINDOW kOther = kFake;

TEST(HostWindowTest, TheLibraryDrawsThroughTheRecordAndKnowsWhoseWindowItIs) {
  FakeWindow fake;
  ASSERT_NE(fake.canvas, nullptr);
  KELVOWINDOW handle = KelvoHostCreateWindow(&kFake, &fake);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(KelvoHostWindowContext(handle, &kFake), &fake);
  EXPECT_EQ(KelvoHostWindowContext(handle, &kOther), nullptr) << "another host's record";

  KELVO ctx{};
  KelvoInitEx(&ctx, handle);
  // Colour bytes are given blue first, so 0x30, 0x20, 0x10 ends up as the pixel value 0x102030
  // checked after presenting.
  ctx.colors[5] = {0x30, 0x20, 0x10, 0};
  KelvoSize(&ctx, 8, 4, KELVO_NO_PATTERN, nullptr);
  KelvoClear(&ctx, 5);
  ASSERT_EQ(KelvoPresent(&ctx, kFake.canvas(&fake), 0, 0), 1);
  // The mask drops the top byte, leaving only the 24 colour bits to compare.
  for (std::uint32_t p : fake.pixels) ASSERT_EQ(p & 0xFFFFFF, 0x102030u);
  KelvoEnd(&ctx);

  KelvoHostSetActiveWindow(handle);
  EXPECT_EQ(KelvoHostActiveWindow(), handle);
  KelvoHostDestroyWindow(handle);
  EXPECT_EQ(KelvoHostActiveWindow(), nullptr) << "an ended window is active no longer";
  // The stale handle is only looked up here, and it must no longer lead to the context.
  EXPECT_EQ(KelvoHostWindowContext(handle, &kFake), nullptr);
  EXPECT_EQ(KelvoHostCreateWindow(nullptr, &fake), nullptr);
  KelvoHostDeletePixelsDC(fake.canvas);
}

// Each call breaks a single condition and keeps the others valid. Four pixels of 32 bits need 16
// bytes a row, so a pitch of 15 is one short, while 16 would be ample for 24 bits and leaves the
// depth as the only reason.
TEST(HostPixelsTest, RefusesPixelsItCannotDrawInto) {
  std::array<std::uint8_t, 64> pixels{};
  EXPECT_EQ(KelvoHostCreatePixelsDC(pixels.data(), 4, 4, 24, 16, nullptr), nullptr) << "24 bits";
  EXPECT_EQ(KelvoHostCreatePixelsDC(pixels.data(), 4, 4, 32, 15, nullptr), nullptr) << "pitch";
  EXPECT_EQ(KelvoHostCreatePixelsDC(pixels.data(), 0, 4, 8, 4, nullptr), nullptr) << "no width";
  EXPECT_EQ(KelvoHostCreatePixelsDC(nullptr, 4, 4, 8, 4, nullptr), nullptr);
}

TEST(HostPixelsTest, IndicesAndNearestCopiesAsTheLibraryMakesThem) {
  std::array<std::uint32_t, 256> table{};
  // The index sits in bits 16 to 23 and the constant 7 below it, so entry 200 is 0xC80007 and a
  // partly copied entry would show.
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = 0x10000u * static_cast<std::uint32_t>(i) + 7;
  const std::array<std::uint8_t, 5> indices{0, 1, 200, 255, 3};
  // One element longer than the count passed, so the last one staying 0 proves that nothing is
  // written past the fifth pixel.
  std::array<std::uint32_t, 6> out{};
  KelvoHostIndicesToPixels(out.data(), indices.data(), 5, table.data());
  EXPECT_EQ(out, (std::array<std::uint32_t, 6>{7, 0x10007, 0xC80007, 0xFF0007, 0x30007, 0}));

  // A 2 x 1 source doubled into 4 x 2, its key (2) left out.
  std::array<std::uint8_t, 2> source{1, 2};
  std::array<std::uint8_t, 8> destination{9, 9, 9, 9, 9, 9, 9, 9};
  const KELVOHOSTPIXELS into{destination.data(), 4};
  const KELVOHOSTPIXELS from{source.data(), 2};
  const KELVORECT to{0, 0, 4, 2};
  const KELVORECT whole{0, 0, 2, 1};
  const std::uint32_t key = 2;
  // Each source pixel covers a 2 x 2 block. The left block becomes 1; the right one would become
  // 2, which equals the key, so its pixels keep the 9 they started with.
  KelvoHostCopyNearest(&into, &from, 1, &to, &to, &whole, &key);
  EXPECT_EQ(destination, (std::array<std::uint8_t, 8>{1, 1, 9, 9, 1, 1, 9, 9}));
}

// Each registration gives back the record before it, and null restores
// the library's own behaviour.
TEST(HostRecordsTest, ClipboardProvidersAndBoxSinksComeBackAndGo) {
  // Both records point at this local, so both have to be taken out again before the test returns.
  struct Heard {
    std::size_t dibBytes = 0;
    std::string box;
  } heard;
  const KELVOCLIPBOARDPROVIDER provider{
      [](void* context, const std::uint8_t*, std::size_t size) -> int32_t {
        static_cast<Heard*>(context)->dibBytes = size;
        return 1;
      },
      &heard};
  EXPECT_EQ(KelvoHostSetClipboardProvider(&provider).putDib, nullptr);
  const std::array<std::uint8_t, 3> dib{1, 2, 3};
  ASSERT_TRUE(kelvo::platform::OpenClipboard());
  kelvo::platform::MovableHandle block = kelvo::platform::AllocateMovable(dib.size());
  ASSERT_NE(block, nullptr);
  std::copy(dib.begin(), dib.end(), static_cast<std::uint8_t*>(kelvo::platform::LockMovable(block)));
  kelvo::platform::UnlockMovable(block);
  // The provider is called with the block's size, 3 bytes here, and its count is read only after
  // the clipboard is closed.
  EXPECT_TRUE(kelvo::platform::SetClipboardDib(block));
  kelvo::platform::CloseClipboard();
  EXPECT_EQ(heard.dibBytes, dib.size());
  // The removed record comes back by value; its context pointer shows that it is the one installed
  // above.
  const KELVOCLIPBOARDPROVIDER before = KelvoHostSetClipboardProvider(nullptr);
  EXPECT_EQ(before.context, &heard);

  const KELVOMESSAGEBOXSINK sink{
      [](void* context, const char* text, const char* caption, uint32_t) {
        static_cast<Heard*>(context)->box = std::string(caption) + ": " + text;
      },
      &heard};
  EXPECT_EQ(KelvoHostSetMessageBoxSink(&sink).show, nullptr);
  // Texts that are views into longer ones reach the sink cut where they end.
  const std::string longer = "Captionless";
  // The four-character view has no terminator after "Capt", yet the sink takes C strings. Passing
  // the view's data straight on would deliver "Captionless".
  kelvo::platform::ShowMessageBox(std::string_view(longer).substr(0, 4), "Cap", 0x10);
  EXPECT_EQ(heard.box, "Cap: Capt");
  EXPECT_EQ(KelvoHostSetMessageBoxSink(nullptr).context, &heard);
}

// A host's display device is what full screen makes for contexts made
// after it was offered; null brings the library's in-memory device back.
TEST(HostDisplayDeviceTest, FullScreenMakesTheOfferedDevice) {
  // The maker receives no context and its lambda captures nothing, so the count has to be static.
  // It is reset because a static survives when the test is run again in one process.
  static int made = 0;
  made = 0;
  ASSERT_EQ(KelvoHostSetDisplayDevice([](KELVODISPLAYDEVICE*) {
              ++made;
              return KELVO_DISPLAY_FAILED;
            }),
            1);
  kelvo::platform::HeadlessWindow window(64, 48);
  // The first pass runs with the failing maker, which makes full screen return 0. The end of that
  // pass removes it, so the second gets 1 from the in-memory device.
  for (const bool offered : {true, false}) {
    KELVO ctx{};
    KelvoInitEx(&ctx, kelvo::platform::HandleOf(&window));
    KelvoSize(&ctx, 64, 48, KELVO_NO_PATTERN, nullptr);
    EXPECT_EQ(KelvoScreenMode(&ctx, KSM_FULLSCREEN), offered ? 0 : 1);
    if (offered) {
      EXPECT_GT(made, 0) << "the offered maker was asked";
    }
    KelvoScreenMode(&ctx, 0);
    KelvoEnd(&ctx);
    // Runs in both passes; removing a maker that is already gone also returns 1.
    ASSERT_EQ(KelvoHostSetDisplayDevice(nullptr), 1);
  }
}

}  // namespace

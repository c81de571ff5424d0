/*
 * Covers the life of a context: the back-end choice at the first KelvoInit, sizing and locking,
 * copies, screen modes, and the release of shared state by the last KelvoEnd. Back-end, operation
 * table and pattern store are process-wide, so tests set versions and hide modules before
 * initialising. The fixture ends contexts that are still alive and undoes those settings, and its
 * error recorder collects the message boxes that the tests compare.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/memory_display_device.h"
#include "kelvo/platform/window.h"
#include "kelvo/surface/context.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

// One simulated platform: its version, the modules hidden on it and the back-end that must result.
struct BackendCase {
  const char* name;
  std::uint32_t version;
  std::vector<const char*> hidden;
  int backend;
};

TEST_F(ContextTest, FirstContextChoosesTheBackend) {
  const BackendCase cases[] = {
      {"modern family finds DIB sections", 10, {}, KELVO_DIBSECTION},
      {"without CreateDIBSection: global memory", 10, {"GDI32"}, KELVO_MEMDIB},
      {"older family, version 3: WinG", 0x80000003u, {}, KELVO_WING},
      {"older family without WinG: global memory", 0x80000003u, {"WING32.DLL"}, KELVO_MEMDIB},
      {"older family, version 4: DIB sections", 0x80000004u, {}, KELVO_DIBSECTION},
  };
  for (const BackendCase& c : cases) {
    platform::SetPlatformVersion(c.version);
    for (const char* name : c.hidden) platform::SetModuleHidden(name, true);
    KelvoInit(&a_);
    EXPECT_EQ(KelvoBackend, c.backend) << c.name;
    KelvoSize(&a_, 4, 3, KELVO_NO_PATTERN, nullptr);
    ASSERT_NE(a_.bits, nullptr) << c.name;
    a_.bits[a_.topOffset] = 7;  // the surface is real memory
    KelvoEnd(&a_);
    // With no context left the choice falls back to global memory, whichever back-end was in use,
    // and the next case chooses again.
    EXPECT_EQ(KelvoBackend, KELVO_MEMDIB) << c.name;
    for (const char* name : c.hidden) platform::SetModuleHidden(name, false);
  }
  // Every bitmap made for the DIB section and WinG cases must have gone with its context.
  EXPECT_EQ(platform::LiveBitmapCount(), 0);
}

// The second call finds the context ready and keeps its surface. The third supplies the window
// that was missing; the fourth names another window and is ignored, since one is already set.
TEST_F(ContextTest, InitAgainChangesOnlyAMissingWindow) {
  platform::HeadlessWindow w1(10, 10), w2(10, 10);
  KelvoInit(&a_);
  KelvoSize(&a_, 8, 8, KELVO_NO_PATTERN, nullptr);
  std::uint8_t* bits = a_.bits;
  KelvoInit(&a_);
  KelvoInitEx(&a_, platform::HandleOf(&w1));
  KelvoInitEx(&a_, platform::HandleOf(&w2));
  EXPECT_EQ(KelvoInitCount, 1);
  EXPECT_EQ(a_.bits, bits);
  EXPECT_EQ(a_.width, 8);
  EXPECT_EQ(a_.window, platform::HandleOf(&w1));
}

TEST_F(ContextTest, EndingChecksTheRecord) {
  KelvoEnd(&a_);
  KelvoInit(&a_);
  KelvoEnd(&a_);
  KelvoEnd(&a_);
  // One message for ending a record before its initialisation and one for ending it a second time.
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"KelvoEnd", "KelvoEnd"}));
  // A record that only looks initialised is let go without releasing anything.
  b_.self = &b_;
  // Clearing self also keeps TearDown from ending this record again.
  KelvoEnd(&b_);
  EXPECT_EQ(b_.self, nullptr);
  EXPECT_EQ(errors_.Boxes().size(), 2u);
}

TEST_F(ContextTest, EndingTheLastContextFreesEveryPattern) {
  KelvoInit(&a_);
  KelvoInit(&b_);
  // Loads three patterns into the store that both contexts share.
  ASSERT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
  KelvoEnd(&a_);
  // The patterns survive because b_ is still alive.
  EXPECT_EQ(PatCount, 3u);
  KelvoEnd(&b_);
  EXPECT_EQ(PatCount, 0u);
  EXPECT_EQ(KelvoContextCount, 0);
}

TEST_F(ContextTest, RegistryThatCannotGrowLeavesTheContextUninitialised) {
  // Makes the next allocation fail, which is the one KelvoInit needs to register the context.
  platform::FailNthAllocation(1);
  KelvoInit(&a_);
  EXPECT_EQ(a_.self, nullptr);
  // The null self marks the context as unusable, so KelvoSize reports an error and does no work.
  KelvoSize(&a_, 4, 4, KELVO_NO_PATTERN, nullptr);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"KelvoSize"});
}

TEST_F(ContextTest, FieldsFollowTheStorageDirection) {
  platform::SetModuleHidden("GDI32", true);  // fields as KelvoSize leaves them
  KelvoInit(&a_);
  // The fields are set by hand, without KelvoSize, so that both orientations can be tried on the
  // same record.
  a_.header.bitCount = 8;
  a_.header.width = 5;
  a_.header.height = 3;
  a_.width = 5;
  a_.height = 3;
  for (int orientation : {1, -1}) {
    a_.orientation = orientation;
    KelvoUpdateFields(&a_);
    // A width of 5 rounds up to rows of 8 bytes. Stored bottom-up, the top line starts at 8 * (3 -
    // 1) = 16 and each lower line is 8 bytes back; stored top-down, it starts at 0 and lines go
    // forward.
    EXPECT_EQ(a_.stride, 8);
    EXPECT_EQ(a_.topOffset, orientation > 0 ? 16 : 0);
    EXPECT_EQ(a_.pitch, orientation > 0 ? -8 : 8);
    EXPECT_EQ(a_.clip.right, 5);
    EXPECT_EQ(a_.clip.bottom, 3);
  }
}

TEST_F(ContextTest, LockFillsTheDescriptionOrNothing) {
  KelvoInit(&a_);
  KelvoSize(&a_, 6, 2, KELVO_NO_PATTERN, nullptr);
  EXPECT_EQ(KelvoLock(nullptr, &a_), 0);
  KELVOSURFACE s{};
  ASSERT_EQ(KelvoLock(&s, &a_), 1);
  EXPECT_EQ(s.width, 6);
  // The description points at the surface's own memory, not at a copy.
  EXPECT_EQ(s.bits, a_.bits);
  EXPECT_EQ(s.pitch, a_.pitch);
  EXPECT_EQ(s.bytesPerPixel, 1);
  KelvoUnlock(&a_);
}

TEST_F(ContextTest, GlobalMemoryCopiesBetweenSurfacesOnlyAtZoomOne) {
  platform::SetModuleHidden("GDI32", true);
  KelvoInit(&a_);
  KelvoInit(&b_);
  ASSERT_EQ(KelvoBackend, KELVO_MEMDIB);
  KelvoSize(&a_, 4, 4, KELVO_NO_PATTERN, nullptr);
  KelvoSize(&b_, 4, 4, KELVO_NO_PATTERN, nullptr);
  // Starting at topOffset and stepping by the signed pitch reaches line y in either storage
  // direction.
  auto pixel = [](KELVO& c, int x, int y) -> std::uint8_t& { return c.bits[c.topOffset + y * c.pitch + x]; };
  for (int y = 0; y < 4; ++y) for (int x = 0; x < 4; ++x) pixel(b_, x, y) = static_cast<std::uint8_t>(10 * y + x), pixel(a_, x, y) = 0;
  b_.zoom = 2;
  KelvoCopyRect(&a_, 0, 0, 4, 4, &b_, 0, 0);
  // Source pixel (3, 3) holds 33, so a 0 here shows that nothing was copied.
  EXPECT_EQ(pixel(a_, 3, 3), 0);
  b_.zoom = 1;
  // From (1, 2) only 3 x 2 pixels fit in the destination. Its (1, 2) takes source (0, 1), which is
  // 10, and its (3, 3) takes source (2, 2), which is 22; column 0 lies left of the rectangle and
  // stays 0.
  KelvoCopyRect(&a_, 1, 2, 10, 10, &b_, 0, 1);  // cut to what fits
  EXPECT_EQ(pixel(a_, 1, 2), 10);
  EXPECT_EQ(pixel(a_, 3, 3), 22);
  EXPECT_EQ(pixel(a_, 0, 2), 0);
}

TEST_F(ContextTest, DisplayDeviceIsLoadedButNeverChosenByInit) {
  platform::HeadlessWindow window(8, 8);
  KelvoInitEx(&a_, platform::HandleOf(&window));
  EXPECT_EQ(KelvoBackend, KELVO_DIBSECTION);
  // The entry point was found, yet the back-end remains the DIB section.
  EXPECT_NE(surface::Backend.directDrawCreate, nullptr);
  KelvoEnd(&a_);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(ContextTest, DisplayDeviceWithoutItsEntryPointIsLetGo) {
  static const platform::EntryPoint none[] = {{"SomethingElse", nullptr}};
  // Registered first, so that the providers' own registration, made once
  // on the first back-end choice, does not replace this one.
  platform::RegisterDisplayProviders();
  platform::RegisterModule("DDRAW.DLL", none);
  platform::HeadlessWindow window(8, 8);
  KelvoInitEx(&a_, platform::HandleOf(&window));
  EXPECT_EQ(KelvoBackend, KELVO_DIBSECTION);
  KELVOMODULE ddraw = platform::LoadModule("DDRAW.DLL");
  // Loading adds a reference, so a count of 1 means KelvoInitEx gave back its own after finding no
  // usable entry point.
  EXPECT_EQ(platform::ModuleLoadCount(ddraw), 1) << "only this test's load";
  platform::FreeModule(ddraw);
  KelvoEnd(&a_);
  platform::SetModuleHidden("DDRAW.DLL", true);
  EXPECT_TRUE(errors_.Boxes().empty());
  // Puts the memory device back, so that later tests do not meet the module without its entry
  // point.
  platform::RegisterMemoryDisplayDevice();
}

TEST_F(ContextTest, ScreenModeWithoutADisplayDevice) {
  platform::SetModuleHidden("DDRAW.DLL", true);
  KelvoModeCount = 0;  // a query answers from modes listed earlier in the process
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
  KelvoInit(&a_);
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 0);
  // Three refused calls leave two messages: one for the uninitialised record and one for the
  // missing window.
  EXPECT_EQ(errors_.Subjects(), (std::vector<std::string>{"KelvoScreenMode(1)",
                                                          "KelvoInitExでhwndが指定されていません"}));
  platform::HeadlessWindow window(8, 8);
  KelvoInitEx(&a_, platform::HandleOf(&window));
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_QUERY | KSM_FULLSCREEN), 0);
  EXPECT_EQ(KelvoScreenMode(&a_, KSM_FULLSCREEN), 0);
  // Returning to windowed mode succeeds even without a device, and none of these three calls adds
  // a message.
  EXPECT_EQ(KelvoScreenMode(&a_, 0), 1);
  EXPECT_EQ(errors_.Boxes().size(), 2u);
}

// Markers for the operation table; the test compares their addresses.
int32_t NoLock(KELVO*) { return 0; }
int32_t NoCopyToDC(KELVODC, int32_t, int32_t, int32_t, int32_t, KELVO*, int32_t, int32_t) { return 0; }
void NoCopyToSurface(KELVO*, int32_t, int32_t, int32_t, int32_t, KELVO*, int32_t, int32_t) {}

TEST_F(ContextTest, UnknownBackendTakesTheMemorySetAndKeepsItsCopies) {
  const KELVOOPS saved = KelvoOps;
  // Relies on KelvoBackend being KELVO_MEMDIB while no context exists, so the table captured next
  // is the global-memory set.
  KelvoSelectOps();
  const KELVOOPS memory = KelvoOps;
  // Lock is replaced to see it overwritten, the two copy entries to see them kept.
  KelvoOps.Lock = NoLock;
  KelvoOps.BltToDC = NoCopyToDC;
  KelvoOps.BltToSurface = NoCopyToSurface;
  KelvoBackend = 4;
  KelvoSelectOps();
  // Restored before the checks, so a failure cannot leave the unknown value behind.
  KelvoBackend = KELVO_MEMDIB;
  EXPECT_EQ(KelvoOps.Lock, memory.Lock);
  EXPECT_EQ(KelvoOps.Unlock, memory.Unlock);
  EXPECT_EQ(KelvoOps.GetSurfaceDC, memory.GetSurfaceDC);
  EXPECT_EQ(KelvoOps.ReleaseSurfaceDC, memory.ReleaseSurfaceDC);
  EXPECT_EQ(KelvoOps.BltToDC, NoCopyToDC);
  EXPECT_EQ(KelvoOps.BltToSurface, NoCopyToSurface);
  // The table is process-wide and would otherwise carry the markers into later tests.
  KelvoOps = saved;
}

}  // namespace
}  // namespace kelvo::testing

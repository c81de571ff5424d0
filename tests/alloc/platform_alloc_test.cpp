/*
 * Checks platform calls while operator new fails: lookups must work without allocating, and calls
 * that make something must return null instead of throwing. Set-up that may allocate is done
 * before a FailingNew scope opens, and results are checked after it closes.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "alloc/failing_new.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/mutex.h"
#include "kelvo/platform/resources.h"

namespace kelvo::platform {
namespace {

using kelvo::testing::FailingNew;
using kelvo::testing::ForEachFailingNew;

TEST(PlatformAllocTest, LookupsByNameMakeNoCopies) {
  // The lookup is expected to return this very address, so the bytes are static and outlive the
  // test.
  static const std::uint8_t data[] = {1, 2, 3};
  AddMainModuleResource("A-TYPE-LONGER-THAN-SHORT-STRINGS", "A-NAME-LONGER-THAN-SHORT-STRINGS",
                        data, sizeof data);
  RegisterModule("A-MODULE-LONGER-THAN-SHORT-STRINGS.DLL", {});
  const std::uint8_t* found;
  KELVOMODULE module;
  {
    FailingNew failing(0);
    found = FindResource(nullptr, "a-type-longer-than-short-strings",
                         "a-name-longer-than-short-strings").data();
    module = LoadModule("a-module-longer-than-short-strings.dll");
  }
  EXPECT_EQ(found, data);
  EXPECT_NE(module, nullptr);
  FreeModule(module);
}

// The same name is tried three times: with no memory, where null is expected; normally, which
// makes the mutex known; and with no memory again, where it must now succeed.
TEST(PlatformAllocTest, MutexThatCannotBeMadeIsNotHeld) {
  const char* name = "a-mutex-name-longer-than-short-strings";
  NamedMutex* mutex;
  {
    FailingNew failing(0);
    mutex = AcquireNamedMutex(name);
  }
  EXPECT_EQ(mutex, nullptr);
  mutex = AcquireNamedMutex(name);
  ASSERT_NE(mutex, nullptr);
  ReleaseNamedMutex(mutex);
  {
    FailingNew failing(0);
    mutex = AcquireNamedMutex(name);
  }
  EXPECT_NE(mutex, nullptr) << "a name seen before needs no memory";
  ReleaseNamedMutex(mutex);
}

TEST(PlatformAllocTest, HandleThatCannotBeRegisteredIsNotMade) {
  KELVOLOGPALETTE logical{};
  logical.version = 0x300;
  logical.count = 256;
  ForEachFailingNew([&] { return CreatePalette(&logical); },
                    [&](KELVOPALETTE palette, bool failed) {
                      // A round with a failed allocation may give null or a palette; only the
                      // round without one must give a palette.
                      if (!failed) {
                        EXPECT_NE(palette, nullptr);
                      }
                      DeletePalette(palette);
                    });
}

}  // namespace
}  // namespace kelvo::platform

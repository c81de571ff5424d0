/*
 * Takes modules through their life: register under a name, load by name, look up entry points and
 * free. Names, hidden flags and the platform version are process-wide, so the tests use module
 * names of their own and the fixture resets the flag and the version afterwards.
 */
#include "kelvo/platform/modules.h"

#include <gtest/gtest.h>

namespace kelvo::platform {
namespace {

void Alpha() {}
void Beta() {}

class ModulesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetModuleHidden("KTEST-MODULES.DLL", false);
    ResetPlatformVersion();
  }

  static void RegisterTestModule() {
    // The array is static, so it outlives this call, and repeated registrations pass the same
    // table.
    static const EntryPoint entries[] = {{"Alpha", &Alpha}, {"Beta", &Beta}};
    RegisterModule("KTest-Modules.dll", entries);
  }
};

TEST_F(ModulesTest, LoadsAreCountedPerModuleWhateverTheNameCase) {
  RegisterTestModule();
  KELVOMODULE first = LoadModule("KTEST-MODULES.DLL");
  KELVOMODULE second = LoadModule("ktest-modules.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  EXPECT_EQ(ModuleLoadCount(first), 2);

  FreeModule(second);
  EXPECT_EQ(ModuleLoadCount(first), 1);
  EXPECT_EQ(FindEntryPoint(first, "Beta"), &Beta);
  FreeModule(first);
  // One release more than there were loads; the count stays at 0 instead of going negative.
  FreeModule(first);
  EXPECT_EQ(ModuleLoadCount(first), 0);
  // A handle whose loads are all dropped gives no entry points.
  EXPECT_EQ(FindEntryPoint(first, "Beta"), nullptr);
}

TEST_F(ModulesTest, EntryPointsAreFoundByExactName) {
  RegisterTestModule();
  KELVOMODULE module = LoadModule("KTEST-MODULES.DLL");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(FindEntryPoint(module, "Alpha"), &Alpha);
  EXPECT_EQ(FindEntryPoint(module, "Beta"), &Beta);
  // Module names ignore case, but entry point names do not, and a prefix such as the next one is
  // no match.
  EXPECT_EQ(FindEntryPoint(module, "alpha"), nullptr);
  EXPECT_EQ(FindEntryPoint(module, "Alph"), nullptr);
  EXPECT_EQ(FindEntryPoint(module, nullptr), nullptr);
  EXPECT_EQ(FindEntryPoint(nullptr, "Alpha"), nullptr);
  FreeModule(module);
}

TEST_F(ModulesTest, UnknownAndHiddenModulesDoNotLoad) {
  RegisterTestModule();
  EXPECT_EQ(LoadModule("KTEST-NEVER-REGISTERED.DLL"), nullptr);
  EXPECT_EQ(LoadModule(nullptr), nullptr);

  SetModuleHidden("ktest-modules.DLL", true);
  EXPECT_EQ(LoadModule("KTEST-MODULES.DLL"), nullptr);
  SetModuleHidden("KTEST-MODULES.dll", false);
  KELVOMODULE module = LoadModule("KTEST-MODULES.DLL");
  EXPECT_NE(module, nullptr);
  FreeModule(module);
}

// The hidden flag is tied to the name, so it can be set before a module of that name exists and
// still holds once it registers.
TEST_F(ModulesTest, HidingWorksBeforeTheProviderRegisters) {
  SetModuleHidden("KTEST-LATE.DLL", true);
  RegisterModule("KTEST-LATE.DLL", {});
  EXPECT_EQ(LoadModule("KTEST-LATE.DLL"), nullptr);
  SetModuleHidden("KTEST-LATE.DLL", false);
  KELVOMODULE module = LoadModule("KTEST-LATE.DLL");
  EXPECT_NE(module, nullptr);
  FreeModule(module);
}

TEST_F(ModulesTest, MainModuleIsAlwaysThereAndNeverUnloaded) {
  KELVOMODULE main = KelvoMainModule();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main, KelvoMainModule());
  FreeModule(main);
  // The main module reports one load even after a release, so freeing it has no effect.
  EXPECT_EQ(ModuleLoadCount(main), 1);
}

TEST_F(ModulesTest, PlatformVersionDefaultsToTheModernFamilyAndCanBeSet) {
  const std::uint32_t version = PlatformVersion();
  // The top bit marks the older family. The lowest byte is the major version and the next one the
  // minor, so 0x80000A03 below reads as 3 and 0x0A, which is 10.
  EXPECT_EQ(version & 0x80000000u, 0u);
  EXPECT_EQ(version & 0xFFu, 10u);
  EXPECT_EQ((version >> 8) & 0xFFu, 0u);

  SetPlatformVersion(0x80000A03u);  // older family, version 3.10
  EXPECT_EQ(PlatformVersion(), 0x80000A03u);
  ResetPlatformVersion();
  EXPECT_EQ(PlatformVersion(), version);
}

}  // namespace
}  // namespace kelvo::platform

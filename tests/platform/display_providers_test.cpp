/*
 * Reaches the display functions the way a client of a loadable module does: load by name, look up
 * an entry point by name, cast it to its type, call it, then free the module. The fixture
 * registers the providers before each test and clears the hidden flags afterwards, since those
 * flags belong to the module registry and would otherwise carry over into later tests.
 */
#include <cstdint>
#include <gtest/gtest.h>

#include "kelvo/platform/display.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/wing.h"
#include "platform/display_canvas.h"

namespace kelvo::platform::testing {
namespace {

class DisplayProvidersTest : public DisplayTest {
 protected:
  void SetUp() override {
    RegisterDisplayProviders();
    // Registering a second time must be harmless, so every test here runs on a doubly registered
    // set.
    RegisterDisplayProviders();
  }
  void TearDown() override {
    SetModuleHidden("GDI32", false);
    SetModuleHidden("WING32.DLL", false);
    DisplayTest::TearDown();
  }
};

// The cast is unchecked, so Function has to match the real signature of the named entry point. A
// name that is not found stays null through the cast, which is why callers assert before calling.
template <class Function>
Function Entry(KELVOMODULE module, const char* name) {
  return reinterpret_cast<Function>(FindEntryPoint(module, name));
}

TEST_F(DisplayProvidersTest, DibSectionProviderMakesDibSections) {
  KELVOMODULE gdi = LoadModule("gdi32");
  ASSERT_NE(gdi, nullptr);
  auto create = Entry<CreateDibSectionFunction>(gdi, "CreateDIBSection");
  ASSERT_NE(create, nullptr);
  const KELVODIBHEADER header = DibHeader(3, 3, 8);
  const Palette colours = kelvo::testing::CubePalette();
  std::uint8_t* bits = nullptr;
  KELVOBITMAP bitmap = create(&header, colours.data(), &bits);
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(PixelsOf(bitmap).width, 3);
  EXPECT_NE(bits, nullptr);
  DeleteBitmap(bitmap);
  FreeModule(gdi);
}

TEST_F(DisplayProvidersTest, WinGProviderCopiesBetweenItsOwnDeviceContexts) {
  KELVOMODULE wing = LoadModule("WING32.DLL");
  ASSERT_NE(wing, nullptr);
  auto createDc = Entry<WinGCreateDCFunction>(wing, "WinGCreateDC");
  auto recommend = Entry<WinGRecommendDIBFormatFunction>(wing, "WinGRecommendDIBFormat");
  auto createBitmap = Entry<WinGCreateBitmapFunction>(wing, "WinGCreateBitmap");
  auto bitBlt = Entry<WinGBitBltFunction>(wing, "WinGBitBlt");
  auto stretchBlt = Entry<WinGStretchBltFunction>(wing, "WinGStretchBlt");
  ASSERT_TRUE(createDc && recommend && createBitmap && bitBlt && stretchBlt);

  // Starts zeroed, so the nonzero fields checked below were filled in by the call.
  KELVODIBHEADER header{};
  ASSERT_NE(recommend(&header), 0);
  EXPECT_EQ(header.size, 40u);
  EXPECT_EQ(header.width, 1);
  EXPECT_EQ(header.height, -1);
  EXPECT_EQ(header.planes, 1);
  EXPECT_EQ(header.bitCount, 8);
  EXPECT_EQ(header.compression, 0u);

  // Four 8-bit pixels fill a row exactly, without padding, and the negative height keeps rows
  // top-down, so pixel (x, y) is byte y * 4 + x.
  header.width = 4;
  header.height = -2;
  const Palette colours = kelvo::testing::CubePalette();
  KELVODC source = createDc();
  KELVODC target = createDc();
  std::uint8_t* sourceBits = nullptr;
  std::uint8_t* targetBits = nullptr;
  KELVOBITMAP sourceBitmap = createBitmap(source, &header, colours.data(), &sourceBits);
  KELVOBITMAP targetBitmap = createBitmap(target, &header, colours.data(), &targetBits);
  KELVOBITMAP sourceOld = SelectBitmap(source, sourceBitmap);
  KELVOBITMAP targetOld = SelectBitmap(target, targetBitmap);
  for (std::uint8_t i = 0; i < 8; ++i) sourceBits[i] = static_cast<std::uint8_t>(i + 1);

  EXPECT_NE(bitBlt(target, 0, 0, 4, 2, source, 0, 0), 0);
  // Byte 5 is column 1 of row 1, where the source holds 5 + 1.
  EXPECT_EQ(targetBits[5], 6);
  // The 2 x 1 source area holds 1 and 2. Doubled both ways, each target row becomes 1, 1, 2, 2, so
  // bytes 2 and 7 are both 2.
  EXPECT_NE(stretchBlt(target, 0, 0, 4, 2, source, 0, 0, 2, 1), 0);
  EXPECT_EQ(targetBits[2], 2);
  EXPECT_EQ(targetBits[7], 2);

  SelectBitmap(source, sourceOld);
  SelectBitmap(target, targetOld);
  DeleteBitmap(sourceBitmap);
  DeleteBitmap(targetBitmap);
  DeleteDC(source);
  DeleteDC(target);
  FreeModule(wing);
}

TEST_F(DisplayProvidersTest, HiddenProvidersDoNotLoad) {
  SetModuleHidden("WING32.DLL", true);
  SetModuleHidden("GDI32", true);
  EXPECT_EQ(LoadModule("WING32.DLL"), nullptr);
  EXPECT_EQ(LoadModule("GDI32"), nullptr);
  SetModuleHidden("GDI32", false);
  KELVOMODULE gdi = LoadModule("GDI32");
  EXPECT_NE(FindEntryPoint(gdi, "CreateDIBSection"), nullptr);
  // Entry points belong to their own module, so the WinG name is not found in this one.
  EXPECT_EQ(FindEntryPoint(gdi, "WinGCreateDC"), nullptr);
  FreeModule(gdi);
}

}  // namespace
}  // namespace kelvo::platform::testing

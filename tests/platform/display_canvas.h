// A memory device context with a bitmap of its own, for display tests: made
// inline, read back pixel by pixel, and released on scope exit.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>

#include "kelvo/platform/display.h"
#include "support/palettes.h"

namespace kelvo::platform::testing {

using kelvo::testing::Palette;
using kelvo::testing::Rgb;

// An 8/16/32-bit DIB header; a positive height stores rows bottom-up.
KELVODIBHEADER DibHeader(int width, int height, int bitCount);

class Canvas {
 public:
  // An 8-bit DIB section with the given colours.
  static Canvas Dib8(int width, int height, const Palette& colours, bool topDown = true);
  static Canvas Dib32(int width, int height);
  static Canvas Device(int width, int height);
  static Canvas Monochrome(int width, int height);

  Canvas(Canvas&& other) noexcept;
  Canvas& operator=(Canvas&&) = delete;
  ~Canvas();

  KELVODC dc() const { return dc_; }
  KELVOBITMAP bitmap() const { return bitmap_; }
  BitmapPixels pixels() const { return PixelsOf(bitmap_); }

  // Pixel (x, y) from the top: an index, 0x00RRGGBB or a bit, by format.
  std::uint32_t At(int x, int y) const;
  void Set(int x, int y, std::uint32_t value);
  void Fill(std::uint32_t value);

 private:
  explicit Canvas(KELVOBITMAP bitmap);

  KELVODC dc_ = nullptr;
  KELVOBITMAP bitmap_ = nullptr;
  KELVOBITMAP old_ = nullptr;
};

// Restores the display's test hooks whatever a test set.
class DisplayTest : public ::testing::Test {
 protected:
  void TearDown() override;
};

}  // namespace kelvo::platform::testing

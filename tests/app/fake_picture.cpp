/*
 * Backs the fake view's pictures with a real 8-bit bitmap that tests can read and fill directly.
 * Both pixel routines look up the address and pitch afresh on each call, so no pointer outlives a
 * Resize.
 */
#include "app/fake_picture.h"

#include <gtest/gtest.h>

#include <cstring>

#include "kelvo/platform/display.h"

namespace tintora::testing {

namespace platform = kelvo::platform;

void FakePicture::Resize(int width, int height) {
  if (!bitmap_.Resize(width, height)) ADD_FAILURE() << "a bitmap sized to " << width << " x " << height;
}

void FakePicture::SetPalette(KELVOPALETTE palette) {
  palette_ = palette;
  bitmap_.SetPalette(palette);
}

std::uint8_t FakePicture::At(int x, int y) const {
  const platform::BitmapPixels pixels = platform::PixelsOf(bitmap_.bitmap());
  return pixels.top[y * pixels.pitch + x];
}

void FakePicture::Fill(std::uint8_t index) {
  const platform::BitmapPixels pixels = platform::PixelsOf(bitmap_.bitmap());
  for (int y = 0; y < pixels.height; ++y) {
    // Rows lie pitch bytes apart, which may exceed the width.
    std::memset(pixels.top + y * pixels.pitch, index, static_cast<std::size_t>(pixels.width));
  }
}

}  // namespace tintora::testing

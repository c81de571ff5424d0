/*
 * Pairs a memory device context with one bitmap and reads or writes its pixels directly in memory,
 * so a test can check a copy without using another copy. The factories create a bitmap and pass it
 * to the private constructor, which selects it and remembers the one selected before. The
 * destructor undoes those steps in reverse.
 */
#include "platform/display_canvas.h"

#include <cstring>
#include <utility>

#include "kelvo/platform/memory.h"

namespace kelvo::platform::testing {

KELVODIBHEADER DibHeader(int width, int height, int bitCount) {
  KELVODIBHEADER header{};
  header.size = sizeof header;
  header.width = width;
  header.height = height;
  header.planes = 1;
  header.bitCount = static_cast<std::uint16_t>(bitCount);
  header.compression = KELVO_BI_RGB;
  return header;
}

// Takes ownership of the bitmap. A failed creation is reported here as a test failure, but
// construction goes on.
Canvas::Canvas(KELVOBITMAP bitmap) : dc_(CreateMemoryDC()), bitmap_(bitmap) {
  EXPECT_NE(bitmap_, nullptr);
  old_ = SelectBitmap(dc_, bitmap_);
}

// Empties the source, whose destructor then stops at the null device context and releases nothing
// twice.
Canvas::Canvas(Canvas&& other) noexcept
    : dc_(std::exchange(other.dc_, nullptr)),
      bitmap_(std::exchange(other.bitmap_, nullptr)),
      old_(std::exchange(other.old_, nullptr)) {}

Canvas::~Canvas() {
  if (!dc_) return;
  // The earlier bitmap goes back first, so that ours is no longer selected when it is deleted.
  SelectBitmap(dc_, old_);
  DeleteBitmap(bitmap_);
  DeleteDC(dc_);
}

Canvas Canvas::Dib8(int width, int height, const Palette& colours, bool topDown) {
  // A negative height stores the top row first.
  const KELVODIBHEADER header = DibHeader(width, topDown ? -height : height, 8);
  std::uint8_t* bits = nullptr;
  return Canvas(CreateDibSection(&header, colours.data(), &bits));
}

Canvas Canvas::Dib32(int width, int height) {
  const KELVODIBHEADER header = DibHeader(width, -height, 32);
  std::uint8_t* bits = nullptr;
  return Canvas(CreateDibSection(&header, nullptr, &bits));
}

Canvas Canvas::Device(int width, int height) { return Canvas(CreateDeviceBitmap(width, height)); }

Canvas Canvas::Monochrome(int width, int height) {
  return Canvas(CreateMonochromeBitmap(width, height));
}

std::uint32_t Canvas::At(int x, int y) const {
  const BitmapPixels p = pixels();
  // The pitch is negative for bottom-up bitmaps, so counting y from the top works for both row
  // orders.
  const std::uint8_t* row = p.top + y * p.pitch;
  switch (p.bitsPerPixel) {
    case 1:
      // The leftmost pixel is the highest bit: x = 10 is bit 5 of byte 1.
      return (row[x / 8] >> (7 - x % 8)) & 1u;
    case 8:
      return row[x];
    default: {
      std::uint32_t value;
      std::memcpy(&value, row + 4 * x, sizeof value);
      return value;
    }
  }
}

void Canvas::Set(int x, int y, std::uint32_t value) {
  const BitmapPixels p = pixels();
  std::uint8_t* row = p.top + y * p.pitch;
  switch (p.bitsPerPixel) {
    case 1: {
      const auto bit = static_cast<std::uint8_t>(0x80u >> (x % 8));
      // Any nonzero value sets the bit, and the other seven pixels in the byte are kept.
      row[x / 8] = static_cast<std::uint8_t>(value ? row[x / 8] | bit : row[x / 8] & ~bit);
      break;
    }
    case 8:
      row[x] = static_cast<std::uint8_t>(value);
      break;
    default:
      std::memcpy(row + 4 * x, &value, sizeof value);
      break;
  }
}

void Canvas::Fill(std::uint32_t value) {
  const BitmapPixels p = pixels();
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) Set(x, y, value);
  }
}

void DisplayTest::TearDown() {
  SetScreenBitsPerPixel(32);
  // Zero switches a failure hook off, so an unused one cannot hit a later test.
  FailNthBitmap(0);
  FailNthAllocation(0);
}

}  // namespace kelvo::platform::testing

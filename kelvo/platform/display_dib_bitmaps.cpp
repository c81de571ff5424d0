// Device bitmaps made from 8-bit DIB pixels, and bitmaps read back into
// them. Both go through 0x00RRGGBB; an 8-bit target takes the nearest entry
// of its colour table, so a colour the table holds comes back as its index.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/nearest_colour.h"

namespace kelvo::platform {
namespace {

using display::State;
using display::TheState;

// An 8-bit uncompressed DIB in memory, addressed by picture row.
struct Dib8 {
  int width = 0;
  int height = 0;
  // The pixel data's lowest address, whichever way up the picture is stored. PictureRow turns a
  // picture row into an address from here.
  std::uint8_t* firstStored = nullptr;
  std::ptrdiff_t stride = 0;
  bool topDown = false;
  // Entries from colourCount up stay 0, so a pixel whose index lies beyond the supplied table
  // counts as black.
  std::array<std::uint32_t, 256> colours{};
  int colourCount = 0;

  // In a bottom-up DIB of height 4, picture row 0 is stored row 3, at firstStored + 3 * stride.
  std::uint8_t* PictureRow(int y) const {
    return firstStored + (topDown ? y : height - 1 - y) * stride;
  }
  // The picture row that stored scan line `scan` holds.
  int PictureRowOfScan(int scan) const { return topDown ? scan : height - 1 - scan; }
};

bool DescribeDib8(const void* bits, const KELVODIBHEADER* header, const KELVOCOLOR* colors,
                  Dib8& dib) {
  // INT32_MIN is refused because std::abs cannot represent its magnitude.
  if (!bits || !header || !colors || header->bitCount != 8 || header->compression != KELVO_BI_RGB ||
      header->width <= 0 || header->height == 0 || header->height == INT32_MIN) {
    return false;
  }
  dib.width = header->width;
  dib.height = std::abs(header->height);
  // The const is cast away because ReadInto writes through this pointer; FillFromDib only reads.
  dib.firstStored = static_cast<std::uint8_t*>(const_cast<void*>(bits));
  // Stored rows are padded to a multiple of four bytes: width 5 gives (40 + 31) / 32 * 4 = 8.
  dib.stride = (static_cast<std::ptrdiff_t>(header->width) * 8 + 31) / 32 * 4;
  dib.topDown = header->height < 0;
  // A clrUsed of 0 means a full table, and larger counts are cut to the array's 256. The caller's
  // colors must hold that many entries.
  dib.colourCount = header->clrUsed == 0 ? 256 : static_cast<int>(std::min(header->clrUsed, 256u));
  for (int i = 0; i < dib.colourCount; ++i) {
    dib.colours[static_cast<std::size_t>(i)] =
        display::Rgb(colors[i].red, colors[i].green, colors[i].blue);
  }
  return true;
}

std::uint32_t Load32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

// For every index of a table, the nearest index of another.
std::array<std::uint8_t, 256> Translation(const std::array<std::uint32_t, 256>& from,
                                          const std::array<std::uint32_t, 256>& to, int toCount) {
  std::array<std::uint8_t, 256> table{};
  // All 256 slots are filled, so any pixel byte can be looked up without a range check.
  for (std::size_t i = 0; i < table.size(); ++i) {
    table[i] = display::NearestColourIndex(to, toCount, from[i]);
  }
  return table;
}

// Copies the overlap of the two pictures from their top-left corners, unscaled. Bitmap pixels
// outside it are not touched.
void FillFromDib(const State& state, KelvoBitmapObject& bitmap, const Dib8& dib) {
  const int width = std::min(bitmap.width, dib.width);
  const int height = std::min(bitmap.height, dib.height);
  if (bitmap.bitsPerPixel == 8) {
    const auto translate = Translation(dib.colours, display::IndexColours(state, bitmap),
                                       display::IndexColourCount(bitmap));
    for (int y = 0; y < height; ++y) {
      const std::uint8_t* from = dib.PictureRow(y);
      std::uint8_t* to = bitmap.top + y * bitmap.pitch;
      for (int x = 0; x < width; ++x) to[x] = translate[from[x]];
    }
    return;
  }
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* from = dib.PictureRow(y);
    std::uint8_t* to = bitmap.top + y * bitmap.pitch;
    for (int x = 0; x < width; ++x) {
      std::memcpy(to + 4 * x, &dib.colours[from[x]], sizeof(std::uint32_t));
    }
  }
}

// Writes scans firstScan .. endScan - 1 at their places within the whole DIB, so bits must point
// at stored row 0 even for a partial read. Returns the number of rows written.
int ReadInto(const State& state, const KelvoBitmapObject& bitmap, const Dib8& dib, int firstScan,
             int endScan) {
  const int width = std::min(bitmap.width, dib.width);
  // An 8-bit source has at most 256 values, so its matches are worked out once; 32-bit pixels are
  // matched as they come.
  const auto translate =
      bitmap.bitsPerPixel == 8
          ? Translation(display::IndexColours(state, bitmap), dib.colours, dib.colourCount)
          : std::array<std::uint8_t, 256>{};
  display::CachedNearestColour nearest(dib.colours, dib.colourCount);
  int written = 0;
  for (int scan = firstScan; scan < endScan; ++scan) {
    const int y = dib.PictureRowOfScan(scan);
    // Rows below the bitmap are left as they were and not counted. With a bottom-up DIB of height
    // 4 and a bitmap of height 3, scan 0 is picture row 3 and is skipped, but later scans still
    // have pixels, so the loop must go on.
    if (y >= bitmap.height) continue;
    const std::uint8_t* from = bitmap.top + y * bitmap.pitch;
    std::uint8_t* to = dib.PictureRow(y);
    for (int x = 0; x < width; ++x) {
      to[x] =
          bitmap.bitsPerPixel == 8 ? translate[from[x]] : nearest(Load32(from + 4 * x) & 0xFFFFFFu);
    }
    ++written;
  }
  return written;
}

}  // namespace

KELVOBITMAP CreateDeviceBitmapFromDib(const KELVODIBHEADER* size, const void* bits,
                                      const KELVODIBHEADER* format, const KELVOCOLOR* colors) {
  Dib8 dib;
  // DescribeDib8 checks only format, so size needs its own null and INT32_MIN tests before
  // std::abs below.
  if (!size || size->height == INT32_MIN || !DescribeDib8(bits, format, colors, dib))
    return nullptr;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Comes after the argument checks, so a call with a bad DIB never gets as far as this.
  if (display::ConsumeBitmapFailure(state)) return nullptr;
  KELVOBITMAP made = display::MakeBitmap(state, size->width, std::abs(size->height),
                                         state.screenBits, true, 4, display::Memory::Block);
  if (!made) return nullptr;
  FillFromDib(state, *made, dib);
  return display::CountedBitmap(state, made);
}

// The colour table is input: pixels are matched to the caller's colors, which stay unchanged. A
// result of 0 means failure or that no requested row overlaps the bitmap.
int ReadBitmapAsDib(KELVOBITMAP bitmap, int firstScan, int scanLines, void* bits,
                    const KELVODIBHEADER* header, const KELVOCOLOR* colors) {
  Dib8 dib;
  if (firstScan < 0 || scanLines <= 0 || !DescribeDib8(bits, header, colors, dib)) return 0;
  // Added in 64 bits so a huge scanLines cannot overflow. For height 4, firstScan 3 and scanLines
  // 5 give an end of 4, one scan; a firstScan past the end gives an empty loop.
  const int endScan =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{firstScan} + scanLines, dib.height));
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoBitmapObject* object = state.bitmaps.Find(bitmap);
  // ReadInto reads one or four bytes per pixel, so other depths are refused here.
  if (!object || (object->bitsPerPixel != 8 && object->bitsPerPixel != 32)) return 0;
  try {
    return ReadInto(state, *object, dib, firstScan, endScan);
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

}  // namespace kelvo::platform

// Snapshots: a rectangle of a surface, scaled by the context's zoom, as a
// BMP file. The rows go one at a time through a single row buffer to the
// platform's replacing writer, so a snapshot is never held whole in memory
// and a failed write is reported, not hidden.
//
// The file: a 14-byte file header, the context's 40-byte information header
// with the output size, for one byte per pixel the 1024-byte colour table,
// for 16- and 32-bit pixels whose masks are known the three 4-byte masks
// (red, green, blue) of a bit-field BMP, then the rows bottom line first,
// each the pixel values at the surface's width padded with zero bytes to a
// multiple of 4. Without the masks a reader takes 16-bit values as 5-5-5,
// which a 5-6-5 surface is not.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>

#include "kelvo/core/notice.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

namespace {

constexpr std::uint32_t kFileHeaderSize = 14;
constexpr std::uint32_t kIndexedDataOffset = kFileHeaderSize + sizeof(KELVODIBHEADER) + 256 * 4;
constexpr std::uint32_t kWideDataOffset = kFileHeaderSize + sizeof(KELVODIBHEADER);
constexpr std::uint32_t kMasksSize = 3 * 4;
static_assert(kIndexedDataOffset == 1078, "the information header is 40 bytes");

// Whether the pixels are written as bit fields, with the surface's masks.
bool HasBitFields(std::int32_t bytesPerPixel) {
  return (bytesPerPixel == 2 || bytesPerPixel == 4) &&
         (KelvoPixelMasks[0] | KelvoPixelMasks[1] | KelvoPixelMasks[2]) != 0;
}

// Sizes of the output; `repeat` is the zoom, 0 standing for half size.
struct SnapshotLayout {
  std::int32_t width;
  std::int32_t height;
  std::int32_t repeat;
  std::uint32_t rowSize;
  std::uint32_t dataOffset;
  std::uint32_t fileSize;
};

// Zoom 0 halves, 1 keeps and n >= 2 multiplies by n. False for a negative
// zoom, and for an output too big for the fields that describe it.
bool PlanSnapshot(std::int32_t w, std::int32_t h, std::int32_t zoom, std::int32_t bytesPerPixel,
                  SnapshotLayout& layout) {
  if (zoom < 0 || bytesPerPixel < 1 || bytesPerPixel > 4) return false;
  const std::int64_t twice = zoom == 0 ? 1 : 2 * std::int64_t{zoom};
  const std::int64_t width = w * twice / 2;
  const std::int64_t height = h * twice / 2;
  constexpr std::int64_t kMaxSide = std::numeric_limits<std::int32_t>::max();
  if (width > kMaxSide || height > kMaxSide) return false;
  const std::int64_t rowSize = (width * bytesPerPixel + 3) & ~std::int64_t{3};
  const std::uint32_t dataOffset = bytesPerPixel == 1             ? kIndexedDataOffset
                                   : HasBitFields(bytesPerPixel) ? kWideDataOffset + kMasksSize
                                                                 : kWideDataOffset;
  constexpr std::int64_t kMaxFileSize = std::numeric_limits<std::uint32_t>::max();
  if (height > 0 && rowSize > (kMaxFileSize - dataOffset) / height) return false;
  layout = {static_cast<std::int32_t>(width),
            static_cast<std::int32_t>(height),
            zoom,
            static_cast<std::uint32_t>(rowSize),
            dataOffset,
            static_cast<std::uint32_t>(dataOffset + rowSize * height)};
  return true;
}

void Put16(std::uint8_t* at, std::uint32_t v) {
  at[0] = static_cast<std::uint8_t>(v);
  at[1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(std::uint8_t* at, std::uint32_t v) {
  Put16(at, v & 0xFFFF);
  Put16(at + 2, v >> 16);
}

bool WriteHeaders(kelvo::platform::OutputFile& file, const KELVO& ctx, const SnapshotLayout& layout,
                  std::int32_t bytesPerPixel) {
  std::uint8_t fileHeader[kFileHeaderSize] = {};
  Put16(fileHeader, 0x4D42);
  Put32(fileHeader + 2, layout.fileSize);
  Put32(fileHeader + 10, layout.dataOffset);
  KELVODIBHEADER header = ctx.header;
  header.width = layout.width;
  header.height = layout.height;
  header.bitCount = static_cast<std::uint16_t>(8 * bytesPerPixel);
  const bool bitFields = HasBitFields(bytesPerPixel);
  header.compression = bitFields ? KELVO_BI_BITFIELDS : KELVO_BI_RGB;
  if (!file.Write(fileHeader, sizeof fileHeader) || !file.Write(&header, sizeof header)) {
    return false;
  }
  if (bitFields) {
    std::uint8_t masks[kMasksSize];
    for (int c = 0; c < 3; ++c) Put32(masks + 4 * c, KelvoPixelMasks[c]);
    return file.Write(masks, sizeof masks);
  }
  if (bytesPerPixel != 1) return true;
  std::uint8_t table[256 * 4];
  for (int i = 0; i < 256; ++i) {
    const KELVOCOLOR& c = ctx.colors[i];
    const std::uint8_t entry[4] = {c.blue, c.green, c.red, 0};
    std::memcpy(table + 4 * i, entry, 4);
  }
  return file.Write(table, sizeof table);
}

bool WriteRows(kelvo::platform::OutputFile& file, const KELVOSURFACE& surface,
               const KELVORECT& area, const SnapshotLayout& layout, std::uint8_t* row) {
  const std::size_t pixel = static_cast<std::size_t>(surface.bytesPerPixel);
  auto line = [&](std::int32_t y) {
    return surface.bits + surface.topOffset + static_cast<std::ptrdiff_t>(y) * surface.pitch +
           static_cast<std::ptrdiff_t>(area.left) * surface.bytesPerPixel;
  };
  if (layout.repeat == 0) {
    for (std::int32_t k = 0; k < layout.height; ++k) {
      const std::uint8_t* source = line(area.bottom - 1 - 2 * k);
      for (std::int32_t i = 0; i < layout.width; ++i) {
        std::memcpy(row + i * pixel, source + 2 * i * pixel, pixel);
      }
      if (!file.Write(row, layout.rowSize)) return false;
    }
    return true;
  }
  const std::size_t repeat = static_cast<std::size_t>(layout.repeat);
  const std::int32_t w = area.right - area.left;
  for (std::int32_t y = area.bottom - 1; y >= area.top; --y) {
    const std::uint8_t* source = line(y);
    std::uint8_t* out = row;
    for (std::int32_t i = 0; i < w; ++i) {
      for (std::size_t n = 0; n < repeat; ++n) {
        std::memcpy(out, source + i * pixel, pixel);
        out += pixel;
      }
    }
    for (std::size_t n = 0; n < repeat; ++n) {
      if (!file.Write(row, layout.rowSize)) return false;
    }
  }
  return true;
}

bool WriteSnapshot(const KELVO& ctx, const KELVOSURFACE& surface, const KELVORECT* rect,
                   const char* path) {
  // A rectangle reaching past the surface is cut to it: nothing outside is read.
  KELVORECT area{0, 0, ctx.width, ctx.height};
  if (rect != nullptr) {
    area = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, ctx.width),
            std::min(rect->bottom, ctx.height)};
  }
  area.right = std::max(area.right, area.left);
  area.bottom = std::max(area.bottom, area.top);
  SnapshotLayout layout;
  if (!PlanSnapshot(area.right - area.left, area.bottom - area.top, ctx.zoom, surface.bytesPerPixel,
                    layout)) {
    return false;
  }
  auto* row = static_cast<std::uint8_t*>(
      kelvo::platform::AllocateBlock(layout.rowSize, kelvo::platform::BlockFill::Zeroed));
  if (row == nullptr) return false;
  kelvo::platform::OutputFile file;
  const bool opened = file.Open(path);
  if (!opened) kelvo::Notice("KelvoSaveBMP", "cannot create '%s': %s", path, std::strerror(errno));
  const bool written = opened && WriteHeaders(file, ctx, layout, surface.bytesPerPixel) &&
                       WriteRows(file, surface, area, layout, row) && file.Commit();
  if (opened && !written) kelvo::Notice("KelvoSaveBMP", "cannot write '%s': %s", path, std::strerror(errno));
  kelvo::platform::FreeBlock(row);
  return written;
}

}  // namespace

extern "C" int32_t KelvoSaveBMP(KELVO* ctx, const KELVORECT* rect, const char* path) {
  if (path == nullptr) return 0;
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return 0;
  const bool written = WriteSnapshot(*ctx, surface, rect, path);
  KelvoUnlock(ctx);
  return written ? 1 : 0;
}

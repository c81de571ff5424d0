// A context's whole surface on the clipboard as a packed DIB: the context's
// 40-byte header with a positive height, its colour table with every
// reserved byte 0, then the rows bottom-up, each padded to 4 bytes.
#include <cstdint>
#include <cstring>
#include <limits>

#include "kelvo/kelvo.h"
#include "kelvo/platform/clipboard.h"

namespace {

namespace platform = kelvo::platform;

constexpr std::size_t kTableOffset = sizeof(KELVODIBHEADER);
constexpr std::size_t kRowsOffset = kTableOffset + 256 * sizeof(KELVOCOLOR);
static_assert(kRowsOffset == 1064, "a 40-byte header and 256 four-byte entries");

void FillDib(std::uint8_t* dib, const KELVO& ctx, const KELVOSURFACE& surface, std::size_t rowSize) {
  KELVODIBHEADER header = ctx.header;
  if (header.height < 0) header.height = -header.height;
  std::memcpy(dib, &header, sizeof header);
  for (int i = 0; i < 256; ++i) {
    const KELVOCOLOR entry{ctx.colors[i].blue, ctx.colors[i].green, ctx.colors[i].red, 0};
    std::memcpy(dib + kTableOffset + i * sizeof entry, &entry, sizeof entry);
  }
  if (surface.height == 0) return;
  // The picture's top line goes into the last row, each following line one row earlier.
  std::uint8_t* lastRow = dib + kRowsOffset + (static_cast<std::size_t>(surface.height) - 1) * rowSize;
  CopyBytes(lastRow, -static_cast<std::int32_t>(rowSize), surface.bits + surface.topOffset,
            surface.pitch, surface.width, surface.height);
}

}  // namespace

extern "C" int32_t KelvoCopyToClipboard(KELVO* ctx) {
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return 0;
  const std::size_t rowSize = (static_cast<std::size_t>(surface.width) + 3) & ~std::size_t{3};
  const std::size_t rows = static_cast<std::size_t>(surface.height);
  // Only surfaces of one byte per pixel have the clipboard's 8-bit layout.
  if (surface.bytesPerPixel != 1 || surface.width < 0 || surface.height < 0 ||
      rowSize > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) ||
      (rows != 0 && rowSize > (std::numeric_limits<std::size_t>::max() - kRowsOffset) / rows)) {
    KelvoUnlock(ctx);
    return 0;
  }
  platform::MovableHandle block = platform::AllocateMovable(rowSize * rows + kRowsOffset);
  if (block == nullptr) {
    KelvoUnlock(ctx);
    return 0;
  }
  auto* dib = static_cast<std::uint8_t*>(platform::LockMovable(block));
  if (dib == nullptr) {
    platform::FreeMovable(block);
    KelvoUnlock(ctx);
    return 0;
  }
  FillDib(dib, *ctx, surface, rowSize);
  platform::UnlockMovable(block);
  KelvoUnlock(ctx);
  if (!platform::SetClipboardDib(block)) {
    platform::FreeMovable(block);
    return 0;
  }
  return 1;
}

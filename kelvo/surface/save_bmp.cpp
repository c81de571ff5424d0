// Snapshots: a rectangle of a surface, scaled by the context's zoom, as a
// BMP file. The file is made whole in memory and written through the
// platform's replacing writer, so a failed write is reported, not hidden.
#include <algorithm>
#include <cstring>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace

extern "C" int32_t KelvoSaveBMP(KELVO* ctx, const KELVORECT* rect, const char* path) {
  if (path == nullptr) return 0;
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return 0;
  // A rectangle reaching past the surface is cut to it: nothing outside is read.
  KELVORECT area{0, 0, ctx->width, ctx->height};
  if (rect != nullptr) {
    area = {std::max(rect->left, 0), std::max(rect->top, 0), std::min(rect->right, ctx->width),
            std::min(rect->bottom, ctx->height)};
  }
  const int32_t w = std::max(area.right - area.left, 0);
  const int32_t h = std::max(area.bottom - area.top, 0);
  const int32_t twice = ctx->zoom == 0 ? 1 : 2 * ctx->zoom;
  const int32_t outWidth = w * twice / 2;
  const int32_t outHeight = h * twice / 2;
  const int32_t rowSize = (outWidth + 3) & ~3;
  const bool indexed = KelvoBytesPerPixel == 1;
  const uint32_t dataOffset = indexed ? 1078 : 54;

  std::vector<uint8_t> file;
  file.reserve(dataOffset + static_cast<std::size_t>(rowSize) * outHeight);
  Put16(file, 0x4D42);
  Put32(file, static_cast<uint32_t>(rowSize) * static_cast<uint32_t>(outHeight) + 1078);
  Put32(file, 0);
  Put32(file, dataOffset);
  KELVODIBHEADER header = ctx->header;
  header.width = outWidth;
  header.height = outHeight;
  const auto* headerBytes = reinterpret_cast<const uint8_t*>(&header);
  file.insert(file.end(), headerBytes, headerBytes + sizeof header);
  if (indexed) {
    for (const KELVOCOLOR& c : ctx->colors) file.insert(file.end(), {c.blue, c.green, c.red, 0});
  }

  auto line = [&](int32_t y) {
    return surface.bits + surface.topOffset + static_cast<std::ptrdiff_t>(y) * surface.pitch + area.left;
  };
  std::vector<uint8_t> row(static_cast<std::size_t>(rowSize), 0);
  if (twice == 1) {
    for (int32_t k = 0; k < outHeight; ++k) {
      const uint8_t* source = line(area.bottom - 1 - 2 * k);
      for (int32_t i = 0; i < outWidth; ++i) row[static_cast<std::size_t>(i)] = source[2 * i];
      file.insert(file.end(), row.begin(), row.end());
    }
  } else {
    const int32_t repeat = twice / 2;
    for (int32_t y = area.bottom - 1; y >= area.top; --y) {
      const uint8_t* source = line(y);
      for (int32_t i = 0; i < w; ++i) {
        std::fill_n(row.begin() + static_cast<std::ptrdiff_t>(i) * repeat, repeat, source[i]);
      }
      for (int32_t n = 0; n < repeat; ++n) file.insert(file.end(), row.begin(), row.end());
    }
  }
  KelvoUnlock(ctx);
  return kelvo::platform::WriteWholeFile(path, file.data(), file.size()) ? 1 : 0;
}

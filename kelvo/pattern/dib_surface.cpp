// A DIB seen as a drawing surface, and drawing a request into one.
#include <cstdint>

#include "kelvo/kelvo.h"

extern "C" {

int32_t PatDibSurface(KELVOSURFACE* surface, const KELVODIBHEADER* header, uint8_t* bits) {
  if (surface == nullptr || header == nullptr) return 0;
  if (header->bitCount < 8 || header->compression != KELVO_BI_RGB) return 0;
  const std::int64_t stride = (std::int64_t{header->bitCount} * header->width + 31) / 32 * 4;
  const std::int64_t height = header->height < 0 ? -std::int64_t{header->height} : header->height;
  // A description whose rows cannot be addressed in 32 bits describes nothing drawable.
  if (header->width <= 0 || stride * height > INT32_MAX) return 0;
  surface->bits = bits;
  surface->height = static_cast<std::int32_t>(height);
  if (header->height < 0) {
    surface->topOffset = 0;
    surface->pitch = static_cast<std::int32_t>(stride);
  } else {
    surface->topOffset = static_cast<std::int32_t>((height - 1) * stride);
    surface->pitch = -static_cast<std::int32_t>(stride);
  }
  surface->width = header->width;
  surface->clip = KELVORECT{0, 0, header->width, surface->height};
  surface->bytesPerPixel = header->bitCount / 8;
  return 1;
}

int32_t PatDrawToDib(const KELVODIBHEADER* header, uint8_t* bits, const PATDRAW* request) {
  KELVOSURFACE surface;
  if (!PatDibSurface(&surface, header, bits)) return 0;
  KelvoDrawProc(&surface, request);
  return 1;
}

}  // extern "C"

/*
 * Copies a context's surface into an indexed image, halved, unchanged or enlarged by its zoom.
 * SurfaceImage sizes the image and takes the colours first, then locks the surface and lets
 * FillHalf or FillEnlarged copy the pixels. Both reach the surface through Line, which hides its
 * pitch and starting offset.
 */
#include "cli/surface_image.h"

#include <algorithm>

#include "cli/exit_status.h"

namespace kelvo::cli {
namespace {

const std::uint8_t* Line(const KELVOSURFACE& surface, std::int32_t y) {
  return surface.bits + surface.topOffset + static_cast<std::ptrdiff_t>(y) * surface.pitch;
}

// Every second pixel of every second line, counted from the bottom line up
// as the BMP writer counts them: with an odd height the top line is dropped.
void FillHalf(const KELVOSURFACE& surface, IndexedImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  for (std::int32_t k = 0; k < image.height; ++k) {
    const std::uint8_t* source = Line(surface, surface.height - 1 - 2 * k);
    std::uint8_t* row =
        image.pixels.data() + static_cast<std::size_t>(image.height - 1 - k) * width;
    for (std::size_t i = 0; i < width; ++i) row[i] = source[2 * i];
  }
}

void FillEnlarged(const KELVOSURFACE& surface, std::int32_t repeat, IndexedImage& image) {
  const auto width = static_cast<std::size_t>(image.width);
  const auto n = static_cast<std::size_t>(repeat);
  for (std::int32_t y = 0; y < surface.height; ++y) {
    const std::uint8_t* source = Line(surface, y);
    std::uint8_t* first = image.pixels.data() + static_cast<std::size_t>(y) * n * width;
    for (std::size_t i = 0; i < static_cast<std::size_t>(surface.width); ++i) {
      std::fill_n(first + i * n, n, source[i]);
    }
    for (std::size_t copy = 1; copy < n; ++copy) std::copy_n(first, width, first + copy * width);
  }
}

}  // namespace

IndexedImage SurfaceImage(KELVO& ctx) {
  IndexedImage image;
  // Zoom 0 means half size and takes its own branch below, where this value is not used.
  const std::int32_t repeat = std::max(ctx.zoom, 1);
  image.width = ctx.zoom == 0 ? ctx.width / 2 : ctx.width * repeat;
  image.height = ctx.zoom == 0 ? ctx.height / 2 : ctx.height * repeat;
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  std::copy(std::begin(ctx.colors), std::end(ctx.colors), image.palette.begin());
  for (KELVOCOLOR& colour : image.palette) colour.reserved = 0;

  KELVOSURFACE surface;
  // Locked only once the buffer exists: nothing between here and the unlock throws, so the surface
  // cannot stay locked.
  if (!KelvoLock(&surface, &ctx)) throw RunError("cannot lock the surface");
  if (ctx.zoom == 0) {
    FillHalf(surface, image);
  } else {
    FillEnlarged(surface, repeat, image);
  }
  KelvoUnlock(&ctx);
  return image;
}

}  // namespace kelvo::cli

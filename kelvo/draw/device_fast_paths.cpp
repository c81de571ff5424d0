#include "kelvo/draw/device_fast_paths.h"

#include <algorithm>

#include "kelvo/surface/full_screen.h"

namespace kelvo::draw {
namespace {

using platform::DisplayResult;

// Mirroring, flipping and every operation but a copy need the software path.
constexpr std::uint32_t kSoftwareOnly = PD_MIRROR | PD_STIPPLE | PD_SHADE | PD_FLIP;
constexpr std::int64_t kLimit = std::int64_t{1} << 30;

// The pattern's display surface, when the context and the pattern both have one.
KELVODISPLAYSURFACE PatternSurface(const KELVO* ctx, std::uint32_t pattern) {
  if (ctx->ddSurface == nullptr || surface::DisplayOps() == nullptr || pattern >= static_cast<std::uint32_t>(PatMax)) {
    return nullptr;
  }
  return PatSlots[pattern].ddSurface;
}

// A scale whose nearest-pixel stretch picks exactly the pixels the scaled
// walk picks, wherever the draw is cut at whole source pixels: 1:1 or a
// whole enlargement. Shrinking picks other pixels (the walk puts a run's
// first pixel where it lands, and counts rows from the bottom).
bool StretchesLikeTheSoftware(std::int64_t scale) { return scale > 0 && scale % 256 == 0; }

// Whether the device draws the request pixel for pixel as the software
// does, so that it looks the same on every context and wherever it is
// clipped: a copy, without the waves, ripples and dots the device cannot
// draw. The row mode is read as the software normalises it.
bool DeviceDrawsLikeTheSoftware(const PATDRAW& request, std::int64_t sx, std::int64_t sy) {
  if ((request.flags & kSoftwareOnly) != 0) return false;
  if (!StretchesLikeTheSoftware(sx) || !StretchesLikeTheSoftware(sy)) return false;
  if ((request.flags & PD_DOTX) != 0 && sx > 256) return false;
  std::uint32_t rowMode = (request.flags >> 8) & 7;
  if ((request.flags & PD_SCALEY) != 0 && sy == 256) rowMode = 0;
  switch (rowMode) {
    case 0:
    case 1:
      return true;
    case 2:
    case 3:
      return request.waveAmplitude == 0;  // a wave of no amplitude draws plain rows
    default:
      return false;  // ripples, dot rows, or nothing at all
  }
}

// The context's clip, cut to its surface: the device copies nothing outside.
KELVORECT ClipOf(const KELVO* ctx) {
  return {std::max(ctx->clip.left, 0), std::max(ctx->clip.top, 0),
          std::min(ctx->clip.right, ctx->width), std::min(ctx->clip.bottom, ctx->height)};
}

}  // namespace

bool PatDrawOnDevice(KELVO* ctx, const PATDRAW& request) {
  const std::int64_t sx = (request.flags & PD_SCALEX) != 0 ? request.scaleX : 256;
  const std::int64_t sy = (request.flags & PD_SCALEY) != 0 ? request.scaleY : 256;
  if (!DeviceDrawsLikeTheSoftware(request, sx, sy)) return false;
  KELVODISPLAYSURFACE source = PatternSurface(ctx, request.pattern);
  if (source == nullptr) return false;
  const PATSLOT& slot = PatSlots[request.pattern];
  const std::int64_t left = request.x - slot.hotX * sx / 256;
  const std::int64_t right = left + slot.width * sx / 256;
  const std::int64_t top = request.y - slot.hotY * sy / 256;
  const std::int64_t bottom = top + slot.visibleRows * sy / 256;
  const KELVORECT clip = ClipOf(ctx);
  const std::int64_t l = std::max<std::int64_t>(left, clip.left);
  const std::int64_t t = std::max<std::int64_t>(top, clip.top);
  const std::int64_t r = std::min<std::int64_t>(right, clip.right);
  const std::int64_t b = std::min<std::int64_t>(bottom, clip.bottom);
  if (l >= r || t >= b) return true;
  // The device stretches a source rectangle of whole pixels: an edge that
  // falls inside a scaled source pixel would shift the picture against what
  // the software draws, so such a draw is left to the software.
  const auto whole = [](std::int64_t offset, std::int64_t scale) { return offset * 256 % scale == 0; };
  if (!whole(l - left, sx) || !whole(r - left, sx) || !whole(t - top, sy) || !whole(b - top, sy)) {
    return false;
  }
  const KELVORECT to{static_cast<std::int32_t>(l), static_cast<std::int32_t>(t),
                     static_cast<std::int32_t>(r), static_cast<std::int32_t>(b)};
  const KELVORECT from{static_cast<std::int32_t>((l - left) * 256 / sx),
                       static_cast<std::int32_t>((t - top) * 256 / sy),
                       static_cast<std::int32_t>((r - left) * 256 / sx),
                       static_cast<std::int32_t>((b - top) * 256 / sy)};
  return surface::WaitingCopy(ctx->ddSurface, to, source, from, KELVO_DISPLAY_COPY_SOURCE_KEY) ==
         KELVO_DISPLAY_OK;
}

bool PatSpanOnDevice(KELVO* ctx, std::int32_t x, std::int32_t y, std::uint32_t pattern,
                     std::int32_t scaleX, const std::uint8_t* table) {
  if (scaleX != 256 || table != nullptr) return false;
  KELVODISPLAYSURFACE source = PatternSurface(ctx, pattern);
  if (source == nullptr) return false;
  const PATSLOT& slot = PatSlots[pattern];
  const std::int64_t left = std::int64_t{x} - slot.hotX;
  const std::int64_t top = std::int64_t{y} - slot.hotY;
  const KELVORECT clip = ClipOf(ctx);
  const std::int64_t l = std::max<std::int64_t>(left, clip.left);
  const std::int64_t t = std::max<std::int64_t>(top, clip.top);
  const std::int64_t r = std::min<std::int64_t>(left + slot.width, clip.right);
  const std::int64_t b = std::min<std::int64_t>(top + slot.visibleRows, clip.bottom);
  if (l >= r || t >= b || left < -kLimit || top < -kLimit) return true;
  const KELVORECT from{static_cast<std::int32_t>(l - left), static_cast<std::int32_t>(t - top),
                       static_cast<std::int32_t>(r - left), static_cast<std::int32_t>(b - top)};
  surface::WaitingCopyFast(ctx->ddSurface, static_cast<int>(l), static_cast<int>(t), source, from);
  return true;
}

// The device is not waited for: a busy device leaves the fill to the software.
bool FillOnDevice(KELVO* ctx, const KELVORECT& rect, std::uint8_t index) {
  const auto* ops = surface::DisplayOps();
  if (ctx->ddSurface == nullptr || ops == nullptr) return false;
  return ops->fill(ctx->ddSurface, &rect, KelvoPixelValue(ctx, index)) == KELVO_DISPLAY_OK;
}

}  // namespace kelvo::draw

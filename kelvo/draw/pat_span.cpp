// One pattern drawn upright by a span blitter of the caller's choice: the
// span is placed by the hot spot, which is not scaled, clipped, and handed
// over with the surface locked.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kelvo/draw/device_fast_paths.h"
#include "kelvo/core/notice.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"

namespace kelvo::draw {
namespace {

// Coordinates this far out have no place on any surface.
constexpr std::int64_t kLimit = std::int64_t{1} << 30;

// What PatDrawSpan must know of a blitter of this library; a blitter of the
// caller's own is trusted to fit the span it is given.
struct BlitterTraits {
  bool direct = false;      // walks the runs 1:1, whatever the span's scale
  bool readsTable = false;  // ROP, TBL and shade
};

BlitterTraits TraitsOf(PATBLITTER blitter) {
  for (std::uint32_t index = 0; index < 64; ++index) {
    if (PatBlitTable[index] != blitter) continue;
    const std::uint32_t group = (index >> 2) & 7;
    return {(index & 2u) == 0, group == 1 || group == 2 || group == 4};
  }
  return {};
}

// A 1:1 walk covers `clipLeft` + `width` (or `clipRight` + `width`) columns
// of the runs, which hold only the pattern's own width. A span scaled wider
// would send it past the end of each row, so it draws the pattern unscaled
// from the span's left edge, cut to the span's visible columns; columns
// beyond the pattern stay untouched. False when no column is left.
bool FitToPatternWidth(PATSPAN& span, std::int32_t patternWidth) {
  span.width = std::min(span.width, patternWidth - span.clipLeft);
  if (span.width <= 0) return false;
  span.clipRight = patternWidth - span.clipLeft - span.width;
  return true;
}

}  // namespace
}  // namespace kelvo::draw

extern "C" {

int32_t PatSpanSetup(KELVO* ctx, PATSPAN* span) {
  using kelvo::draw::kLimit;
  if (ctx == nullptr || span == nullptr) return 0;
  kelvo::NoticeIfNotInitialised("PatSpanSetup", ctx);
  if (span->pattern >= static_cast<std::uint32_t>(PatMax)) return 0;
  const PATSLOT* slot = kelvo::pattern::LiveSlot(static_cast<std::int32_t>(span->pattern));
  if (slot == nullptr || slot->runs == nullptr || slot->pixelBytes > 1) return 0;
  if (span->scaleX <= 0 || span->scaleY <= 0) return 0;  // no defined result

  const std::int64_t H = slot->visibleRows;
  const std::int64_t left = span->x - std::int64_t{slot->hotX};
  const std::int64_t right = left + std::int64_t{slot->width} * span->scaleX / 256;
  const std::int64_t top = span->y - std::int64_t{slot->hotY};
  const std::int64_t bottom = top + H * span->scaleY / 256;
  if (std::max({std::abs(left), std::abs(right), std::abs(top), std::abs(bottom)}) >= kLimit) return 0;

  const KELVORECT& clip = ctx->clip;
  // The clip is cut to the surface as well: an application may set one that reaches past it.
  const std::int64_t L = std::max<std::int64_t>({left, clip.left, 0});
  const std::int64_t R = std::min<std::int64_t>({right, clip.right, ctx->width});
  if (L >= R) return 0;
  // Each destination row takes the next source row, so a rectangle taller
  // than the pattern shows its rows at the bottom and nothing above them.
  const std::int64_t T = std::max({top, std::int64_t{clip.top}, bottom - H, std::int64_t{0}});
  const std::int64_t B = std::min({bottom, std::int64_t{clip.bottom}, std::int64_t{ctx->height}});
  if (T >= B) return 0;

  if (!KelvoOps.Lock(ctx)) return 0;
  // The lock may move the pixels; they are read only now.
  const std::int32_t rowOffset = slot->rows - slot->topSkip - slot->visibleRows;
  span->width = static_cast<std::int32_t>(R - L);
  span->rows = static_cast<std::int32_t>(B - T);
  span->clipLeft = static_cast<std::int32_t>(L - left);
  span->clipRight = static_cast<std::int32_t>(right - R);
  span->skipRows = static_cast<std::int32_t>(bottom - B);
  span->srcStep = slot->pitch;
  span->src = slot->runs + static_cast<std::ptrdiff_t>(span->skipRows + rowOffset) * slot->pitch;
  span->dstStep = -ctx->pitch;
  span->dst = ctx->bits + ctx->topOffset + (B - 1) * ctx->pitch + L;
  return 1;
}

void PatDrawSpan(KELVO* ctx, int32_t x, int32_t y, uint32_t pattern, int32_t scaleX,
                 PATBLITTER blitter, const uint8_t* table) {
  using namespace kelvo::draw;
  if (ctx == nullptr) return;
  if (PatSpanOnDevice(ctx, x, y, pattern, scaleX, table)) return;
  if (blitter == nullptr) return;  // only the device copies without one
  const BlitterTraits traits = TraitsOf(blitter);
  if (traits.readsTable && table == nullptr) return;
  PATSPAN span{};
  span.x = x;
  span.y = y;
  span.pattern = pattern;
  span.scaleX = scaleX;
  span.scaleY = 256;
  span.table = table;
  span.stipple = 0xFFFFFFFFu;  // a stipple blitter draws a plain copy
  if (!PatSpanSetup(ctx, &span)) return;
  if (!traits.direct || FitToPatternWidth(span, PatSlots[pattern].width)) blitter(&span);
  KelvoOps.Unlock(ctx);
}

}  // extern "C"

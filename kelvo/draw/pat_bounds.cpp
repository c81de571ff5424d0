// The destination rectangle of a draw request, tested against or cut by a
// rectangle, for callers that decide what to redraw.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"

extern "C" {

int32_t PatBounds(const KELVORECT* rect, const PATDRAW* request, KELVORECT* out) {
  if (rect == nullptr || request == nullptr) return 0;
  const PATDRAW& r = *request;
  if (r.pattern >= static_cast<std::uint32_t>(PatMax)) return 0;
  const PATSLOT* slot = kelvo::pattern::LiveSlot(static_cast<std::int32_t>(r.pattern));
  if (slot == nullptr) return 0;

  // The scales count whenever their flag is set, 256 included; a scale of 0
  // or below places the pattern nowhere.
  const std::int64_t sx = (r.flags & PD_SCALEX) != 0 ? r.scaleX : 256;
  const std::int64_t sy = (r.flags & PD_SCALEY) != 0 ? r.scaleY : 256;
  if (sx <= 0 || sy <= 0) return 0;
  std::int64_t x0 = r.x - slot->hotX * sx / 256;
  std::int64_t x1 = x0 + slot->width * sx / 256;
  const std::int64_t y0 = r.y - slot->hotY * sy / 256;
  const std::int64_t y1 = y0 + slot->visibleRows * sy / 256;
  // The whole field is never smaller than the signed byte the wave shifts by.
  if ((r.flags & PD_WAVE) != 0) {
    const std::int64_t amplitude = std::llabs(std::int64_t{r.waveAmplitude});
    x0 -= amplitude;
    x1 += amplitude;
  }

  // Both forms answer from the intersection, so an empty rectangle on either
  // side overlaps nothing. Each edge lies within the given rectangle's.
  const std::int64_t left = std::max<std::int64_t>(x0, rect->left);
  const std::int64_t right = std::min<std::int64_t>(x1, rect->right);
  const std::int64_t top = std::max<std::int64_t>(y0, rect->top);
  const std::int64_t bottom = std::min<std::int64_t>(y1, rect->bottom);
  if (right <= left || bottom <= top) return 0;
  if (out != nullptr) {
    *out = {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom)};
  }
  return 1;
}

}  // extern "C"

// The master blitter: a draw request placed by its hot spot, clipped, set
// upright or flipped, and drawn row mode by row mode through the span
// blitter its flags select.
//
// A clipped draw is a crop of the unclipped one: in the scaled row modes
// every visible row shows the source row it shows when nothing is clipped.
//
// Most draws are plain (1:1, upright, unmirrored, no stipple): they skip the
// row modes' set-up and run their blitter's walk inline.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kelvo/core/notice.h"
#include "kelvo/draw/blit_ops.h"
#include "kelvo/draw/blit_walk.h"
#include "kelvo/draw/device_fast_paths.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/store.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/memory_lock.h"

namespace kelvo::draw {
namespace {

constexpr std::uint32_t kRowModeBits = 0x700;
constexpr std::uint32_t kOperationBits = 0x1C;
constexpr std::int64_t kLimit = std::int64_t{1} << 30;

std::uint32_t RotateLeft(std::uint32_t v, int bits) {
  bits &= 31;
  return bits == 0 ? v : (v << bits) | (v >> (32 - bits));
}
std::uint32_t RotateRight(std::uint32_t v, int bits) { return RotateLeft(v, 32 - (bits & 31)); }

std::uint32_t ReverseBytes(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
}

int Mod(std::int64_t v, int m) { return static_cast<int>(((v % m) + m) % m); }

// The operation groups that read the request's table.
bool NeedsTable(std::uint32_t flags) {
  const std::uint32_t group = (flags & kOperationBits) >> 2;
  return group == 1 || group == 2 || group == 4;
}

// Everything the row modes share once the request is placed and clipped.
struct Placement {
  PATSPAN span;
  PATBLITTER blit;
  const std::uint8_t* base;  // first stored row of the visible rows
  std::int32_t pitch;        // of the pattern
  std::int32_t visibleRows;  // H
  std::int32_t firstSourceRow;
  std::int32_t sy;
  std::int64_t x0, x1, y0, y1;
  const KELVOSURFACE* surface;
  bool flipped;
};

void Call(Placement& p, std::int32_t sourceRow, std::int32_t rows) {
  p.span.src = p.base + static_cast<std::ptrdiff_t>(sourceRow) * p.pitch;
  p.span.rows = rows;
  p.blit(&p.span);
}

// Leaves a destination row untouched but keeps the stipple in step with it.
void SkipRow(Placement& p) {
  p.span.dst += p.span.dstStep;
  p.span.stipple = RotateRight(p.span.stipple, 8);
}

// Row mode 1: the source row each visible destination row shows. Counting
// d from the starting side of the unclipped rectangle, a shrunk row d shows
// source row d * 256 / sy; an enlarged source row j covers the rows from
// j * sy / 256 up to (j + 1) * sy / 256.
std::int32_t ScaledSourceRow(std::int64_t d, std::int32_t sy) {
  return static_cast<std::int32_t>(sy < 256 ? d * 256 / sy : (256 * (d + 1) - 1) / sy);
}
bool StartsItsBand(std::int64_t d, std::int32_t sy) {
  return static_cast<std::int64_t>(ScaledSourceRow(d, sy)) * sy / 256 == d;
}

void ScaleRows(Placement& p, bool dotsOnly) {
  const std::int32_t rows = p.span.rows;
  const std::int64_t skip = p.span.skipRows;
  if (p.sy < 256 && 256 % p.sy == 0) {
    // Shrunk by a whole factor, row d shows source row d times it: the rows
    // are evenly spaced in the source, and one call walks them all.
    p.span.srcStep = 256 / p.sy * p.pitch;
    if (rows > 0) Call(p, ScaledSourceRow(skip, p.sy), rows);
    return;
  }
  p.span.srcStep = 0;
  for (std::int32_t i = 0; i < rows;) {
    const std::int64_t d = skip + i;
    const std::int32_t source = ScaledSourceRow(d, p.sy);
    if (dotsOnly) {
      // Only the first row of a band is drawn; a band whose first row is clipped shows nothing.
      if (StartsItsBand(d, p.sy)) {
        Call(p, source, 1);
      } else {
        SkipRow(p);
      }
      ++i;
      continue;
    }
    std::int32_t band = 1;
    while (i + band < rows && ScaledSourceRow(d + band, p.sy) == source) ++band;
    Call(p, source, band);
    i += band;
  }
}

void WaveRows(Placement& p, const PATDRAW& r, bool enlarged) {
  const std::int32_t rows = p.span.rows;
  auto amplitude = static_cast<std::int8_t>(r.waveAmplitude & 0xFF);
  const std::int64_t period = r.wavePeriod < 0 ? -static_cast<std::int64_t>(r.wavePeriod) : r.wavePeriod;
  const bool alternate = r.wavePeriod < 0;
  const std::int64_t fullWidth = p.x1 - p.x0;
  const KELVORECT& clip = p.surface->clip;
  const std::int64_t clipWidth = clip.right - clip.left;
  const std::int64_t offset = p.x0 - clip.left;
  const std::int32_t rowStep = p.flipped ? p.surface->pitch : -p.surface->pitch;
  std::uint8_t* rowBase = p.span.dst - (p.span.x + p.span.clipLeft - clip.left);
  const std::int32_t scaledRows = enlarged ? rows * 256 / p.sy : 0;
  p.span.dstStep = 0;
  p.span.srcStep = 0;
  for (std::int32_t i = 0; i < rows; ++i, rowBase += rowStep) {
    const int index = Mod(512 * static_cast<std::int64_t>(i) / period + r.wavePhase, 256);
    const std::int64_t shift = (SineTable[index] * amplitude) >> 7;
    if (alternate) amplitude = static_cast<std::int8_t>(-amplitude);
    const std::int64_t q = offset + shift;
    const std::int64_t clipLeft = std::max<std::int64_t>(0, -q);
    const std::int64_t clipRight = std::max<std::int64_t>(0, q + fullWidth - clipWidth);
    const std::int64_t width = fullWidth - clipLeft - clipRight;
    const std::int32_t source = p.firstSourceRow + (enlarged ? i * scaledRows / rows : i);
    if (width <= 0) continue;
    p.span.x = static_cast<std::int32_t>(p.x0 + shift);
    p.span.clipLeft = static_cast<std::int32_t>(clipLeft);
    p.span.clipRight = static_cast<std::int32_t>(clipRight);
    p.span.width = static_cast<std::int32_t>(width);
    p.span.dst = rowBase + std::max<std::int64_t>(q, 0);
    Call(p, source, 1);
  }
}

void RippleRows(Placement& p, const PATDRAW& r, bool enlarged) {
  const std::int32_t rows = p.span.rows;
  const std::int32_t H = p.visibleRows;
  const std::int64_t height = p.y1 - p.y0;
  std::int64_t k = (enlarged ? static_cast<std::int64_t>(H) * p.sy / 256 : H) - p.span.skipRows - 1;
  p.span.srcStep = 0;
  for (std::int32_t i = 0; i < rows; ++i, --k) {
    const std::int64_t a = SineTable[Mod(256 * k / r.wavePeriod + r.wavePhase, 256)] * std::int64_t{H};
    const std::int64_t e = SineTable[Mod(128 * k / (enlarged ? height : H), 256)];
    const std::int64_t off = a * e / 65536;
    const std::int64_t row = p.firstSourceRow + (enlarged ? i * 256 / p.sy : i) - off;
    // A displaced row outside the visible rows takes the nearest visible one.
    Call(p, static_cast<std::int32_t>(std::clamp<std::int64_t>(row, 0, H - 1)), 1);
  }
}

// True for a request drawn 1:1, upright and unmirrored in one blitter call
// through any operation but the stipple: the draws games make most.
bool IsPlain(std::uint32_t f) {
  constexpr std::uint32_t kShapeBits = PD_MIRROR | PD_SCALEX | PD_FLIP | kRowModeBits;
  return (f & kShapeBits) == 0 && ((f & kOperationBits) >> 2) != 3;
}

// True when any edge lies kLimit or more from 0: each test is one unsigned compare.
[[gnu::always_inline]] inline bool OutOfRange(std::int64_t x0, std::int64_t x1, std::int64_t y0, std::int64_t y1) {
  // Ints rather than bools, so that or-ing them without branches is plainly meant.
  const auto far = [](std::int64_t v) {
    return static_cast<int>(static_cast<std::uint64_t>(v + (kLimit - 1)) >= 2 * kLimit - 1);
  };
  return (far(x0) | far(x1) | far(y0) | far(y1)) != 0;
}

// What PatBlitTable's 1:1 left-to-right blitter for the group does, run on
// the span where it was filled: passed through memory, its fields would be
// read back before their stores had landed. Copies come first: most draws are.
[[gnu::always_inline]] inline void RunPlain(PATSPAN& span, std::uint32_t group, bool readsTable) {
  constexpr Direction kLtr = Direction::kLeftToRight;
  constexpr Mapping kDirect = Mapping::kDirect;
  if (!readsTable) {
    if (UsesMaskedCopy()) return WalkSpan<MaskedCopyOp, kLtr, kDirect>(span);
    return WalkSpan<CopyOp, kLtr, kDirect>(span);
  }
  switch (group) {
    case 1:
      return WalkSpan<RopOp, kLtr, kDirect>(span);
    case 2:
      return WalkSpan<TblOp, kLtr, kDirect>(span);
    default:
      return WalkSpan<ShadeOp, kLtr, kDirect>(span);
  }
}

// OutOfRange for a draw of the given extents, one unsigned compare per axis:
// with its far edges not before its near ones, only a near edge can lie
// kLimit or more before 0 and only a far one kLimit or more past it. (A
// negative extent, which no slot has, would draw nothing either way.)
[[gnu::always_inline]] inline bool PlainOutOfRange(std::int64_t x0, std::int64_t width, std::int64_t y0,
                                                   std::int64_t height) {
  const auto far = [](std::int64_t near, std::int64_t extent) {
    return static_cast<int>(static_cast<std::uint64_t>(near + (kLimit - 1)) >=
                            static_cast<std::uint64_t>(2 * kLimit - 1 - extent));
  };
  return (far(x0, width) | far(y0, height)) != 0;
}

// A plain request: the span of mode 0, with none of the other modes' work.
// Apart from the other requests' code, its frame stays small.
[[gnu::noinline]] void BlitPlain(const KELVORECT& clip, std::uint8_t* origin, std::int32_t pitch, const PATDRAW& r,
                                 const PATSLOT& slot) {
  const std::uint32_t f = r.flags & 0x7FF;
  const std::int64_t x0 = std::int64_t{r.x} - slot.hotX;
  const std::int64_t y0 = std::int64_t{r.y} - slot.hotY;
  if (PlainOutOfRange(x0, slot.width, y0, slot.visibleRows)) return;
  const std::int64_t x1 = x0 + slot.width;
  const std::int64_t y1 = y0 + slot.visibleRows;
  const std::int64_t L = std::max<std::int64_t>(x0, clip.left);
  const std::int64_t R = std::min<std::int64_t>(x1, clip.right);
  const std::int64_t T = std::max<std::int64_t>(y0, clip.top);
  const std::int64_t B = std::min<std::int64_t>(y1, clip.bottom);
  if (L >= R || T >= B) return;
  const bool readsTable = NeedsTable(f);
  if (readsTable && r.table == nullptr) return;
  const auto skipRows = static_cast<std::int32_t>(y1 - B);
  const std::int32_t rowOffset = slot.rows - slot.topSkip - slot.visibleRows;
  PATSPAN span;
  span.x = static_cast<std::int32_t>(x0);
  span.y = static_cast<std::int32_t>(y0);
  span.pattern = r.pattern;
  span.scaleX = 256;
  span.scaleY = 256;
  span.table = r.table;
  span.width = static_cast<std::int32_t>(R - L);
  span.rows = static_cast<std::int32_t>(B - T);
  span.src = slot.runs + static_cast<std::ptrdiff_t>(rowOffset + skipRows) * slot.pitch;
  span.dst = origin + (B - 1) * pitch + L;
  span.dstStep = -pitch;
  span.srcStep = slot.pitch;
  span.clipLeft = static_cast<std::int32_t>(L - x0);
  span.clipRight = static_cast<std::int32_t>(x1 - R);
  span.skipRows = skipRows;
  span.stipple = 0;
  RunPlain(span, (f & kOperationBits) >> 2, readsTable);
}

// Any other request: normalised, placed and drawn row mode by row mode.
[[gnu::noinline]] void BlitShaped(const KELVOSURFACE* surface, const PATDRAW& r, const PATSLOT* slot,
                                  std::uint32_t f) {
  const std::int64_t W = slot->width;
  const std::int64_t H = slot->visibleRows;
  const std::int32_t rowOffset = slot->rows - slot->topSkip - slot->visibleRows;

  // Every field is set below before it is read; only the span starts zeroed.
  Placement p;
  p.span = PATSPAN{};
  p.surface = surface;
  std::int32_t sx = 256;
  if (f & PD_SCALEX) {
    sx = r.scaleX;
    if (sx <= 0) return;  // no defined result
    if (sx == 256) f &= ~static_cast<std::uint32_t>(PD_SCALEX);
    p.x0 = r.x - std::int64_t{slot->hotX} * sx / 256;
    p.x1 = p.x0 + W * sx / 256;
  } else {
    p.x0 = r.x - std::int64_t{slot->hotX};
    p.x1 = p.x0 + W;
  }
  p.sy = 256;
  if (f & PD_SCALEY) {
    p.sy = r.scaleY;
    if (p.sy <= 0) return;
    if (p.sy == 256) f &= ~kRowModeBits;
    if (p.sy < 256) f &= ~static_cast<std::uint32_t>(PD_WAVE | PD_RIPPLE);
    p.y0 = r.y - std::int64_t{slot->hotY} * p.sy / 256;
    p.y1 = p.y0 + H * p.sy / 256;
  } else {
    p.y0 = r.y - std::int64_t{slot->hotY};
    p.y1 = p.y0 + H;
  }
  if (OutOfRange(p.x0, p.x1, p.y0, p.y1)) return;

  const KELVORECT& clip = surface->clip;
  const std::int64_t L = std::max<std::int64_t>(p.x0, clip.left);
  const std::int64_t R = std::min<std::int64_t>(p.x1, clip.right);
  const std::int64_t T = std::max<std::int64_t>(p.y0, clip.top);
  const std::int64_t B = std::min<std::int64_t>(p.y1, clip.bottom);
  if (L >= R || T >= B) return;

  PATSPAN& span = p.span;
  span.x = static_cast<std::int32_t>(p.x0);
  span.y = static_cast<std::int32_t>(p.y0);
  span.pattern = r.pattern;
  span.scaleX = sx;
  span.scaleY = p.sy;
  span.table = r.table;
  span.width = static_cast<std::int32_t>(R - L);
  span.rows = static_cast<std::int32_t>(B - T);
  span.clipLeft = static_cast<std::int32_t>(L - p.x0);
  span.clipRight = static_cast<std::int32_t>(p.x1 - R);
  span.srcStep = slot->pitch;

  p.flipped = (f & PD_FLIP) != 0;
  std::int64_t firstRow;
  if (p.flipped) {
    span.skipRows = static_cast<std::int32_t>(T - p.y0);
    firstRow = T;
    span.dstStep = surface->pitch;
  } else {
    span.skipRows = static_cast<std::int32_t>(p.y1 - B);
    firstRow = B - 1;
    span.dstStep = -surface->pitch;
  }
  span.dst = surface->bits + surface->topOffset + firstRow * surface->pitch + L;
  const bool scaledRows = (f & PD_SCALEY) != 0;
  p.firstSourceRow = scaledRows ? static_cast<std::int32_t>(std::int64_t{span.skipRows} * 256 / p.sy)
                                : span.skipRows;
  p.pitch = slot->pitch;
  p.base = slot->runs + static_cast<std::ptrdiff_t>(rowOffset) * slot->pitch;
  p.visibleRows = static_cast<std::int32_t>(H);
  span.src = p.base + static_cast<std::ptrdiff_t>(p.firstSourceRow) * p.pitch;

  if (((f & kOperationBits) >> 2) == 3) {
    if (r.stipple == 0xFFFFFFFFu) {
      f &= ~static_cast<std::uint32_t>(0x4 | 0x8);
    } else if (p.flipped) {
      // Reversed, and phased so that row Y uses byte 3 - (Y mod 4) as upright draws do.
      span.stipple = RotateLeft(ReverseBytes(r.stipple), 8 * Mod(-T, 4));
    } else {
      span.stipple = RotateLeft(r.stipple, 8 * Mod(B, 4));
    }
  }
  if (NeedsTable(f) && r.table == nullptr) return;
  p.blit = PatBlitTable[f & 63];

  switch ((f & kRowModeBits) >> 8) {
    case 0:
      p.blit(&span);
      break;
    case 1:
      ScaleRows(p, false);
      break;
    case 7:
      ScaleRows(p, true);
      break;
    case 2:
    case 3:
      if (r.waveAmplitude == 0) {
        if (((f & kRowModeBits) >> 8) == 3) {
          ScaleRows(p, false);
        } else {
          p.blit(&span);
        }
        break;
      }
      if (r.wavePeriod == 0 || r.wavePeriod == INT32_MIN) break;
      WaveRows(p, r, ((f & kRowModeBits) >> 8) == 3);
      break;
    case 4:
    case 5:
      if (r.wavePeriod <= 0) break;
      RippleRows(p, r, ((f & kRowModeBits) >> 8) == 5);
      break;
    default:
      break;
  }
}

// The first pixel of a surface's top row; null for a surface without pixels.
std::uint8_t* TopRow(std::uint8_t* bits, std::int32_t topOffset) { return bits == nullptr ? nullptr : bits + topOffset; }

// A surface description, as PatBlit is handed one.
struct OnSurface {
  void Plain(const PATDRAW& r, const PATSLOT& slot) const {
    BlitPlain(surface.clip, TopRow(surface.bits, surface.topOffset), surface.pitch, r, slot);
  }
  void Shaped(const PATDRAW& r, const PATSLOT* slot, std::uint32_t f) const { BlitShaped(&surface, r, slot, f); }
  const KELVOSURFACE& surface;
};

// Plain and shaped draws on a context through the description a lock would
// give, apart, so that the usual draw on a context needs no frame.
[[gnu::noinline]] void BlitPlainOnLockedClip(const KELVO& ctx, const PATDRAW& r, const PATSLOT& slot) {
  const KELVORECT clip = surface::LockedClip(ctx);
  BlitPlain(clip, TopRow(ctx.bits, ctx.topOffset), ctx.pitch, r, slot);
}
[[gnu::noinline]] void BlitShapedOnContext(const KELVO& ctx, const PATDRAW& r, const PATSLOT* slot, std::uint32_t f) {
  const KELVOSURFACE surface = surface::LockedSurface(ctx);
  BlitShaped(&surface, r, slot, f);
}

// A context whose lock does nothing, drawn on where a lock would describe it.
// Its clip is the lock's unless the application set it past the surface.
struct OnContext {
  void Plain(const PATDRAW& r, const PATSLOT& slot) const {
    const KELVORECT& clip = ctx.clip;
    if (clip.left < 0 || clip.top < 0 || clip.right > ctx.width || clip.bottom > ctx.height) {
      return BlitPlainOnLockedClip(ctx, r, slot);
    }
    BlitPlain(clip, TopRow(ctx.bits, ctx.topOffset), ctx.pitch, r, slot);
  }
  void Shaped(const PATDRAW& r, const PATSLOT* slot, std::uint32_t f) const { BlitShapedOnContext(ctx, r, slot, f); }
  const KELVO& ctx;
};

// The request's slot, and the request drawn plainly or by the row modes.
template <class Destination>
[[gnu::always_inline]] inline void Blit(Destination to, const PATDRAW* request) {
  if (request == nullptr) return;
  const PATDRAW& r = *request;
  if (r.pattern >= static_cast<std::uint32_t>(PatMax)) return;
  const PATSLOT* slot = pattern::LiveSlot(static_cast<std::int32_t>(r.pattern));
  if (slot == nullptr || slot->runs == nullptr || slot->pixelBytes > 1) return;
  const std::uint32_t f = r.flags & 0x7FF;
  if (IsPlain(f)) return to.Plain(r, *slot);
  to.Shaped(r, slot, f);
}

// Any context, as a draw on a context always went: the notice, the device's
// way, then the master blitter inside a lock.
[[gnu::noinline]] void DrawThroughALock(KELVO* ctx, const PATDRAW* request) {
  NoticeIfNotInitialised("PatDraw", ctx);
  if (ctx == nullptr || request == nullptr) return;
  // Only a context on a display device has the device's way.
  if (ctx->ddSurface != nullptr && PatDrawOnDevice(ctx, *request)) return;
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, ctx)) return;
  KelvoDrawProc(&surface, request);
  KelvoUnlock(ctx);
}

}  // namespace
}  // namespace kelvo::draw

extern "C" {

KELVODRAWPROC KelvoDrawProc = PatBlit;

void PatBlit(KELVOSURFACE* surface, const PATDRAW* request) {
  if (surface == nullptr) return;
  kelvo::draw::Blit(kelvo::draw::OnSurface{*surface}, request);
}

void PatDraw(KELVO* ctx, const PATDRAW* request) {
  using namespace kelvo;
  // Most draws: an initialised context off the display device, whose lock
  // does nothing, and the library's master blitter, called straight on the
  // context's fields where a lock would describe them.
  if (surface::IsInitialised(ctx) && ctx->ddSurface == nullptr && KelvoDrawProc == PatBlit &&
      surface::LockingIsFree()) {
    return draw::Blit(draw::OnContext{*ctx}, request);
  }
  draw::DrawThroughALock(ctx, request);
}

}  // extern "C"

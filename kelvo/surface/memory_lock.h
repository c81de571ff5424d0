// The memory back-ends' lock, which does nothing: their bits stay valid
// between locks. Drawing that knows the lock is free skips the calls.
#pragma once

#include <algorithm>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::surface {

std::int32_t LockMemory(KELVO* ctx);
void UnlockMemory(KELVO* ctx);

// True while KelvoOps locks and unlocks as the memory back-ends do; a
// program's own lock, or the display device's, is always called.
inline bool LockingIsFree() { return KelvoOps.Lock == LockMemory && KelvoOps.Unlock == UnlockMemory; }

// The clip of a locked context's description: drawing trusts it, and the
// application may have set the context's clip past the surface.
inline KELVORECT LockedClip(const KELVO& ctx) {
  return {std::max(ctx.clip.left, 0), std::max(ctx.clip.top, 0), std::min(ctx.clip.right, ctx.width),
          std::min(ctx.clip.bottom, ctx.height)};
}

// The description KelvoLock gives of a locked context.
inline KELVOSURFACE LockedSurface(const KELVO& ctx) {
  return {ctx.width, ctx.height, ctx.bits, ctx.topOffset, ctx.pitch, LockedClip(ctx), KelvoBytesPerPixel};
}

}  // namespace kelvo::surface

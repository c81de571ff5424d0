// Fills a context with a picture of palette indices, for tests that then
// look for it on the screen.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

// Pixel (x, y) takes index(x, y).
template <class Index>
void PaintContext(KELVO& ctx, Index index) {
  KELVOSURFACE s;
  ASSERT_TRUE(KelvoLock(&s, &ctx));
  for (int32_t y = 0; y < s.height; ++y) {
    for (int32_t x = 0; x < s.width; ++x) s.bits[s.topOffset + y * s.pitch + x] = index(x, y);
  }
  KelvoUnlock(&ctx);
}

}  // namespace kelvo::testing

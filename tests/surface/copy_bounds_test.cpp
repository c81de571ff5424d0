// Copies between surfaces and to windows with arbitrary rectangles, scrolls,
// views and zooms, on every back-end that has copies of its own.
//
// Surface memory is exactly as large as its rows, so the sanitizer sees any
// access outside it; the row padding is checked by comparing whole stored
// memory. Case i draws from a generator seeded with i; a failure names the
// case, and KELVO_COPY_CASE=i runs that case alone.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/window.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

constexpr int kCases = 200;

// The sanitizer stops the process at the first stray access, before any
// expectation can name the case, so the case is named on the way out.
std::string currentCase;
#if defined(__SANITIZE_ADDRESS__)
void NameTheCase() { std::fprintf(stderr, "while running %s\n", currentCase.c_str()); }
#endif

using Random = std::mt19937;

std::int32_t Uniform(Random& rng, std::int32_t low, std::int32_t high) {
  return std::uniform_int_distribution<std::int32_t>(low, high)(rng);
}

struct BackendSetup {
  const char* name;
  std::uint32_t version;
  const char* hidden;
  int backend;
};

constexpr BackendSetup kBackends[] = {
    {"global memory", 10, "GDI32", KELVO_MEMDIB},
    {"WinG", 0x80000003u, nullptr, KELVO_WING},
    {"DIB section", 10, nullptr, KELVO_DIBSECTION},
};

std::vector<std::uint8_t> Stored(const KELVO& c) {
  return {c.bits, c.bits + static_cast<std::ptrdiff_t>(c.stride) * c.height};
}

std::ptrdiff_t Offset(const KELVO& c, std::int32_t x, std::int32_t y) {
  return c.topOffset + static_cast<std::ptrdiff_t>(y) * c.pitch + x;
}

bool Inside(const KELVO& c, std::int64_t x, std::int64_t y) {
  return x >= 0 && y >= 0 && x < c.width && y < c.height;
}

std::int32_t Zoomed(std::int32_t v, std::int32_t twice) { return v * twice / 2; }

struct CopyArgs {
  std::int32_t dx, dy, w, h, sx, sy;
};

std::string Describe(const CopyArgs& c, const KELVO& src) {
  return "copy (" + std::to_string(c.dx) + ", " + std::to_string(c.dy) + ") " +
         std::to_string(c.w) + " x " + std::to_string(c.h) + " from (" + std::to_string(c.sx) +
         ", " + std::to_string(c.sy) + ") scroll (" + std::to_string(src.scrollX) + ", " +
         std::to_string(src.scrollY) + ") zoom " + std::to_string(src.zoom);
}

// The destination's stored memory after the copy: the rectangle, scaled by
// the source's zoom, takes what lies under it inside both surfaces (nearest
// source pixel when scaled); the global-memory back-end copies at zoom 1 only.
std::vector<std::uint8_t> ExpectedCopy(const KELVO& dst, const std::vector<std::uint8_t>& before,
                                       const KELVO& src, const std::vector<std::uint8_t>& from,
                                       const CopyArgs& c) {
  std::vector<std::uint8_t> expected = before;
  if (KelvoBackend == KELVO_MEMDIB && src.zoom != 1) return expected;
  const std::int32_t twice = src.zoom == 0 ? 1 : 2 * src.zoom;
  const std::int32_t dw = Zoomed(c.w, twice);
  const std::int32_t dh = Zoomed(c.h, twice);
  if (c.w <= 0 || c.h <= 0 || dw <= 0 || dh <= 0) return expected;
  const std::int32_t x0 = Zoomed(c.dx, twice);
  const std::int32_t y0 = Zoomed(c.dy, twice);
  const std::int32_t sx = c.sx + src.scrollX;
  const std::int32_t sy = c.sy + src.scrollY;
  for (std::int32_t j = 0; j < dh; ++j) {
    for (std::int32_t i = 0; i < dw; ++i) {
      const std::int64_t s = sx + std::int64_t{i} * c.w / dw;
      const std::int64_t t = sy + std::int64_t{j} * c.h / dh;
      if (!Inside(dst, x0 + i, y0 + j) || !Inside(src, s, t)) continue;
      expected[Offset(dst, x0 + i, y0 + j)] =
          from[Offset(src, static_cast<std::int32_t>(s), static_cast<std::int32_t>(t))];
    }
  }
  return expected;
}

class CopyBoundsTest : public ContextTest {
 protected:
  void RunCase(int number, KELVODC canvas) {
    Random rng(static_cast<std::uint32_t>(number));
    KelvoSize(&a_, Uniform(rng, 1, 20), Uniform(rng, 1, 12), KELVO_NO_PATTERN, nullptr);
    KelvoSize(&b_, Uniform(rng, 1, 20), Uniform(rng, 1, 12), KELVO_NO_PATTERN, nullptr);
    ASSERT_NE(a_.bits, nullptr);
    ASSERT_NE(b_.bits, nullptr);
    for (KELVO* c : {&a_, &b_}) {
      std::generate_n(c->bits, static_cast<std::ptrdiff_t>(c->stride) * c->height,
                      [&] { return static_cast<std::uint8_t>(rng()); });
    }
    b_.scrollX = Uniform(rng, 0, 2) == 0 ? 0 : Uniform(rng, -25, 25);
    b_.scrollY = Uniform(rng, 0, 2) == 0 ? 0 : Uniform(rng, -25, 25);
    b_.zoom = Uniform(rng, 0, 3) == 0 ? Uniform(rng, 0, 3) : 1;
    const CopyArgs copy{Uniform(rng, -25, 25), Uniform(rng, -25, 25), Uniform(rng, -3, 25),
                        Uniform(rng, -3, 25),  Uniform(rng, -25, 25), Uniform(rng, -25, 25)};
    const std::string where = std::string(kBackends[backend_].name) + " case " +
                              std::to_string(number) + ": " + std::to_string(a_.width) + " x " +
                              std::to_string(a_.height) + " from " + std::to_string(b_.width) +
                              " x " + std::to_string(b_.height) + ", " + Describe(copy, b_);

    currentCase = where;
    const std::vector<std::uint8_t> source = Stored(b_);
    const std::vector<std::uint8_t> expected = ExpectedCopy(a_, Stored(a_), b_, source, copy);
    KelvoCopyRect(&a_, copy.dx, copy.dy, copy.w, copy.h, &b_, copy.sx, copy.sy);
    EXPECT_TRUE(Stored(a_) == expected) << where << ": destination";
    EXPECT_TRUE(Stored(b_) == source) << where << ": the source changed";

    // Presenting only reads the surface.
    const std::vector<std::uint8_t> shown = Stored(a_);
    a_.scrollX = Uniform(rng, -25, 25);
    a_.scrollY = Uniform(rng, -25, 25);
    a_.viewWidth = Uniform(rng, 0, 3) == 0 ? 0 : Uniform(rng, 1, 45);
    a_.viewHeight = Uniform(rng, 0, 3) == 0 ? 0 : Uniform(rng, 1, 30);
    a_.zoom = Uniform(rng, 0, 3);
    KelvoPresent(&a_, canvas, Uniform(rng, -25, 25), Uniform(rng, -25, 25));
    KelvoPresentRect(canvas, Uniform(rng, -25, 25), Uniform(rng, -25, 25), Uniform(rng, -3, 25),
                     Uniform(rng, -3, 25), &a_, Uniform(rng, -25, 25), Uniform(rng, -25, 25));
    EXPECT_TRUE(Stored(a_) == shown) << where << ": presenting changed the surface";
  }

  std::size_t backend_ = 0;
};

TEST_F(CopyBoundsTest, CopiesStayInsideBothSurfacesOnEveryBackend) {
  const char* only = std::getenv("KELVO_COPY_CASE");
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(NameTheCase);
#endif
  platform::HeadlessWindow window(30, 20);
  for (backend_ = 0; backend_ < std::size(kBackends) && !HasFailure(); ++backend_) {
    const BackendSetup& setup = kBackends[backend_];
    platform::SetPlatformVersion(setup.version);
    if (setup.hidden) platform::SetModuleHidden(setup.hidden, true);
    KelvoInit(&a_);
    KelvoInit(&b_);
    ASSERT_EQ(KelvoBackend, setup.backend) << setup.name;
    if (only) {
      RunCase(std::atoi(only), window.CanvasDC());
    } else {
      for (int number = 0; number < kCases && !HasFailure(); ++number) {
        RunCase(number, window.CanvasDC());
      }
    }
    KelvoEnd(&a_);
    KelvoEnd(&b_);
    if (setup.hidden) platform::SetModuleHidden(setup.hidden, false);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(nullptr);
#endif
}

TEST_F(ContextTest, GlobalMemoryCopyToANegativePositionDoesNotWriteBeforeTheSurface) {
  platform::SetModuleHidden("GDI32", true);
  KelvoInit(&a_);
  KelvoInit(&b_);
  KelvoSize(&a_, 16, 4, KELVO_NO_PATTERN, nullptr);
  KelvoSize(&b_, 16, 4, KELVO_NO_PATTERN, nullptr);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 16; ++x) {
      a_.bits[Offset(a_, x, y)] = 0;
      b_.bits[Offset(b_, x, y)] = static_cast<std::uint8_t>(16 * y + x);
    }
  }
  KelvoCopyRect(&a_, 0, -1, 16, 4, &b_, 0, 0);
  EXPECT_EQ(a_.bits[Offset(a_, 0, 0)], 16);  // source row 1 lands on row 0
  EXPECT_EQ(a_.bits[Offset(a_, 15, 2)], 63);
  EXPECT_EQ(a_.bits[Offset(a_, 5, 3)], 0);
  b_.scrollX = -2;  // a negative scroll reaches the source's left edge
  KelvoCopyRect(&a_, 0, 0, 4, 1, &b_, 0, 0);
  EXPECT_EQ(a_.bits[Offset(a_, 0, 0)], 16);
  EXPECT_EQ(a_.bits[Offset(a_, 2, 0)], 0);
  EXPECT_EQ(a_.bits[Offset(a_, 3, 0)], 1);
}

}  // namespace
}  // namespace kelvo::testing

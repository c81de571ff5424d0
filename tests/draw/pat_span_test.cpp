#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "draw/blitter_list.h"
#include "draw/reference_blit.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/modules.h"
#include "pattern/dar_image.h"
#include "surface/context_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;  // top row first; -1 transparent

// Pattern 0: 5 columns, 6 stored rows of which the top 4 are visible (row
// offset 2), hot spot (2, 1). Its top row is the longest at 24 bytes, the
// pitch, so the last stored row ends exactly where the archive's block ends.
const Rows kPattern = {
    {31, -1, 32, -1, 33},
    {34, 35, 36, 37, 38},
    {-1, 41, 42, -1, 43},
    {44, 45, -1, -1, 46},
    {91, 92, 93, 94, 95},  // hidden below the visible rows
    {96, 97, 98, 99, 90},
};
constexpr int kPitch = 24;
constexpr int kWidth = 5;
constexpr int kVisibleRows = 4;
constexpr int kRowOffset = 2;
constexpr int kHotX = 2;
constexpr int kHotY = 1;
constexpr int kSurfaceWidth = 24;
constexpr int kSurfaceHeight = 12;

void RegisterLastInBlock(const Rows& rows, int pitch, int hotX, int hotY, int visible) {
  const int width = static_cast<int>(rows[0].size());
  const int stored = static_cast<int>(rows.size());
  const Bytes image =
      DarImage(1).Add(HeaderWithHotSpot(width, stored, pitch, 0, hotX, hotY, visible), RunRows(rows, pitch)).Build();
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(image.size()));
  std::copy(image.begin(), image.end(), block);
  ASSERT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, block), 1);
  ASSERT_EQ(PatSlots[0].runs + static_cast<std::ptrdiff_t>(stored) * pitch, block + image.size());
}

// Counts the back-end's locks and unlocks while it lives.
int locks = 0;
int unlocks = 0;
KELVOOPS realOps;
int32_t CountedLock(KELVO* ctx) {
  ++locks;
  return realOps.Lock(ctx);
}
void CountedUnlock(KELVO* ctx) {
  ++unlocks;
  realOps.Unlock(ctx);
}
int32_t RefusedLock(KELVO*) {
  ++locks;
  return 0;
}

class LockCounter {
 public:
  explicit LockCounter(int32_t (*lock)(KELVO*) = CountedLock) {
    realOps = KelvoOps;
    locks = unlocks = 0;
    KelvoOps.Lock = lock;
    KelvoOps.Unlock = CountedUnlock;
  }
  ~LockCounter() { KelvoOps = realOps; }
  LockCounter(const LockCounter&) = delete;
  LockCounter& operator=(const LockCounter&) = delete;
};

class PatSpanTest : public ContextTest {
 protected:
  void SetUp() override {
    platform::SetModuleHidden("GDI32", true);  // global memory: reads past the pixels are caught
    KelvoInit(&a_);
    FillColours(a_);
    KelvoSize(&a_, kSurfaceWidth, kSurfaceHeight, KELVO_NO_PATTERN, nullptr);
    std::mt19937 rng(7);
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) At(x, y) = static_cast<std::uint8_t>(rng() % 7);
    }
    PatFreeAll(0);
    RegisterLastInBlock(kPattern, kPitch, kHotX, kHotY, kVisibleRows);
  }
  std::uint8_t& At(int x, int y) { return a_.bits[a_.topOffset + y * a_.pitch + x]; }
  std::vector<std::uint8_t> Pixels() {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < kSurfaceHeight; ++y) {
      for (int x = 0; x < kSurfaceWidth; ++x) pixels.push_back(At(x, y));
    }
    return pixels;
  }
};

struct SetupCase {
  const char* name;
  std::int32_t x, y, scaleX, scaleY;
  KELVORECT clip;
  // The span's placement: the visible left column and bottom row, then its fields.
  std::int32_t left, bottomRow, width, rows, clipLeft, clipRight, skipRows;
};

TEST_F(PatSpanTest, SetupPlacesByTheUnscaledHotSpotAndClips) {
  const KELVORECT whole{0, 0, kSurfaceWidth, kSurfaceHeight};
  const SetupCase cases[] = {
      // left = x - hotX whatever the scale; twice as wide.
      {"scaleX 512", 6, 5, 512, 256, whole, 4, 7, 10, 4, 0, 0, 0},
      {"clipped on all sides", 6, 5, 256, 256, {5, 5, 8, 7}, 5, 6, 3, 2, 1, 1, 1},
      {"bottom limited by the height", 6, 10, 256, 256, {0, 0, kSurfaceWidth, 40}, 4, 11, 5, 3, 0, 0, 1},
      {"shrunk both ways", 6, 5, 128, 128, whole, 4, 5, 2, 2, 0, 0, 0},
      // Each row takes one source row: the rows above the pattern's own stay untouched.
      {"taller than the pattern", 6, 5, 256, 512, whole, 4, 11, 5, 4, 0, 0, 0},
  };
  for (const SetupCase& c : cases) {
    a_.clip = c.clip;
    static const std::uint8_t table[1] = {0};
    PATSPAN span{};
    span.x = c.x;
    span.y = c.y;
    span.pattern = 0;
    span.scaleX = c.scaleX;
    span.scaleY = c.scaleY;
    span.table = table;
    span.stipple = 0x12345678u;
    LockCounter counter;
    ASSERT_EQ(PatSpanSetup(&a_, &span), 1) << c.name;
    EXPECT_EQ(locks, 1) << c.name;
    EXPECT_EQ(unlocks, 0) << c.name << ": the caller releases the lock";
    KelvoOps.Unlock(&a_);
    EXPECT_EQ(span.width, c.width) << c.name;
    EXPECT_EQ(span.rows, c.rows) << c.name;
    EXPECT_EQ(span.clipLeft, c.clipLeft) << c.name;
    EXPECT_EQ(span.clipRight, c.clipRight) << c.name;
    EXPECT_EQ(span.skipRows, c.skipRows) << c.name;
    EXPECT_EQ(span.srcStep, kPitch) << c.name;
    EXPECT_EQ(span.src, PatSlots[0].runs + (c.skipRows + kRowOffset) * kPitch) << c.name;
    EXPECT_EQ(span.dstStep, -a_.pitch) << c.name;
    EXPECT_EQ(span.dst, &At(c.left, c.bottomRow)) << c.name;
    // What the caller set is left as it was.
    EXPECT_EQ(span.x, c.x) << c.name;
    EXPECT_EQ(span.y, c.y) << c.name;
    EXPECT_EQ(span.scaleX, c.scaleX) << c.name;
    EXPECT_EQ(span.scaleY, c.scaleY) << c.name;
    EXPECT_EQ(span.table, table) << c.name;
    EXPECT_EQ(span.stipple, 0x12345678u) << c.name;
  }
}

TEST_F(PatSpanTest, SetupMissesLockNothing) {
  struct Miss {
    const char* name;
    std::uint32_t pattern;
    std::int32_t x, y, scaleX, scaleY;
  };
  const Miss misses[] = {
      {"right of the clip", 0, 40, 5, 256, 256},
      {"below the surface", 0, 6, 30, 256, 256},
      {"scaleX 0", 0, 6, 5, 0, 256},
      {"negative scaleY", 0, 6, 5, 256, -1},
      {"free slot", 1, 6, 5, 256, 256},
      {"number at PatMax", static_cast<std::uint32_t>(PatMax), 6, 5, 256, 256},
      {"coordinates that overflow", 0, INT32_MAX, 5, 256, 256},
  };
  for (const Miss& m : misses) {
    PATSPAN span{};
    span.x = m.x;
    span.y = m.y;
    span.pattern = m.pattern;
    span.scaleX = m.scaleX;
    span.scaleY = m.scaleY;
    LockCounter counter;
    EXPECT_EQ(PatSpanSetup(&a_, &span), 0) << m.name;
    EXPECT_EQ(locks, 0) << m.name;
  }
  PATSPAN span{};
  span.x = 6;
  span.y = 5;
  span.scaleX = span.scaleY = 256;
  LockCounter refusing(RefusedLock);
  EXPECT_EQ(PatSpanSetup(&a_, &span), 0);
  EXPECT_EQ(locks, 1);
  EXPECT_EQ(unlocks, 0);
}

std::uint8_t Apply(BlitOp op, const std::uint8_t* table, std::uint8_t s, std::uint8_t d) {
  switch (op) {
    case BlitOp::kRop:
      return table[s * 256 + d];
    case BlitOp::kTbl:
      return table[s];
    case BlitOp::kShade:
      return table[d];
    case BlitOp::kCopy:
    case BlitOp::kStipple:  // no stipple: every column
      break;
  }
  return s;
}

struct DrawCase {
  PATBLITTER blitter;
  std::int32_t x, y, scaleX;
  KELVORECT clip;
};

// The reference's mapping of each visible row, placed with its left edge at
// x - hotX and the pattern's bottom row on row y - hotY + 3, cut to the clip
// rectangle, the surface's rows and the width the span's scale gives.
std::vector<std::uint8_t> Expected(std::vector<std::uint8_t> pixels, const DrawCase& c,
                                   const std::uint8_t* table) {
  const BlitKind kind = FindBlitter(c.blitter).kind;
  const int left = c.x - kHotX;
  const int bottomRow = c.y - kHotY + kVisibleRows - 1;
  const int spanWidth = kWidth * c.scaleX / 256;
  for (int j = 0; j < kVisibleRows; ++j) {
    const int y = bottomRow - j;
    if (y < c.clip.top || y >= c.clip.bottom || y >= kSurfaceHeight) continue;
    const std::vector<int> row =
        MapRow(PatSlots[0].runs + (kRowOffset + j) * kPitch, kWidth, kind, c.scaleX);
    for (int k = 0; k < std::min(static_cast<int>(row.size()), spanWidth); ++k) {
      const int x = left + k;
      if (row[static_cast<std::size_t>(k)] < 0 || x < c.clip.left || x >= c.clip.right) continue;
      std::uint8_t& d = pixels[static_cast<std::size_t>(y * kSurfaceWidth + x)];
      d = Apply(kind.op, table, static_cast<std::uint8_t>(row[static_cast<std::size_t>(k)]), d);
    }
  }
  return pixels;
}

// A 1:1 blitter given a span scaled wider than the pattern draws the pattern
// unscaled from x - hotX and leaves the rest of the span alone; given a
// narrower one it draws what of the unscaled pattern the span covers.
TEST_F(PatSpanTest, DrawMatchesTheReferenceForTheBlitterChosen) {
  std::vector<std::uint8_t> table(65536);
  std::mt19937 rng(3);
  for (std::uint8_t& b : table) b = static_cast<std::uint8_t>(rng());
  const KELVORECT whole{0, 0, kSurfaceWidth, kSurfaceHeight};
  const DrawCase cases[] = {
      {BlitCopy, 6, 5, 256, whole},
      {BlitCopy, 1, 0, 256, whole},  // past the left and top edges
      {BlitRop, 6, 5, 256, {5, 5, 8, 7}},
      {BlitTblMirror, 6, 5, 256, {0, 4, 7, 6}},
      {BlitCopyMirror, 22, 10, 256, {5, 0, kSurfaceWidth, 40}},
      {BlitCopyScale, 6, 5, 512, {5, 5, 12, 7}},
      {BlitRopScaleMirror, 20, 9, 384, whole},
      {BlitTblScaleDot, 3, 2, 512, {4, 0, 10, 4}},
      {BlitShadeScaleMirror, 6, 5, 128, {4, 5, 6, 12}},
      {BlitStipple, 6, 5, 256, whole},
      {BlitCopy, 6, 5, 512, whole},
      {BlitRopMirror, 6, 5, 1024, {0, 0, 10, 12}},
      {BlitCopyMirror, 6, 5, 128, whole},
      {BlitCopy, 6, 5, 512, {10, 0, kSurfaceWidth, kSurfaceHeight}},  // span left of the clip is the pattern
      {BlitShadeMirror, 6, 5, 512, {7, 0, kSurfaceWidth, kSurfaceHeight}},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << FindBlitter(c.blitter).name << " at " << c.x << "," << c.y
                                      << " scaleX " << c.scaleX << " clip " << c.clip.left << ","
                                      << c.clip.top << "," << c.clip.right << "," << c.clip.bottom);
    a_.clip = c.clip;
    const std::vector<std::uint8_t> expected = Expected(Pixels(), c, table.data());
    LockCounter counter;
    PatDrawSpan(&a_, c.x, c.y, 0, c.scaleX, c.blitter, table.data());
    EXPECT_EQ(Pixels(), expected);
    EXPECT_EQ(unlocks, locks);
  }
}

// Reads past a row's runs show up here as overflows of the archive's block:
// the pattern's top row is its last stored row.
TEST_F(PatSpanTest, OneToOneBlitterGivenAWiderSpanReadsNothingPastThePattern) {
  PatFreeAll(0);
  RegisterLastInBlock({{1, 2, 3}, {4, 5, 6}}, 8, 0, 0, 2);
  for (PATBLITTER blitter : {BlitCopy, BlitCopyMirror, BlitRop, BlitStippleMirror}) {
    for (std::int32_t scaleX : {512, 4096}) {
      std::vector<std::uint8_t> identity(65536);
      for (int i = 0; i < 65536; ++i) identity[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i >> 8);
      for (int x = 0; x < kSurfaceWidth; ++x) At(x, 0) = At(x, 1) = 0;
      a_.clip = {0, 0, kSurfaceWidth, kSurfaceHeight};
      PatDrawSpan(&a_, 2, 0, 0, scaleX, blitter, identity.data());
      const bool mirrored = blitter == BlitCopyMirror || blitter == BlitStippleMirror;
      const std::vector<std::uint8_t> top = {0, 0, 1, 2, 3, 0, 0, 0, 0};
      for (int x = 0; x < 9; ++x) {
        const int shown = top[static_cast<std::size_t>(x)] == 0 ? 0 : (mirrored ? 5 - x : x - 1);
        EXPECT_EQ(At(x, 0), shown) << FindBlitter(blitter).name << " scaleX " << scaleX << " x " << x;
        EXPECT_EQ(At(x, 1), shown == 0 ? 0 : shown + 3) << FindBlitter(blitter).name << " x " << x;
      }
      a_.clip = {6, 0, kSurfaceWidth, kSurfaceHeight};  // only columns past the pattern's own
      PatDrawSpan(&a_, 2, 0, 0, scaleX, blitter, identity.data());
    }
  }
}

// A blitter of the caller's own sees the whole span as the library set it.
PATSPAN seen;
int seenLocks = 0;
void RecordSpan(PATSPAN* span) {
  seen = *span;
  seenLocks = locks - unlocks;
}

TEST_F(PatSpanTest, CallersBlitterGetsAFullSpanWithoutStippleInsideTheLock) {
  seen = PATSPAN{};
  LockCounter counter;
  PatDrawSpan(&a_, 6, 5, 0, 512, RecordSpan, nullptr);
  EXPECT_EQ(seenLocks, 1);
  EXPECT_EQ(unlocks, 1);
  EXPECT_EQ(seen.x, 6);
  EXPECT_EQ(seen.y, 5);
  EXPECT_EQ(seen.pattern, 0u);
  EXPECT_EQ(seen.scaleX, 512);
  EXPECT_EQ(seen.scaleY, 256);
  EXPECT_EQ(seen.table, nullptr);
  EXPECT_EQ(seen.width, 10);  // the scaled span, untouched
  EXPECT_EQ(seen.rows, 4);
  EXPECT_EQ(seen.src, PatSlots[0].runs + kRowOffset * kPitch);
  EXPECT_EQ(seen.dst, &At(4, 7));
  EXPECT_EQ(seen.dstStep, -a_.pitch);
  EXPECT_EQ(seen.srcStep, kPitch);
  EXPECT_EQ(seen.clipLeft, 0);
  EXPECT_EQ(seen.clipRight, 0);
  EXPECT_EQ(seen.skipRows, 0);
  EXPECT_EQ(seen.stipple, 0xFFFFFFFFu);
}

TEST_F(PatSpanTest, DrawWithoutAUsableBlitterOrPatternTouchesNothing) {
  const std::vector<std::uint8_t> before = Pixels();
  LockCounter counter;
  PatDrawSpan(&a_, 6, 5, 0, 256, nullptr, nullptr);
  for (PATBLITTER needsTable : {BlitRop, BlitTblScale, BlitShadeMirror}) {
    PatDrawSpan(&a_, 6, 5, 0, 256, needsTable, nullptr);
  }
  PatDrawSpan(&a_, 6, 5, 1, 256, BlitCopy, nullptr);  // free slot
  PatDrawSpan(&a_, 6, 5, 0, 0, BlitCopy, nullptr);
  EXPECT_EQ(Pixels(), before);
  EXPECT_EQ(locks, 0);
}

}  // namespace
}  // namespace kelvo::testing

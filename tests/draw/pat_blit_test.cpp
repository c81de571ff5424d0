#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/dar_image.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;  // top row first; -1 transparent

// An 8-bit picture, top-down, with a clip rectangle.
struct Canvas {
  int width;
  int height;
  std::vector<std::uint8_t> pixels;

  // The seed decides the noise completely, so two canvases of the same size and seed start out
  // identical. Its values are 0 to 6.
  Canvas(int w, int h, std::uint32_t seed) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {
    std::mt19937 rng(seed);
    for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>(rng() % 7);  // distinct from patterns
  }
  // The surface points straight into pixels, top row first with no padding, so it is valid only
  // while this canvas lives and its vector is not resized.
  KELVOSURFACE Surface(KELVORECT clip) {
    return {width, height, pixels.data(), 0, width, clip, 1};
  }
  int At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Registers the rows as pattern 0 with the hot spot given, all rows visible
// unless `visible` says how many.
void Register(const Rows& rows, int hotX = 0, int hotY = 0, int visible = -1) {
  const int width = static_cast<int>(rows[0].size());
  const int height = static_cast<int>(rows.size());
  const int pitch = 4 * (width + 2);
  const Bytes image = DarImage(1)
                          .Add(HeaderWithHotSpot(width, height, pitch, 0, hotX, hotY, visible < 0 ? height : visible),
                               RunRows(rows, pitch))
                          .Build();
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(image.size()));
  std::copy(image.begin(), image.end(), block);
  ASSERT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, block), 1);
}

// Value initialisation leaves pattern at 0, the number Register uses, and table null. A scale of
// 256 is 1:1, and a stipple with all bits set masks nothing, so tests change only the fields they
// are about.
PATDRAW Request(std::uint32_t flags, int x, int y) {
  PATDRAW r{};
  r.flags = flags;
  r.x = x;
  r.y = y;
  r.scaleX = r.scaleY = 256;
  r.stipple = 0xFFFFFFFFu;
  return r;
}

void Draw(Canvas& canvas, const PATDRAW& r, KELVORECT clip) {
  KELVOSURFACE s = canvas.Surface(clip);
  PatBlit(&s, &r);
}

void Draw(Canvas& canvas, const PATDRAW& r) { Draw(canvas, r, {0, 0, canvas.width, canvas.height}); }

// Random tables for the operations that read one, ROP and TBL.
struct Tables {
  std::vector<std::uint8_t> rop = std::vector<std::uint8_t>(65536);
  std::vector<std::uint8_t> tbl = std::vector<std::uint8_t>(256);
  const std::uint8_t* For(std::uint32_t flags) const { return (flags & 0x1C) == PD_ROP ? rop.data() : tbl.data(); }
};

Tables RandomTables(std::uint32_t seed) {
  Tables t;
  std::mt19937 rng(seed);
  for (std::uint8_t& b : t.rop) b = static_cast<std::uint8_t>(rng());
  for (std::uint8_t& b : t.tbl) b = static_cast<std::uint8_t>(rng());
  return t;
}

// The numbers of one random case, from a generator seeded with its number.
class Picker {
 public:
  explicit Picker(std::uint32_t seed) : rng_(seed) {}
  int operator()(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<std::uint32_t>(hi - lo + 1)); }
  std::uint32_t Bits() { return static_cast<std::uint32_t>(rng_()); }

 private:
  std::mt19937 rng_;
};

// A w x h picture with about `transparentInTen` pixels in ten transparent.
Rows RandomRows(Picker& pick, int w, int h, int transparentInTen) {
  Rows rows(static_cast<std::size_t>(h), std::vector<int>(static_cast<std::size_t>(w)));
  for (auto& row : rows) {
    for (int& p : row) p = pick(0, 9) < transparentInTen ? -1 : pick(10, 250);
  }
  return rows;
}

using PatBlitTest = StoreTest;

TEST_F(PatBlitTest, HotSpotPlacesThePatternAndClippingCutsIt) {
  Register({{11, 12, 13, 14}, {15, -1, 16, 17}, {18, 19, 20, 21}}, 3, 2);
  Canvas canvas(8, 8, 1);
  const Canvas before = canvas;
  // The hot spot (3, 2) lands on (4, 3), so the top left pixel is at (4 - 3, 3 - 2) = (1, 1).
  // Drawn at (0, 0) instead, the pattern starts at (-3, -2) and only its last column and row
  // remain visible.
  Draw(canvas, Request(0, 4, 3));
  EXPECT_EQ(canvas.At(1, 1), 11);
  EXPECT_EQ(canvas.At(4, 3), 21);
  EXPECT_EQ(canvas.At(2, 2), before.At(2, 2));  // transparent
  Canvas corner(8, 8, 1);
  Draw(corner, Request(0, 0, 0));
  EXPECT_EQ(corner.At(0, 0), 21);  // only the bottom-right pixel lands on the surface
  EXPECT_EQ(corner.At(1, 0), before.At(1, 0));
}

TEST_F(PatBlitTest, FlipAndMirrorTurnThePattern) {
  Register({{1, 2, 3}, {4, 5, 6}});
  Canvas canvas(3, 2, 2);
  // Both flags together turn the rows by 180 degrees, to 6 5 4 over 3 2 1, while the top left
  // corner stays at (0, 0).
  Draw(canvas, Request(PD_FLIP | PD_MIRROR, 0, 0));
  EXPECT_EQ(canvas.At(0, 0), 6);
  EXPECT_EQ(canvas.At(2, 0), 4);
  EXPECT_EQ(canvas.At(0, 1), 3);
}

TEST_F(PatBlitTest, StippleRowsUseBytesByDestinationRowEitherWayUp) {
  Register(Rows(8, std::vector<int>(8, 50)));
  for (std::uint32_t flip : {0u, static_cast<std::uint32_t>(PD_FLIP)}) {
    for (int y : {0, 1, 2, 5}) {
      Canvas canvas(8, 16, 3);
      const Canvas before = canvas;
      PATDRAW r = Request(PD_STIPPLE | flip, 0, y);
      // The bytes make a diagonal: row 0 shows column 0, row 1 column 1, and so on, repeating
      // every four rows. It is fixed to the destination, so a pattern starting at y = 5 shows
      // column 1 first, and flipping it must not move the diagonal.
      r.stipple = 0x80402010u;  // row Y uses byte 3 - (Y mod 4): 0x80, 0x40, 0x20, 0x10
      Draw(canvas, r);
      for (int row = y; row < y + 8; ++row) {
        const int column = row % 4;  // byte 3 - (row mod 4) has bit 7 - (row mod 4) set
        for (int x = 0; x < 8; ++x) {
          const int expected = x == column ? 50 : before.At(x, row);
          ASSERT_EQ(canvas.At(x, row), expected) << "flip " << flip << " y " << y << " row " << row << " x " << x;
        }
      }
    }
  }
}

TEST_F(PatBlitTest, RequestsWithoutAResultDrawNothing) {
  Register({{1, 2}, {3, 4}});
  std::vector<PATDRAW> requests;
  PATDRAW r = Request(PD_SCALEX, 0, 0);
  r.scaleX = 0;
  requests.push_back(r);
  r = Request(PD_SCALEY, 0, 0);
  r.scaleY = -5;
  requests.push_back(r);
  for (std::uint32_t op : {0x4u, 0x8u, 0x10u}) requests.push_back(Request(op, 0, 0));  // no table
  r = Request(PD_WAVE, 0, 0);
  r.waveAmplitude = 3;
  requests.push_back(r);  // period 0
  // INT32_MIN has no positive counterpart in 32 bits, so negating such a period would overflow;
  // the request must be turned down before that.
  r.wavePeriod = INT32_MIN;
  requests.push_back(r);
  requests.push_back(Request(PD_WAVE | PD_RIPPLE, 0, 0));
  // This one is valid but lies wholly outside the 4 x 4 canvas, whereas the next names a pattern
  // that was not registered.
  requests.push_back(Request(0, 100, 100));
  PATDRAW missing = Request(0, 0, 0);
  missing.pattern = 5;
  requests.push_back(missing);
  for (const PATDRAW& request : requests) {
    Canvas canvas(4, 4, 4);
    const Canvas before = canvas;
    Draw(canvas, request);
    EXPECT_EQ(canvas.pixels, before.pixels) << std::hex << request.flags;
  }
}

TEST_F(PatBlitTest, DotRowsDrawEveryOtherRowWhenDoubled) {
  Register({{1, 1}, {2, 2}, {3, 3}});
  Canvas canvas(2, 6, 5);
  const Canvas before = canvas;
  PATDRAW r = Request(PD_DOTY | PD_SCALEY, 0, 0);
  r.scaleY = 512;
  Draw(canvas, r);
  // Bands start at the bottom, where an upright draw begins: rows 5, 3 and 1.
  for (int y = 0; y < 6; ++y) {
    // Each source row fills a band of two, and only the row where the band starts is drawn: row 5
    // shows (5 + 1) / 2 = 3, row 3 shows 2 and row 1 shows 1. Rows 4, 2 and 0 keep the background.
    EXPECT_EQ(canvas.At(0, y), y % 2 == 1 ? (y + 1) / 2 : before.At(0, y)) << y;
  }
}

TEST_F(PatBlitTest, ShrunkRowsShowEveryNthSourceRowFromTheStartingSide) {
  struct Case {
    const char* name;
    std::uint32_t flags;
    std::int32_t scaleY;
    int clipBottom;
    std::vector<int> shown;  // destination rows from the top; 0 left alone
  };
  // Counting from the starting side, row j shows source row j * 256 / scaleY, rounded down. At 200
  // that is 0, 1, 2, 3, 5, 6 counted up from the bottom source row, or 8, 7, 6, 5, 3, 2, which
  // reads 2, 3, 5, 6, 7, 8 from the top. Clipping the bottom row must not shift this choice.
  const Case cases[] = {
      {"halved upright", 0, 128, 8, {2, 4, 6, 8}},
      {"halved flipped", PD_FLIP, 128, 8, {8, 6, 4, 2}},
      {"quartered upright", 0, 64, 8, {4, 8, 0, 0}},
      {"quartered flipped", PD_FLIP, 64, 8, {8, 4, 0, 0}},
      {"halved with the bottom row clipped", 0, 128, 3, {2, 4, 6, 0}},
      {"halved flipped with the bottom row clipped", PD_FLIP, 128, 3, {8, 6, 4, 0}},
      {"by 200 of 256 upright", 0, 200, 8, {2, 3, 5, 6, 7, 8}},
  };
  Register({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {8, 8}});
  for (const Case& c : cases) {
    Canvas canvas(2, 8, 5);
    PATDRAW r = Request(c.flags | PD_SCALEY, 0, 0);
    r.scaleY = c.scaleY;
    Draw(canvas, r, {0, 0, 2, c.clipBottom});
    for (std::size_t y = 0; y < c.shown.size(); ++y) {
      // A 0 means the row is not checked at all, neither for a pattern value nor for the
      // background.
      if (c.shown[y] != 0) {
        EXPECT_EQ(canvas.At(1, static_cast<int>(y)), c.shown[y]) << c.name << " row " << y;
      }
    }
  }
}

TEST_F(PatBlitTest, NegativeWavePeriodAlternatesTheAmplitude) {
  Register(Rows(4, std::vector<int>(4, 9)));
  Canvas canvas(20, 4, 6);
  const Canvas before = canvas;
  PATDRAW r = Request(PD_WAVE, 8, 0);
  r.wavePeriod = -1024;  // the sine index moves one step every two rows
  r.waveAmplitude = 4;
  r.wavePhase = 64;      // near the sine's top: 127
  Draw(canvas, r);
  // Finds where a row was shifted to: the noise stops at 6, so the first 9 is the pattern's left
  // edge. A row without one gives -1.
  auto leftmost = [&](int y) {
    for (int x = 0; x < 20; ++x) if (canvas.At(x, y) == 9 && before.At(x, y) != 9) return x;
    return -1;
  };
  // Rows are drawn from the bottom: shifts (127 * 4) >> 7 = 3, then (127 * -4) >> 7 = -4, ...
  EXPECT_EQ(leftmost(3), 11);
  // The shift rounds towards minus infinity, so -508 >> 7 is -4 where 508 >> 7 is 3. From x = 8
  // the rows therefore start at 4 and 11, not at equal distances.
  EXPECT_EQ(leftmost(2), 4);
  EXPECT_EQ(leftmost(1), 11);
  EXPECT_EQ(leftmost(0), 4);
}

// A clipped draw is a crop of the unclipped one: for every horizontal
// mapping, both orientations and row modes 0, 1 and 7, every pixel inside
// the clip rectangle is what the unclipped draw wrote, and nothing outside
// it changes. Case i is seeded from i.
TEST_F(PatBlitTest, ClippedDrawIsACropOfTheUnclippedDraw) {
  const Tables tables = RandomTables(99);
  const std::uint32_t operations[] = {0, PD_ROP, PD_TBL, PD_STIPPLE, PD_SHADE};
  for (std::uint32_t i = 0; i < 3000; ++i) {
    Picker pick(i);
    const int w = pick(1, 24), h = pick(1, 12);
    const Rows rows = RandomRows(pick, w, h, 3);
    PatFreeAll(0);
    Register(rows, pick(-3, w), pick(-3, h));
    std::uint32_t flags = operations[pick(0, 4)];
    if (pick(0, 1)) flags |= PD_MIRROR;
    if (pick(0, 1)) flags |= PD_FLIP;
    PATDRAW r = Request(0, pick(20, 60), pick(20, 60));
    if (pick(0, 2)) {
      flags |= PD_SCALEX;
      r.scaleX = pick(0, 3) == 0 ? 256 : pick(30, 1400);
      if (pick(0, 1)) flags |= PD_DOTX;
    }
    switch (pick(0, 2)) {
      case 1:
        flags |= PD_SCALEY;
        r.scaleY = pick(30, 900);
        break;
      case 2:
        flags |= PD_DOTY;
        r.scaleY = pick(257, 900);
        break;
      default:
        break;
    }
    r.flags = flags;
    r.table = tables.For(flags);
    r.stipple = pick.Bits();

    Canvas whole(160, 140, i);
    Draw(whole, r);
    const KELVORECT clip{pick(0, 100), pick(0, 100), 0, 0};
    const KELVORECT c{clip.left, clip.top, clip.left + pick(1, 60), clip.top + pick(1, 40)};
    Canvas part(160, 140, i);
    const Canvas background = part;
    Draw(part, r, c);
    for (int y = 0; y < 140; ++y) {
      for (int x = 0; x < 160; ++x) {
        const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
        const int expected = inside ? whole.At(x, y) : background.At(x, y);
        if (part.At(x, y) != expected) {
          std::ostringstream why;
          why << "case " << i << " flags 0x" << std::hex << flags << std::dec << " size " << w << "x" << h
              << " at " << r.x << "," << r.y << " scale " << r.scaleX << "/" << r.scaleY << " clip "
              << c.left << "," << c.top << "," << c.right << "," << c.bottom << " pixel " << x << "," << y;
          FAIL() << why.str();
        }
      }
    }
  }
}

// A 1:1 upright request takes a shorter way than one whose scales are given
// as 256, which the master blitter drops; both must draw the same pixels,
// for every operation group, with the dots bit, clipped or not.
TEST_F(PatBlitTest, PlainRequestsDrawAsTheirScalesOfOneDo) {
  const Tables tables = RandomTables(7);
  for (std::uint32_t i = 0; i < 600; ++i) {
    Picker pick(i);
    const int w = pick(1, 40), h = pick(1, 10);
    const Rows rows = RandomRows(pick, w, h, 4);
    PatFreeAll(0);
    Register(rows, pick(-3, w), pick(-3, h), pick(1, h));
    std::uint32_t flags = 4 * static_cast<std::uint32_t>(pick(0, 7));
    if ((flags >> 2) == 3) flags = 0;  // the stipple takes the long way either way
    if (pick(0, 1)) flags |= PD_DOTX;
    PATDRAW plain = Request(flags, pick(-10, 50), pick(-5, 30));
    plain.table = tables.For(flags);
    PATDRAW scaled = plain;
    scaled.flags |= pick(0, 1) ? PD_SCALEX : PD_SCALEY;
    const KELVORECT clip{pick(0, 20), pick(0, 10), pick(21, 48), pick(11, 24)};
    Canvas fast(48, 24, i), slow(48, 24, i);
    Draw(fast, plain, clip);
    Draw(slow, scaled, clip);
    ASSERT_EQ(fast.pixels, slow.pixels) << "case " << i << " flags 0x" << std::hex << flags << std::dec << " size "
                                        << w << "x" << h << " at " << plain.x << "," << plain.y;
  }
}

}  // namespace
}  // namespace kelvo::testing

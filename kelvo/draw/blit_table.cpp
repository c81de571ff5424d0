// PatBlitTable: the blitter for each value of a request's six low flag bits.
#include <array>
#include <cstddef>

#include "kelvo/kelvo.h"

namespace {

// Columns: 1:1, mirrored, scaled, scaled mirrored, dots, dots mirrored.
constexpr PATBLITTER kByOperation[5][6] = {
    {BlitCopy, BlitCopyMirror, BlitCopyScale, BlitCopyScaleMirror, BlitCopyScaleDot,
     BlitCopyScaleDotMirror},
    {BlitRop, BlitRopMirror, BlitRopScale, BlitRopScaleMirror, BlitRopScaleDot,
     BlitRopScaleDotMirror},
    {BlitTbl, BlitTblMirror, BlitTblScale, BlitTblScaleMirror, BlitTblScaleDot,
     BlitTblScaleDotMirror},
    {BlitStipple, BlitStippleMirror, BlitStippleScale, BlitStippleScaleMirror, BlitStippleScaleDot,
     BlitStippleScaleDotMirror},
    {BlitShade, BlitShadeMirror, BlitShadeScale, BlitShadeScaleMirror, BlitShadeScaleDot,
     BlitShadeScaleDotMirror},
};

// Where index = mirror + 2 * scaled + 4 * operation group + 32 * dots
// finds its blitter in kByOperation.
struct Place {
  // Row of kByOperation, 0 to 4.
  std::size_t operation;
  // Column of kByOperation, 0 to 5, in the order listed above that table.
  std::size_t column;
  constexpr bool operator==(const Place&) const = default;
};

// Splits the index into its bit fields. For 47 = 32 + 4 * 3 + 2 + 1, mirror, scaled and dots are 1
// and the group is 3, giving row 3, column 2 + 2 + 1 = 5: BlitStippleScaleDotMirror.
constexpr Place PlaceOf(std::size_t index) {
  const std::size_t mirror = index & 1;
  const std::size_t scaled = (index >> 1) & 1;
  const std::size_t group = (index >> 2) & 7;
  const std::size_t dots = (index >> 5) & 1;
  // Three bits can hold groups up to 7 but the table has five rows, so the rest fall back to row
  // 0. Dots count only inside the scaled branch.
  return {group < 5 ? group : 0, scaled != 0 ? 2 + 2 * dots + mirror : mirror};
}

constexpr PATBLITTER Entry(std::size_t index) {
  const Place place = PlaceOf(index);
  return kByOperation[place.operation][place.column];
}

// Clearing the group bits with ~0x1C gives the copy index with the same mirror, scale and dots
// bits; 61 becomes 33, and both must land on one place.
constexpr bool ExtraGroupsCopy() {
  for (std::size_t i = 0; i < 64; ++i) {
    if ((i >> 2 & 7) >= 5 && PlaceOf(i) != PlaceOf(i & ~std::size_t{0x1C})) return false;
  }
  return true;
}

// Flipping bit 5 of an unscaled index must not move it.
constexpr bool DotsNeedScale() {
  for (std::size_t i = 0; i < 64; ++i) {
    if ((i & 2) == 0 && PlaceOf(i) != PlaceOf(i ^ 32)) return false;
  }
  return true;
}

// Searches all 64 indices for each place, so a change to PlaceOf that strands a blitter stops the
// build.
constexpr bool EveryBlitterListed() {
  for (std::size_t operation = 0; operation < 5; ++operation) {
    for (std::size_t column = 0; column < 6; ++column) {
      bool found = false;
      for (std::size_t i = 0; i < 64; ++i) found = found || PlaceOf(i) == Place{operation, column};
      if (!found) return false;
    }
  }
  return true;
}

static_assert(ExtraGroupsCopy(), "groups 5 to 7 use the copy blitters");
static_assert(DotsNeedScale(), "without the scale bit the dots bit changes nothing");
static_assert(EveryBlitterListed(), "all thirty blitters are reachable");
// The checks above compare places only. These samples tie indices to named functions, so they also
// catch reordered rows or columns in kByOperation.
static_assert(Entry(0) == BlitCopy && Entry(19) == BlitShadeScaleMirror &&
              Entry(34) == BlitCopyScaleDot && Entry(47) == BlitStippleScaleDotMirror &&
              Entry(61) == BlitCopyMirror && Entry(63) == BlitCopyScaleDotMirror);

}  // namespace

// Filled at compile time. Six bits give 0 to 63, so an index masked to them needs no further range
// check.
extern "C" constexpr PATBLITTER PatBlitTable[64] = {
    Entry(0), Entry(1), Entry(2), Entry(3), Entry(4), Entry(5), Entry(6), Entry(7),
    Entry(8), Entry(9), Entry(10), Entry(11), Entry(12), Entry(13), Entry(14), Entry(15),
    Entry(16), Entry(17), Entry(18), Entry(19), Entry(20), Entry(21), Entry(22), Entry(23),
    Entry(24), Entry(25), Entry(26), Entry(27), Entry(28), Entry(29), Entry(30), Entry(31),
    Entry(32), Entry(33), Entry(34), Entry(35), Entry(36), Entry(37), Entry(38), Entry(39),
    Entry(40), Entry(41), Entry(42), Entry(43), Entry(44), Entry(45), Entry(46), Entry(47),
    Entry(48), Entry(49), Entry(50), Entry(51), Entry(52), Entry(53), Entry(54), Entry(55),
    Entry(56), Entry(57), Entry(58), Entry(59), Entry(60), Entry(61), Entry(62), Entry(63),
};

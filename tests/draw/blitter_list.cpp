/*
 * Ties each blitter's function pointer to its printable name and to a description of its
 * operation, direction and mapping. The table is constant data covering five operations, two
 * directions and three mappings, 5 * 2 * 3 = 30 rows. The lookup searches it by function pointer,
 * so code that holds only a pointer can get back the name and the kind.
 */
#include "draw/blitter_list.h"

#include <algorithm>
#include <stdexcept>

namespace kelvo::testing {

// The header's extern declaration must be seen first, since a const object at namespace scope
// otherwise has internal linkage. The size is fixed at 30: a surplus row fails to compile, but a
// dropped one leaves a last entry with a null name and a null pointer. The braces are positional,
// with the mirror flag between operation and mapping.
const std::array<NamedBlitter, 30> kBlitters = {{
    {"BlitCopy", BlitCopy, {BlitOp::kCopy, false, BlitMapping::kDirect}},
    {"BlitCopyMirror", BlitCopyMirror, {BlitOp::kCopy, true, BlitMapping::kDirect}},
    {"BlitCopyScale", BlitCopyScale, {BlitOp::kCopy, false, BlitMapping::kScaled}},
    {"BlitCopyScaleMirror", BlitCopyScaleMirror, {BlitOp::kCopy, true, BlitMapping::kScaled}},
    {"BlitCopyScaleDot", BlitCopyScaleDot, {BlitOp::kCopy, false, BlitMapping::kDots}},
    {"BlitCopyScaleDotMirror", BlitCopyScaleDotMirror, {BlitOp::kCopy, true, BlitMapping::kDots}},
    {"BlitRop", BlitRop, {BlitOp::kRop, false, BlitMapping::kDirect}},
    {"BlitRopMirror", BlitRopMirror, {BlitOp::kRop, true, BlitMapping::kDirect}},
    {"BlitRopScale", BlitRopScale, {BlitOp::kRop, false, BlitMapping::kScaled}},
    {"BlitRopScaleMirror", BlitRopScaleMirror, {BlitOp::kRop, true, BlitMapping::kScaled}},
    {"BlitRopScaleDot", BlitRopScaleDot, {BlitOp::kRop, false, BlitMapping::kDots}},
    {"BlitRopScaleDotMirror", BlitRopScaleDotMirror, {BlitOp::kRop, true, BlitMapping::kDots}},
    {"BlitTbl", BlitTbl, {BlitOp::kTbl, false, BlitMapping::kDirect}},
    {"BlitTblMirror", BlitTblMirror, {BlitOp::kTbl, true, BlitMapping::kDirect}},
    {"BlitTblScale", BlitTblScale, {BlitOp::kTbl, false, BlitMapping::kScaled}},
    {"BlitTblScaleMirror", BlitTblScaleMirror, {BlitOp::kTbl, true, BlitMapping::kScaled}},
    {"BlitTblScaleDot", BlitTblScaleDot, {BlitOp::kTbl, false, BlitMapping::kDots}},
    {"BlitTblScaleDotMirror", BlitTblScaleDotMirror, {BlitOp::kTbl, true, BlitMapping::kDots}},
    {"BlitStipple", BlitStipple, {BlitOp::kStipple, false, BlitMapping::kDirect}},
    {"BlitStippleMirror", BlitStippleMirror, {BlitOp::kStipple, true, BlitMapping::kDirect}},
    {"BlitStippleScale", BlitStippleScale, {BlitOp::kStipple, false, BlitMapping::kScaled}},
    {"BlitStippleScaleMirror", BlitStippleScaleMirror, {BlitOp::kStipple, true, BlitMapping::kScaled}},
    {"BlitStippleScaleDot", BlitStippleScaleDot, {BlitOp::kStipple, false, BlitMapping::kDots}},
    {"BlitStippleScaleDotMirror", BlitStippleScaleDotMirror, {BlitOp::kStipple, true, BlitMapping::kDots}},
    {"BlitShade", BlitShade, {BlitOp::kShade, false, BlitMapping::kDirect}},
    {"BlitShadeMirror", BlitShadeMirror, {BlitOp::kShade, true, BlitMapping::kDirect}},
    {"BlitShadeScale", BlitShadeScale, {BlitOp::kShade, false, BlitMapping::kScaled}},
    {"BlitShadeScaleMirror", BlitShadeScaleMirror, {BlitOp::kShade, true, BlitMapping::kScaled}},
    {"BlitShadeScaleDot", BlitShadeScaleDot, {BlitOp::kShade, false, BlitMapping::kDots}},
    {"BlitShadeScaleDotMirror", BlitShadeScaleDotMirror, {BlitOp::kShade, true, BlitMapping::kDots}},
}};

// Compares addresses row by row and returns a reference into kBlitters, so the result stays valid
// without being copied. A pointer that matches no row, null included, throws instead of yielding a
// default kind.
const NamedBlitter& FindBlitter(PATBLITTER blit) {
  const auto* found = std::find_if(kBlitters.begin(), kBlitters.end(),
                                   [blit](const NamedBlitter& b) { return b.blit == blit; });
  if (found == kBlitters.end()) throw std::invalid_argument("not a span blitter");
  return *found;
}

}  // namespace kelvo::testing

// A slow, plain blitter to check the fast ones against.
//
// Each row is decoded into one entry per source pixel, mapped onto the whole
// unclipped destination row by the walk's rules, cut to the visible columns,
// and only then combined with the destination, column by column.
#pragma once

#include <cstdint>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

enum class BlitOp { kCopy, kRop, kTbl, kStipple, kShade };
enum class BlitMapping { kDirect, kScaled, kDots };

struct BlitKind {
  BlitOp op;
  bool mirrored;
  BlitMapping mapping;
};

// Destination columns of a whole row, before clipping.
std::int32_t MappedWidth(std::int32_t sourceWidth, BlitMapping mapping, std::int32_t scaleX);

// The unclipped destination row, left to right: the source pixel each column
// shows, or -1 where it is left alone.
std::vector<int> MapRow(const std::uint8_t* row, std::int32_t sourceWidth, const BlitKind& kind,
                        std::int32_t scaleX);

// Draws `span` as the blitter of `kind` should, for source rows `sourceWidth`
// pixels wide. The span itself is not updated.
void ReferenceBlit(const BlitKind& kind, const PATSPAN& span, std::int32_t sourceWidth);

}  // namespace kelvo::testing

// The nearest-colour search shared by the ROP and TBL builders.
//
// It prunes by the largest single-channel difference and accepts by the sum
// of differences, so it does not always find the entry with the smallest
// sum: tables are only the same everywhere if the steps are the same. Those
// steps: start from a given candidate; scan the red index inside a window of
// list positions around the target's red; drop a candidate whose green or
// blue difference exceeds the bound m; accept one whose sum is strictly
// smaller than the best so far (so ties keep the earlier), then narrow m to
// its largest difference and the window to match; a zero sum stops.
// Differences, sums and positions are signed 16-bit values.
#pragma once

#include <cstdint>
#include <span>

#include "kelvo/color/red_index.h"
#include "kelvo/color/search_kernel.h"

namespace kelvo::color {

// The red index as the block search reads it.
SearchTables TablesOf(const RedIndex& index);

// One search, step by step.
std::uint8_t FindNearest(const RedIndex& index, const KELVOCOLOR* palette, Target target,
                         std::uint8_t startCandidate);

// results[i] = FindNearest(index, palette, targets[i], starts[i]) for every
// i, by the fastest means this processor offers.
void FindNearestMany(const RedIndex& index, const KELVOCOLOR* palette,
                     std::span<const Target> targets, std::span<const std::uint8_t> starts,
                     std::uint8_t* results);

}  // namespace kelvo::color

// A slot's pixels read back from its runs, for comparing with what went in.
#pragma once

#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

// Stored rows, top row first; -1 marks a skipped (transparent) pixel.
std::vector<std::vector<int>> DecodeRuns(const PATSLOT& slot);

}  // namespace kelvo::testing

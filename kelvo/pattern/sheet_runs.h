// The runs of a sheet's cells, all in one block that the cells' source
// keeps: one allocation for the whole sheet, where building each cell on
// its own took a scratch block, a block of runs and a colour map per cell.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::pattern {

// Builds the runs of `count` cells whose slots hold their DIB rows (`dib`,
// `width`, `rows`, `key`), the rows of each `stride` bytes apart, into one
// block that becomes `source.data`; sets each slot's `runs` and `pitch`.
// The block starts with `headBytes` (a multiple of 4) copied from `head`:
// what the cells share besides their runs, such as a header they all use
// as `info`. False, with nothing built and the failure reported, when
// memory is short.
bool BuildSheetRuns(PATSLOT* cells, std::int32_t count, std::ptrdiff_t stride, PATSOURCE& source,
                    const void* head = nullptr, std::size_t headBytes = 0);

// True when the slot's runs lie in its source's block of sheet runs: they
// go with the source, not with the slot.
bool RunsInSheetBlock(const PATSLOT& slot);

}  // namespace kelvo::pattern

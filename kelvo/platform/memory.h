// Fixed memory blocks: the address a block is given stands for the block for
// its whole life, and the block is found and freed again from that address.
#pragma once

#include <cstddef>

namespace kelvo::platform {

enum class BlockFill { Uninitialised, Zeroed };

// A new block of `size` bytes (size 0 gives a valid, empty block), or null
// when memory is short.
void* AllocateBlock(std::size_t size, BlockFill fill = BlockFill::Uninitialised);

// Grows or shrinks a block; new bytes are zero when the block was made
// zeroed. Returns the block's (possibly new) address, or null when memory is
// short, in which case the old block is untouched and still valid.
void* ResizeBlock(void* block, std::size_t size);

// Frees a block made by AllocateBlock; null and unknown addresses are ignored.
void FreeBlock(void* block);

// The size of a live block, or 0 for an address that is not one.
std::size_t BlockSize(const void* block);

// Small records from the general heap, subject to the same failure hook.
void* AllocateRecord(std::size_t size);
void FreeRecord(void* record);

// Test hook: the n-th allocation from now (1 = the next) fails, whether of
// a block, a resize or a record. 0 disarms it.
void FailNthAllocation(int n);

}  // namespace kelvo::platform

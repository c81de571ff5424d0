// Movable memory blocks: named by a handle, their address known only while
// they are locked, as the clipboard takes them. Every block is zero-filled
// and may be handed to another owner.
#pragma once

#include <cstddef>

namespace kelvo::platform {

struct MovableBlock;
using MovableHandle = MovableBlock*;

// Null when memory is short (the allocation-failure hook counts the block).
MovableHandle AllocateMovable(std::size_t size);
// The block's address, counting one more lock; null for a handle that is not a live block.
void* LockMovable(MovableHandle block);
// Drops one lock; the locks still held.
int UnlockMovable(MovableHandle block);
// Frees a live block, locked or not; other handles are ignored.
void FreeMovable(MovableHandle block);
std::size_t MovableSize(MovableHandle block);
// Test hook: blocks allocated and not freed.
int LiveMovableCount();

}  // namespace kelvo::platform

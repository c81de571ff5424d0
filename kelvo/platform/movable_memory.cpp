/*
 * Hands out zero-filled blocks whose handle is the address of a small bookkeeping record, not of
 * the memory itself. A process-wide table owns the records, and each call looks its handle up
 * there under one mutex before touching the record, so an unknown handle gets a null or zero
 * answer or is ignored. Locking only counts and gives the address; the memory does not move, and a
 * count above zero does not stop a block from being freed.
 */
#include "kelvo/platform/movable_memory.h"

#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "kelvo/platform/memory.h"

struct kelvo::platform::MovableBlock {
  void* memory = nullptr;  // from AllocateBlock
  std::size_t size = 0;
  int locks = 0;
};

namespace kelvo::platform {
namespace {

struct Blocks {
  std::mutex lock;
  // The key is the same pointer that the value owns, so a handle can be looked up without being
  // dereferenced.
  std::unordered_map<MovableHandle, std::unique_ptr<MovableBlock>> live;
};

// Never destroyed: a block may be freed however late in the process.
Blocks& TheBlocks() {
  static Blocks* blocks = new Blocks;
  return *blocks;
}

MovableBlock* Find(Blocks& blocks, MovableHandle handle) {
  auto found = blocks.live.find(handle);
  return found == blocks.live.end() ? nullptr : found->second.get();
}

}  // namespace

MovableHandle AllocateMovable(std::size_t size) {
  auto block = std::unique_ptr<MovableBlock>(new (std::nothrow) MovableBlock);
  if (!block) return nullptr;
  block->memory = AllocateBlock(size, BlockFill::Zeroed);
  if (block->memory == nullptr) return nullptr;
  block->size = size;
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  // Taken before the move below, which leaves block null.
  MovableHandle handle = block.get();
  try {
    // The slot is made empty first and filled by a move that cannot throw, so if making it runs
    // out of memory, block still owns the record.
    blocks.live.try_emplace(handle).first->second = std::move(block);
  } catch (const std::bad_alloc&) {
    FreeBlock(block->memory);  // not moved: nothing was inserted
    return nullptr;
  }
  return handle;
}

void* LockMovable(MovableHandle handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  MovableBlock* block = Find(blocks, handle);
  if (block == nullptr) return nullptr;
  ++block->locks;
  return block->memory;
}

int UnlockMovable(MovableHandle handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  MovableBlock* block = Find(blocks, handle);
  // Zero therefore means either that the last lock was dropped or that there was none to drop.
  if (block == nullptr || block->locks == 0) return 0;
  return --block->locks;
}

void FreeMovable(MovableHandle handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  MovableBlock* block = Find(blocks, handle);
  if (block == nullptr) return;
  // The memory goes first, because erasing the entry destroys the record that holds its address.
  // The record's destructor would not free it.
  FreeBlock(block->memory);
  blocks.live.erase(handle);
}

std::size_t MovableSize(MovableHandle handle) {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  const MovableBlock* block = Find(blocks, handle);
  return block == nullptr ? 0 : block->size;
}

int LiveMovableCount() {
  Blocks& blocks = TheBlocks();
  std::lock_guard guard(blocks.lock);
  return static_cast<int>(blocks.live.size());
}

}  // namespace kelvo::platform

#include "kelvo/platform/memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <new>
#include <utility>

namespace kelvo::platform {
namespace {

// Larger requests fail up front, as they would on the 32-bit platform the
// library was made for. Passing absurd sizes on to the allocator is not a
// clean failure: sanitizer runtimes abort on them instead of returning null.
constexpr std::size_t kMaxAllocation = 0x7FFFFFFF;

struct BlockInfo {
  std::size_t size;
  BlockFill fill;
};

struct BlockRegistry {
  std::mutex lock;
  std::map<const void*, BlockInfo> blocks;
};

BlockRegistry& Registry() {
  static BlockRegistry registry;
  return registry;
}

std::atomic<int> failCountdown{0};

// Counts one allocation against the failure hook; true when it must fail.
bool HookSaysFail() {
  int remaining = failCountdown.load();
  while (remaining > 0) {
    if (failCountdown.compare_exchange_weak(remaining, remaining - 1)) return remaining == 1;
  }
  return false;
}

// malloc(0) and realloc(p, 0) may give null or free the block; a live block
// always owns at least one byte.
std::size_t StorageSize(std::size_t size) { return std::max<std::size_t>(size, 1); }

}  // namespace

void* AllocateBlock(std::size_t size, BlockFill fill) {
  if (HookSaysFail() || size > kMaxAllocation) return nullptr;
  void* block = fill == BlockFill::Zeroed ? std::calloc(StorageSize(size), 1)
                                          : std::malloc(StorageSize(size));
  if (!block) return nullptr;
  BlockRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  try {
    registry.blocks.emplace(block, BlockInfo{size, fill});
  } catch (const std::bad_alloc&) {
    std::free(block);
    return nullptr;
  }
  return block;
}

void* ResizeBlock(void* block, std::size_t size) {
  if (HookSaysFail() || size > kMaxAllocation) return nullptr;
  BlockRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  auto found = registry.blocks.find(block);
  if (found == registry.blocks.end()) return nullptr;
  const BlockInfo old = found->second;

  void* resized = std::realloc(block, StorageSize(size));
  if (!resized) return nullptr;
  if (old.fill == BlockFill::Zeroed && size > old.size) {
    std::memset(static_cast<unsigned char*>(resized) + old.size, 0, size - old.size);
  }
  // Moving the registry node re-keys it without allocating, so a resize
  // that succeeded cannot fail afterwards.
  auto node = registry.blocks.extract(found);
  node.key() = resized;
  node.mapped().size = size;
  registry.blocks.insert(std::move(node));
  return resized;
}

void FreeBlock(void* block) {
  if (!block) return;
  BlockRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  if (registry.blocks.erase(block) != 0) std::free(block);
}

std::size_t BlockSize(const void* block) {
  BlockRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  auto found = registry.blocks.find(block);
  return found == registry.blocks.end() ? 0 : found->second.size;
}

void* AllocateRecord(std::size_t size) {
  if (HookSaysFail() || size > kMaxAllocation) return nullptr;
  return std::malloc(StorageSize(size));
}

void FreeRecord(void* record) { std::free(record); }

void FailNthAllocation(int n) { failCountdown.store(std::max(n, 0)); }

}  // namespace kelvo::platform

/*
 * Covers the two kinds of allocation, blocks and records. Blocks are tracked by address, so their
 * size can be asked for, they can be resized, and addresses that are not blocks are ignored. Both
 * kinds share one failure counter, which tests arm with FailNthAllocation. That counter outlives a
 * test, so the fixture disarms it.
 */
#include "kelvo/platform/memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

namespace kelvo::platform {
namespace {

class MemoryTest : public ::testing::Test {
 protected:
  void TearDown() override { FailNthAllocation(0); }
};

// Checks the half-open range from from up to but not including to; an empty range counts as true.
bool AllBytesAre(const void* block, std::size_t from, std::size_t to, unsigned char value) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = from; i < to; ++i) {
    if (bytes[i] != value) return false;
  }
  return true;
}

TEST_F(MemoryTest, BlockKnowsItsSizeUntilFreed) {
  void* block = AllocateBlock(65536);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(BlockSize(block), 65536u);
  FreeBlock(block);
  EXPECT_EQ(BlockSize(block), 0u);

  // A block of zero bytes is still a real one: it has an address of its own and can be grown.
  void* empty = AllocateBlock(0);
  ASSERT_NE(empty, nullptr);
  void* grown = ResizeBlock(empty, 1);
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(BlockSize(grown), 1u);
  FreeBlock(grown);
}

// A block is known by its exact start address. A local variable, the second byte of a block and a
// record are all refused, and the real block keeps its size and bytes.
TEST_F(MemoryTest, AddressesThatAreNotBlocksAreIgnored) {
  auto* block = static_cast<unsigned char*>(AllocateBlock(16));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x5A, 16);
  int local = 0;
  void* record = AllocateRecord(16);

  FreeBlock(nullptr);
  FreeBlock(&local);
  FreeBlock(block + 1);
  FreeBlock(record);
  EXPECT_EQ(BlockSize(block + 1), 0u);
  EXPECT_EQ(BlockSize(record), 0u);
  EXPECT_EQ(ResizeBlock(&local, 32), nullptr);

  EXPECT_EQ(BlockSize(block), 16u);
  EXPECT_TRUE(AllBytesAre(block, 0, 16, 0x5A));
  FreeBlock(block);
  FreeRecord(record);
}

TEST_F(MemoryTest, ResizeKeepsTheBytesThatRemain) {
  auto* block = static_cast<unsigned char*>(AllocateBlock(1000));
  ASSERT_NE(block, nullptr);
  for (std::size_t i = 0; i < 1000; ++i) block[i] = static_cast<unsigned char>(i * 7);

  block = static_cast<unsigned char*>(ResizeBlock(block, 100000));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(BlockSize(block), 100000u);
  block = static_cast<unsigned char*>(ResizeBlock(block, 10));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(BlockSize(block), 10u);
  // Growing may move the block and shrinking cuts it, but the first ten bytes, 0 to 63 in steps of
  // 7, have to survive both.
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(block[i], static_cast<unsigned char>(i * 7));
  FreeBlock(block);
}

TEST_F(MemoryTest, ZeroedBlockStaysZeroedThroughShrinkAndGrowth) {
  auto* block = static_cast<unsigned char*>(AllocateBlock(3000, BlockFill::Zeroed));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllBytesAre(block, 0, 3000, 0));
  std::memset(block, 0xEE, 3000);

  block = static_cast<unsigned char*>(ResizeBlock(block, 40));
  ASSERT_NE(block, nullptr);
  // Bytes 40 to 2999 held 0xEE before the shrink. Growing again must clear everything past the
  // current size of 40, not just what lies past the original 3000.
  block = static_cast<unsigned char*>(ResizeBlock(block, 5000));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllBytesAre(block, 0, 40, 0xEE));
  EXPECT_TRUE(AllBytesAre(block, 40, 5000, 0));

  void* grown = ResizeBlock(AllocateBlock(0, BlockFill::Zeroed), 64);
  ASSERT_NE(grown, nullptr);
  EXPECT_TRUE(AllBytesAre(grown, 0, 64, 0));
  FreeBlock(grown);
  FreeBlock(block);
}

TEST_F(MemoryTest, NthAllocationFailsOnceWhateverKindItIs) {
  void* block = AllocateBlock(8);
  ASSERT_NE(block, nullptr);
  std::memset(block, 0x11, 8);

  // The record is allocation one, the block is two and the resize is three, so the resize fails;
  // the fourth call finds the hook spent.
  FailNthAllocation(3);
  void* first = AllocateRecord(8);
  void* second = AllocateBlock(8);
  void* third = ResizeBlock(block, 4096);
  void* fourth = AllocateBlock(8);

  EXPECT_NE(first, nullptr);
  EXPECT_NE(second, nullptr);
  EXPECT_EQ(third, nullptr);
  EXPECT_NE(fourth, nullptr);
  // The failed resize left the old block as it was.
  EXPECT_EQ(BlockSize(block), 8u);
  EXPECT_TRUE(AllBytesAre(block, 0, 8, 0x11));

  FailNthAllocation(1);
  EXPECT_EQ(AllocateBlock(8, BlockFill::Zeroed), nullptr);
  FailNthAllocation(1);
  EXPECT_EQ(AllocateRecord(8), nullptr);
  // Arming and then disarming: two allocations follow, because the second is the one that would
  // have failed.
  FailNthAllocation(2);
  FailNthAllocation(0);
  void* afterDisarm[2] = {AllocateBlock(1), AllocateBlock(1)};
  EXPECT_NE(afterDisarm[0], nullptr);
  EXPECT_NE(afterDisarm[1], nullptr);

  for (void* b : {block, second, fourth, afterDisarm[0], afterDisarm[1]}) FreeBlock(b);
  FreeRecord(first);
}

TEST_F(MemoryTest, HugeSizesFailWithNull) {
  void* block = AllocateBlock(16);
  ASSERT_NE(block, nullptr);
  // At SIZE_MAX, adding even one byte of bookkeeping would wrap around to a tiny size. A failed
  // resize must also leave the 16-byte block alive.
  for (std::size_t size : {SIZE_MAX, SIZE_MAX / 2, std::size_t{1} << 40}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(AllocateBlock(size), nullptr);
    EXPECT_EQ(AllocateBlock(size, BlockFill::Zeroed), nullptr);
    EXPECT_EQ(AllocateRecord(size), nullptr);
    EXPECT_EQ(ResizeBlock(block, size), nullptr);
  }
  EXPECT_EQ(BlockSize(block), 16u);
  FreeBlock(block);
}

TEST_F(MemoryTest, RegistryHoldsUpUnderConcurrentUse) {
  auto churn = [](unsigned char seed) {
    for (int i = 0; i < 2000; ++i) {
      auto* block = static_cast<unsigned char*>(AllocateBlock(32));
      ASSERT_NE(block, nullptr);
      std::memset(block, seed, 32);
      block = static_cast<unsigned char*>(ResizeBlock(block, 64 + static_cast<std::size_t>(i % 7)));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(BlockSize(block), 64u + static_cast<std::size_t>(i % 7));
      // Every thread fills with its own seed, so a block handed to two threads at once, or bytes
      // lost in the resize, would show up as a wrong value.
      ASSERT_TRUE(AllBytesAre(block, 0, 32, seed));
      FreeBlock(block);
    }
  };
  std::vector<std::thread> threads;
  for (unsigned char seed = 1; seed <= 4; ++seed) threads.emplace_back(churn, seed);
  // A thread still joinable when the vector is destroyed would terminate the program.
  for (std::thread& t : threads) t.join();
}

}  // namespace
}  // namespace kelvo::platform

/*
 * Checks that a named lock belongs to its name, can be nested by the thread that holds it, and
 * keeps other threads out until every acquire has been matched by a release. Each test uses names
 * of its own, so no hold can carry over from one test to another.
 */
#include "kelvo/platform/mutex.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace kelvo::platform {
namespace {

using namespace std::chrono_literals;

TEST(NamedMutexTest, HolderMayTakeItAgain) {
  NamedMutex* first = AcquireNamedMutex("Kelvo(test-reentrant)");
  NamedMutex* second = AcquireNamedMutex("Kelvo(test-reentrant)");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  ReleaseNamedMutex(second);
  ReleaseNamedMutex(first);
}

TEST(NamedMutexTest, OtherThreadWaitsUntilEveryHoldIsReleased) {
  const char* name = "Kelvo(test-exclusive)";
  NamedMutex* held = AcquireNamedMutex(name);
  // The returned pointer is not kept, since a nested acquire gives back the same one and held
  // serves for both releases below.
  AcquireNamedMutex(name);
  std::atomic<bool> acquired{false};
  std::thread other([&] {
    NamedMutex* mine = AcquireNamedMutex(name);
    acquired = true;
    ReleaseNamedMutex(mine);
  });

  // A late start of the other thread cannot make the next check fail, because acquired stays false
  // until that thread has the lock.
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(acquired);
  ReleaseNamedMutex(held);
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(acquired);
  ReleaseNamedMutex(held);
  other.join();
  EXPECT_TRUE(acquired);
}

TEST(NamedMutexTest, DifferentNamesDoNotBlockEachOther) {
  NamedMutex* held = AcquireNamedMutex("Kelvo(test-a)");
  NamedMutex* fromOther = nullptr;
  std::thread other([&] {
    fromOther = AcquireNamedMutex("Kelvo(test-b)");
    ReleaseNamedMutex(fromOther);
  });
  other.join();
  EXPECT_NE(fromOther, nullptr);
  EXPECT_NE(fromOther, held);
  ReleaseNamedMutex(held);
}

TEST(NamedMutexTest, ProcessIdIsThisProcesses) { EXPECT_EQ(CurrentProcessId(), ::getpid()); }

}  // namespace
}  // namespace kelvo::platform

// Replaces every non-aligned form of the global operator new and delete
// with malloc and free, so that the pairs match under AddressSanitizer too.
#include "alloc/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Lies outside the counting values: 0 means nothing is armed, and n above 0 means the n-th call
// from now fails.
constexpr int kEvery = -1;
std::atomic<int> countdown{0};
std::atomic<bool> fired{false};

// With countdown at 2, the first call lowers it to 1 and passes, the second lowers it to 0 and
// fails, and later calls find 0 and pass. The exchange lets only one thread take each count; when
// it fails it reloads remaining, and the loop looks again.
bool ShouldFail() {
  int remaining = countdown.load();
  if (remaining == kEvery) {
    fired = true;
    return true;
  }
  while (remaining > 0) {
    if (countdown.compare_exchange_weak(remaining, remaining - 1)) {
      if (remaining != 1) return false;
      fired = true;
      return true;
    }
  }
  return false;
}

// malloc(0) may return null, which would look like a failed allocation, so at least one byte is
// asked for.
void* Allocate(std::size_t size) { return ShouldFail() ? nullptr : std::malloc(size != 0 ? size : 1); }

void* AllocateOrThrow(std::size_t size) {
  void* p = Allocate(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace kelvo::testing {

FailingNew::FailingNew(int nth) {
  // Cleared before the countdown is armed, so a failure that comes at once on another thread is
  // not wiped out.
  fired = false;
  countdown = nth == 0 ? kEvery : nth;
}

FailingNew::~FailingNew() { countdown = 0; }

bool FailingNew::Fired() const { return fired; }

}  // namespace kelvo::testing

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
// The nothrow forms report failure as null, so they bypass AllocateOrThrow.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

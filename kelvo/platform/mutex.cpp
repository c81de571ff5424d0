#include "kelvo/platform/mutex.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace kelvo::platform {

struct NamedMutex {
  std::recursive_mutex mutex;
};

namespace {

// Named mutexes live for the whole process, so a pointer handed out stays
// valid without reference counting.
struct MutexRegistry {
  std::mutex lock;
  std::map<std::string, std::unique_ptr<NamedMutex>, std::less<>> mutexes;
};

MutexRegistry& Registry() {
  static MutexRegistry registry;
  return registry;
}

// Null when a new name finds no memory, as creating a mutex can fail; a
// name seen before is found without allocating.
NamedMutex* Named(const char* name) {
  MutexRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  if (auto found = registry.mutexes.find(std::string_view(name)); found != registry.mutexes.end()) {
    return found->second.get();
  }
  try {
    auto made = std::make_unique<NamedMutex>();
    return registry.mutexes.emplace(name, std::move(made)).first->second.get();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

NamedMutex* AcquireNamedMutex(const char* name) {
  if (!name) return nullptr;
  // Taken after the registry lock is let go: waiting for one name must not
  // hold up threads that want another.
  NamedMutex* named = Named(name);
  if (named) named->mutex.lock();
  return named;
}

void ReleaseNamedMutex(NamedMutex* mutex) {
  if (mutex) mutex->mutex.unlock();
}

int CurrentProcessId() { return static_cast<int>(::getpid()); }

}  // namespace kelvo::platform

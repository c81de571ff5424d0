#include "kelvo/platform/mutex.h"

#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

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

NamedMutex& Named(const char* name) {
  MutexRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  std::unique_ptr<NamedMutex>& slot = registry.mutexes[name];
  if (!slot) slot = std::make_unique<NamedMutex>();
  return *slot;
}

}  // namespace

NamedMutex* AcquireNamedMutex(const char* name) {
  if (!name) return nullptr;
  // Taken after the registry lock is let go: waiting for one name must not
  // hold up threads that want another.
  NamedMutex& named = Named(name);
  named.mutex.lock();
  return &named;
}

void ReleaseNamedMutex(NamedMutex* mutex) {
  if (mutex) mutex->mutex.unlock();
}

int CurrentProcessId() { return static_cast<int>(::getpid()); }

}  // namespace kelvo::platform

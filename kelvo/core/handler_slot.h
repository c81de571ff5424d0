// A handler a program installs, with the pointer it gets back on each call.
#pragma once

#include <mutex>
#include <utility>

namespace kelvo::core {

// Reports may come from helper threads of a parallel build, so the pair is
// read and replaced under a lock, and called outside it: a handler may
// itself install another.
template <class Function>
class HandlerSlot {
 public:
  struct Installed {
    Function function = nullptr;
    void* user = nullptr;
  };

  Installed Get() {
    std::lock_guard guard(lock_);
    return installed_;
  }

  // Returns the function it replaces.
  Function Replace(Function function, void* user) {
    std::lock_guard guard(lock_);
    return std::exchange(installed_, Installed{function, user}).function;
  }

 private:
  std::mutex lock_;
  Installed installed_;
};

}  // namespace kelvo::core

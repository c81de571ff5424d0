// Runs a job over items first..last on every core. Items are handed out one
// at a time, since their cost varies.
#pragma once

#include <algorithm>
#include <atomic>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvo {

// `itemsPerThread` is how many items make another thread worth starting.
template <class Job>
void ForEachInParallel(int first, int last, [[maybe_unused]] int itemsPerThread, const Job& job) {
  if (first > last) return;
#ifdef __EMSCRIPTEN__
  // The browser's build has no threads: the calling thread does every item.
  for (int item = first; item <= last; ++item) job(item);
#else
  std::atomic<int> next{first};
  auto work = [&] {
    for (int item = next++; item <= last; item = next++) job(item);
  };
  const int items = last - first + 1;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int helpers = std::min(cores, items / itemsPerThread + 1) - 1;
  std::vector<std::jthread> threads;
  try {
    for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads only means slower; this one does the rest.
  } catch (const std::bad_alloc&) {
    // The same when there is no memory for another thread.
  }
  work();
#endif
}

}  // namespace kelvo

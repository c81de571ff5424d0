// Runs a row builder over rows first..last on every core. Rows are handed
// out one at a time, since their cost varies with the colours involved.
#pragma once

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

namespace kelvo::color {

// Below this many rows a thread costs more than it saves.
inline constexpr int kRowsPerExtraThread = 8;

template <class BuildRow>
void ForEachRowInParallel(int first, int last, const BuildRow& buildRow) {
  if (first > last) return;
  std::atomic<int> next{first};
  auto work = [&] {
    for (int row = next++; row <= last; row = next++) buildRow(row);
  };
  const int rows = last - first + 1;
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int helpers = std::min(cores, rows / kRowsPerExtraThread + 1) - 1;
  std::vector<std::jthread> threads;
  try {
    for (int i = 0; i < helpers; ++i) threads.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads only means slower; this one does the rest.
  }
  work();
}

}  // namespace kelvo::color

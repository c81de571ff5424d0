// Opening a DAR archive (PatEntryDARFile from slot 0, then PatFreeAll)
// against a plain read of the same file into memory: registration checks
// every entry and row of runs, and this shows what that costs on top of the
// read it cannot avoid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/read_whole_file.h"
#include "kelvo/kelvo.h"

namespace kelvo::bench {
namespace {

constexpr std::size_t kPatterns = 660;

// Patterns from 16 x 16 to 165 x 125 pixels, a quarter of them without a
// key; the keyed ones have a transparent border and holes inside.
std::vector<std::uint8_t> PatternPixels(int width, int rows, int key) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool border = x < width / 8 || x >= width - width / 8 || y < rows / 10;
      const bool hole = (x / 5 + y / 3) % 7 == 0;
      pixels.push_back(static_cast<std::uint8_t>(key >= 0 && (border || hole) ? key : 1 + (x * 3 + y) % 200));
    }
  }
  return pixels;
}

class Archive {
 public:
  Archive() : path_(std::filesystem::temp_directory_path() / ("kelvo-dar-bench-" + std::to_string(::getpid()) + ".dar")) {
    std::vector<KELVOCOLOR> colours(256);
    std::vector<std::vector<std::uint8_t>> pixels(kPatterns);
    std::vector<std::string> names(kPatterns);
    std::vector<PATDARENTRY> entries;
    for (std::size_t i = 0; i < kPatterns; ++i) {
      const int width = 16 + static_cast<int>(i * 37 % 150);
      const int rows = 16 + static_cast<int>(i * 53 % 110);
      const int key = i % 4 == 0 ? -1 : 0;
      pixels[i] = PatternPixels(width, rows, key);
      names[i] = "pattern" + std::to_string(i);
      entries.push_back(PATDARENTRY{pixels[i].data(), width, width, rows, key, 0, 0, rows, names[i].c_str()});
    }
    if (!PatWriteDARFile(path_.c_str(), colours.data(), entries.data(), static_cast<std::int32_t>(kPatterns))) {
      std::abort();
    }
    size_ = std::filesystem::file_size(path_);
  }
  ~Archive() { std::filesystem::remove(path_); }

  std::string path() const { return path_.string(); }
  std::uintmax_t size() const { return size_; }

 private:
  std::filesystem::path path_;
  std::uintmax_t size_ = 0;
};

const Archive& TheArchive() {
  static const Archive archive;
  return archive;
}

void SetCounters(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(TheArchive().size()));
  state.counters["file_bytes"] = static_cast<double>(TheArchive().size());
}

void BM_PatEntryDARFile(benchmark::State& state) {
  const std::string path = TheArchive().path();
  for (auto _ : state) {
    const std::int32_t count = PatEntryDARFile(0, PatMax, path.c_str());
    if (count != static_cast<std::int32_t>(kPatterns)) state.SkipWithError("registration failed");
    PatFreeAll(0);
  }
  SetCounters(state);
}
BENCHMARK(BM_PatEntryDARFile)->Unit(benchmark::kMicrosecond);

// The baseline: open, read the whole file into a new buffer, close.
void BM_ReadFileIntoMemory(benchmark::State& state) {
  const std::string path = TheArchive().path();
  const auto size = static_cast<std::size_t>(TheArchive().size());
  for (auto _ : state) {
    const std::unique_ptr<std::uint8_t[]> buffer = ReadWholeFile(path, size);
    if (!buffer) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
  }
  SetCounters(state);
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo::bench

BENCHMARK_MAIN();

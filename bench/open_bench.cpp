// From the open command to both pictures presented, for a 4 MB archive: the
// tool's open (TForm1::ToolButton1Click on a headless view: read and
// register the archive, size both surfaces, draw, present to the bitmaps
// and the window) against what any such tool must do at least, reading the
// file into memory and building one translucent ROP table on its palette.
// After the runs it prints open / (read + table); the aim is 3 or less.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/form1.h"
#include "bench_palettes.h"
#include "headless_form1_view.h"
#include "kelvo/kelvo.h"

namespace kelvo::bench {
namespace {

constexpr int kSide = 256;
constexpr int kPatterns = 62;
constexpr int kKey = 0;

// A disc of colour bands with a hole in it, transparent around both: each
// row has up to three runs, as sprites do.
std::vector<std::uint8_t> PatternPixels(int seed) {
  std::vector<std::uint8_t> pixels(kSide * kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int dx = x - kSide / 2, dy = y - kSide / 2;
      const int d2 = dx * dx + dy * dy;
      const bool opaque = d2 < 127 * 127 && d2 > 20 * 20;
      pixels[static_cast<std::size_t>(y * kSide + x)] =
          static_cast<std::uint8_t>(opaque ? 1 + (x / 3 + y / 5 + seed) % 255 : kKey);
    }
  }
  return pixels;
}

class Archive {
 public:
  Archive()
      : path_(std::filesystem::temp_directory_path() /
              ("kelvo-open-bench-" + std::to_string(::getpid()) + ".DAR")),
        palette_(BenchPalettes().front().colours) {
    std::vector<std::vector<std::uint8_t>> pixels;
    std::vector<PATDARENTRY> entries;
    for (int i = 0; i < kPatterns; ++i) {
      pixels.push_back(PatternPixels(i * 7));
      entries.push_back(
          PATDARENTRY{pixels.back().data(), kSide, kSide, kSide, kKey, 0, 0, kSide, nullptr});
    }
    if (!PatWriteDARFile(path_.c_str(), palette_.data(), entries.data(), kPatterns)) std::abort();
    size_ = std::filesystem::file_size(path_);
  }
  ~Archive() { std::filesystem::remove(path_); }

  std::string path() const { return path_.string(); }
  std::uintmax_t size() const { return size_; }
  const Palette& palette() const { return palette_; }

 private:
  std::filesystem::path path_;
  Palette palette_;
  std::uintmax_t size_ = 0;
};

const Archive& TheArchive() {
  static const Archive archive;
  return archive;
}

void SetFileCounter(benchmark::State& state) {
  state.counters["file_bytes"] = static_cast<double>(TheArchive().size());
}

void BM_ReadFileIntoMemory(benchmark::State& state) {
  const std::string path = TheArchive().path();
  const auto size = static_cast<std::streamsize>(TheArchive().size());
  for (auto _ : state) {
    const std::unique_ptr<char[]> buffer(new char[static_cast<std::size_t>(size)]);
    std::ifstream file(path, std::ios::binary);
    if (!file.read(buffer.get(), size)) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
  }
  SetFileCounter(state);
}
BENCHMARK(BM_ReadFileIntoMemory)->Unit(benchmark::kMicrosecond);

void BM_TranslucentRop50(benchmark::State& state) {
  std::vector<std::uint8_t> table(65536);
  for (auto _ : state) {
    TranslucentRop(TheArchive().palette().data(), table.data(), 0, 255, 50);
    benchmark::DoNotOptimize(table.data());
  }
}
BENCHMARK(BM_TranslucentRop50)->Unit(benchmark::kMicrosecond);

void BM_ToolOpen(benchmark::State& state) {
  HeadlessForm1View view(TheArchive().path());
  tintora::TForm1 form(view);
  for (auto _ : state) {
    form.ToolButton1Click();
    if (form.PatternCount != kPatterns) state.SkipWithError("the archive did not open");
  }
  SetFileCounter(state);
}
BENCHMARK(BM_ToolOpen)->Unit(benchmark::kMicrosecond);

// The console report, then the ratio from the medians (or the single runs
// when there are no repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (median || single) times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    const auto read = times_.find("BM_ReadFileIntoMemory");
    const auto rop = times_.find("BM_TranslucentRop50");
    const auto open = times_.find("BM_ToolOpen");
    if (read == times_.end() || rop == times_.end() || open == times_.end()) return;
    std::printf("open / (read + TranslucentRop): %.2f (aim: 3 or less)\n",
                open->second / (read->second + rop->second));
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace
}  // namespace kelvo::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  kelvo::bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

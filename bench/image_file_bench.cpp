// Registering a true-colour sprite sheet (PatEntryImageFile: 1024 cells of
// 32 x 32 from a 1024 x 1024 RGBA PNG, mapped onto a 256-colour palette)
// against libpng decoding the same file alone: registration cannot avoid
// the decode, and this shows what the mapping and the runs cost on top.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_palettes.h"
#include "kelvo/kelvo.h"

namespace kelvo::bench {
namespace {

constexpr int kSide = 1024;
constexpr int kCell = 32;

// Each cell a shaded ball of its own hue on a fully transparent ground, as
// art tools export sprites: a few hundred colours a cell, soft edges.
std::vector<std::uint8_t> SheetPixels() {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSide) * kSide * 4, 0);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      const int cell = y / kCell * (kSide / kCell) + x / kCell;
      const double dx = x % kCell - 15.5;
      const double dy = y % kCell - 15.5;
      const double r = std::sqrt(dx * dx + dy * dy) / 15.0;
      if (r >= 1.0) continue;
      const double light = 0.35 + 0.65 * (1.0 - r) * (1.0 - 0.3 * (dx + dy) / 31.0);
      std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kSide + x) * 4];
      p[0] = static_cast<std::uint8_t>(std::lround(std::min(255.0, light * (96 + cell * 37 % 160))));
      p[1] = static_cast<std::uint8_t>(std::lround(std::min(255.0, light * (96 + cell * 71 % 160))));
      p[2] = static_cast<std::uint8_t>(std::lround(std::min(255.0, light * (96 + cell * 13 % 160))));
      p[3] = r > 0.93 ? 128 : 255;
    }
  }
  return rgba;
}

class Sheet {
 public:
  Sheet()
      : path_(std::filesystem::temp_directory_path() /
              ("kelvo-image-bench-" + std::to_string(::getpid()) + ".png")) {
    const std::vector<std::uint8_t> pixels = SheetPixels();
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path_.c_str(), 0, pixels.data(), 0, nullptr)) std::abort();
  }
  ~Sheet() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

const Sheet& TheSheet() {
  static const Sheet sheet;
  return sheet;
}

void BM_LibpngDecode(benchmark::State& state) {
  const std::string path = TheSheet().path();
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
  for (auto _ : state) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) std::abort();
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) std::abort();
    benchmark::DoNotOptimize(pixels.data());
  }
}
BENCHMARK(BM_LibpngDecode)->Unit(benchmark::kMillisecond);

void BM_PatEntryImageFile(benchmark::State& state) {
  const std::string path = TheSheet().path();
  const Palette palette = BenchPalettes()[static_cast<std::size_t>(state.range(0))].colours;
  state.SetLabel(BenchPalettes()[static_cast<std::size_t>(state.range(0))].name);
  for (auto _ : state) {
    if (PatEntryImageFile(0, 1024, path.c_str(), kCell, kCell, 0, palette.data()) != 1024) std::abort();
    state.PauseTiming();
    PatFreeAll(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PatEntryImageFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvo::bench

BENCHMARK_MAIN();

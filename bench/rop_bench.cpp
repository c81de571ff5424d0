// Building a full translucent or greyscale ROP table, against a plain
// brute-force search and against the peer library's tables.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "allegro_peer.h"
#include "bench_palettes.h"
#include "kelvo/color/nearest_color.h"
#include "kelvo/kelvo.h"

namespace kelvo::bench {
namespace {

// The plain baseline: each pair's mix, then the entry of the smallest sum
// of channel differences found by scanning all 256.
void BruteForceTranslucent(const Palette& palette, int opacity, std::uint8_t* table) {
  // Row s is the source colour and column d the destination, so a pair's answer is at s * 256 + d.
  for (int s = 0; s < 256; ++s) {
    for (int d = 0; d < 256; ++d) {
      const KELVOCOLOR &src = palette[s], &dst = palette[d];
      // The division truncates toward zero, so the order of the pair matters. At 50 percent, 200
      // over 101 gives 101 + 49 = 150, but 101 over 200 gives 200 - 49 = 151.
      const int r = dst.red + ((src.red - dst.red) * opacity) / 100;
      const int g = dst.green + ((src.green - dst.green) * opacity) / 100;
      const int b = dst.blue + ((src.blue - dst.blue) * opacity) / 100;
      // Larger than any real sum, which is at most 3 * 255 = 765, so entry 0 is always accepted
      // first.
      int best = 0, bestSum = 1 << 30;
      // An exact match ends the scan early. The strict comparison below keeps the lowest index
      // when sums tie.
      for (int i = 0; i < 256 && bestSum != 0; ++i) {
        const int sum = std::abs(palette[i].red - r) + std::abs(palette[i].green - g) +
                        std::abs(palette[i].blue - b);
        if (sum < bestSum) best = i, bestSum = sum;
      }
      table[s * 256 + d] = static_cast<std::uint8_t>(best);
    }
  }
}

// One core, one instruction set: the translucent table's searches alone.
using SearchManyFunction = void (*)(const color::SearchTables&, const KELVOCOLOR*,
                                    const color::Target*, const std::uint8_t*, std::uint8_t*,
                                    std::size_t);

// The search is a template argument, so each instruction set gets its own instantiation with the
// function known at compile time.
template <SearchManyFunction searchMany>
void SingleCoreTranslucent(const Palette& palette, int opacity, std::uint8_t* table) {
  // Built anew on each call, so the cost of the index is part of the measured time.
  const color::RedIndex index(palette.data());
  const color::SearchTables tables = color::TablesOf(index);
  color::Target targets[256];
  std::uint8_t starts[256];
  for (int s = 0; s < 256; ++s) {
    for (int d = 0; d < 256; ++d) {
      const KELVOCOLOR &src = palette[s], &dst = palette[d];
      targets[d] = {dst.red + ((src.red - dst.red) * opacity) / 100,
                    dst.green + ((src.green - dst.green) * opacity) / 100,
                    dst.blue + ((src.blue - dst.blue) * opacity) / 100};
      // The search starts from the entry that weighs more in the mix: at 75 percent the source s,
      // at 33 the destination d. At exactly 50 the source is taken.
      starts[d] = static_cast<std::uint8_t>(opacity >= 50 ? s : d);
    }
    // One call answers a whole row of 256 targets, so the two arrays are refilled for each source.
    searchMany(tables, palette.data(), targets, starts, table + s * 256, 256);
  }
}

const std::vector<NamedPalette>& Palettes() {
  // Made on first use and kept, so the references that Run takes stay valid and later benchmarks
  // reuse the same palettes.
  static const std::vector<NamedPalette> palettes = BenchPalettes();
  return palettes;
}

template <class Build>
void Run(benchmark::State& state, Build build) {
  // Argument 0 chooses the palette and argument 1 the opacity. Every registration must supply
  // both, even for a build that ignores the opacity.
  const Palette& palette = Palettes()[static_cast<std::size_t>(state.range(0))].colours;
  const int opacity = static_cast<int>(state.range(1));
  // Allocated once outside the loop, so only the build itself is timed.
  std::vector<std::uint8_t> table(65536);
  state.SetLabel(Palettes()[static_cast<std::size_t>(state.range(0))].name);
  for (auto _ : state) {
    build(palette, opacity, table.data());
    benchmark::DoNotOptimize(table.data());
    benchmark::ClobberMemory();
  }
}

void BM_TranslucentRop(benchmark::State& state) {
  Run(state, [](const Palette& p, int opacity, std::uint8_t* t) {
    TranslucentRop(p.data(), t, 0, 255, opacity);
  });
}

void BM_GrayScaleRop(benchmark::State& state) {
  Run(state, [](const Palette& p, int, std::uint8_t* t) { GrayScaleRop(p.data(), t, 0, 255, 0, 255); });
}

void BM_BruteForceTranslucent(benchmark::State& state) { Run(state, BruteForceTranslucent); }
void BM_PeerTransTable(benchmark::State& state) { Run(state, PeerTransTable); }
void BM_PeerTransTableWithRgbMap(benchmark::State& state) { Run(state, PeerTransTableWithRgbMap); }

void BM_SingleCoreSse2(benchmark::State& state) {
  Run(state, SingleCoreTranslucent<color::SearchManySse2>);
}
void BM_SingleCoreAvx2(benchmark::State& state) {
  // Asked before the loop because running AVX2 instructions on a processor without them ends the
  // program. The AVX-512 benchmark does the same, while SSE2 belongs to every x86-64 processor.
  if (!__builtin_cpu_supports("avx2")) return state.SkipWithError("no AVX2");
  Run(state, SingleCoreTranslucent<color::SearchManyAvx2>);
}

void BM_SingleCoreAvx512(benchmark::State& state) {
  if (!__builtin_cpu_supports("avx512bw")) return state.SkipWithError("no AVX-512BW");
  Run(state, SingleCoreTranslucent<color::SearchManyAvx512>);
}

void TranslucentArgs(benchmark::internal::Benchmark* b) {
  for (int palette = 0; palette < 3; ++palette) {
    // Three palettes by three opacities make nine runs. 33 and 75 fall on either side of the
    // switch of starting entry at 50.
    for (int opacity : {33, 50, 75}) b->Args({palette, opacity});
  }
  // Wall-clock time also covers work done on other threads, which the main thread's CPU time would
  // miss.
  b->ArgNames({"palette", "opacity"})->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_TranslucentRop)->Apply(TranslucentArgs);
BENCHMARK(BM_SingleCoreSse2)->Apply(TranslucentArgs);
BENCHMARK(BM_SingleCoreAvx2)->Apply(TranslucentArgs);
BENCHMARK(BM_SingleCoreAvx512)->Apply(TranslucentArgs);
BENCHMARK(BM_PeerTransTable)->Apply(TranslucentArgs);
BENCHMARK(BM_PeerTransTableWithRgbMap)->Apply(TranslucentArgs);
BENCHMARK(BM_BruteForceTranslucent)->Apply(TranslucentArgs);
// The single 0 fills the opacity argument that Run reads and the greyscale build ignores.
BENCHMARK(BM_GrayScaleRop)
    ->ArgsProduct({{0, 1, 2}, {0}})
    ->ArgNames({"palette", ""})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace
}  // namespace kelvo::bench

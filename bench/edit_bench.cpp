// Pattern editing and sheets, each against the plain work it cannot avoid:
// cutting a 1024 x 1024 sheet into 32 x 32 cells against reading the file;
// rebuilding a 320 x 200 pattern's runs on unlock against copying its rows;
// deriving a pattern at twice its size against drawing the same request.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/read_whole_file.h"
#include "kelvo/kelvo.h"

namespace kelvo::bench {
namespace {

constexpr int kSheetSide = 1024;
constexpr int kCell = 32;
constexpr int kWidth = 320;
constexpr int kHeight = 200;

// A sprite pixel: a disc on index 0 inside each 32 x 32 cell (or the whole picture), shaded.
std::uint8_t Sprite(int x, int y, int cell) {
  const int cx = x % cell - cell / 2;
  const int cy = y % cell - cell / 2;
  return cx * cx + cy * cy > cell * cell / 5 ? 0 : static_cast<std::uint8_t>(1 + (x * 7 + y * 3) % 250);
}

void Put(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

class SheetFile {
 public:
  SheetFile() : path_(std::filesystem::temp_directory_path() / ("kelvo-edit-bench-" + std::to_string(::getpid()) + ".bmp")) {
    std::vector<std::uint8_t> bytes{'B', 'M'};
    const std::uint32_t rows = kSheetSide * kSheetSide;
    Put(bytes, 1078 + rows, 4);
    Put(bytes, 0, 4);
    Put(bytes, 1078, 4);
    for (std::uint32_t v : {40u, std::uint32_t{kSheetSide}, std::uint32_t{kSheetSide}}) Put(bytes, v, 4);
    Put(bytes, 1, 2);
    Put(bytes, 8, 2);
    for (int i = 0; i < 6; ++i) Put(bytes, 0, 4);
    for (std::uint32_t i = 0; i < 256; ++i) Put(bytes, i * 0x010101u, 4);
    for (int y = kSheetSide; y-- > 0;) {
      for (int x = 0; x < kSheetSide; ++x) bytes.push_back(Sprite(x, y, kCell));
    }
    std::ofstream(path_, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
    size_ = bytes.size();
  }
  ~SheetFile() { std::filesystem::remove(path_); }
  std::string path() const { return path_.string(); }
  std::size_t size() const { return size_; }

 private:
  std::filesystem::path path_;
  std::size_t size_ = 0;
};

const SheetFile& TheSheet() {
  static const SheetFile sheet;
  return sheet;
}

void BM_PatEntryBitmapSheet(benchmark::State& state) {
  const std::string path = TheSheet().path();
  constexpr int kCells = (kSheetSide / kCell) * (kSheetSide / kCell);
  for (auto _ : state) {
    if (PatEntryBitmap(0, PatMax, path.c_str(), 0, kCell, kCell, 0, nullptr) != kCells) {
      state.SkipWithError("registration failed");
    }
    PatFreeAll(0);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheSheet().size()));
}
BENCHMARK(BM_PatEntryBitmapSheet)->Unit(benchmark::kMicrosecond);

// The baseline: open, read the whole file into a new buffer, close.
void BM_ReadSheetFile(benchmark::State& state) {
  const std::string path = TheSheet().path();
  const std::size_t size = TheSheet().size();
  for (auto _ : state) {
    const std::unique_ptr<std::uint8_t[]> buffer = ReadWholeFile(path, size);
    if (!buffer) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buffer.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheSheet().size()));
}
BENCHMARK(BM_ReadSheetFile)->Unit(benchmark::kMicrosecond);

// The file read inside the registration: the sheet as the block its cells keep.
void BM_PatLoadBmpFileSheet(benchmark::State& state) {
  const std::string path = TheSheet().path();
  for (auto _ : state) {
    void* image = PatLoadBmpFile(path.c_str());
    if (image == nullptr) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(image);
    PatFreeFile(image);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TheSheet().size()));
}
BENCHMARK(BM_PatLoadBmpFileSheet)->Unit(benchmark::kMicrosecond);

// A keyed 320 x 200 pattern in slot 0, with a surface on its DIB rows.
KELVOSURFACE KeyedPicture() {
  PatFreeAll(0);
  KELVOSURFACE surface;
  if (PatAlloc2(&surface, 0, kWidth, kHeight, nullptr, 0, 0) != 0) std::abort();
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) surface.bits[surface.topOffset + y * surface.pitch + x] = Sprite(x, y, 64);
  }
  return surface;
}

void BM_PatUnlockRebuild(benchmark::State& state) {
  const KELVOSURFACE surface = KeyedPicture();
  for (auto _ : state) {
    if (!PatUnlock(&surface, 0) || PatSlots[0].runs == nullptr) state.SkipWithError("rebuild failed");
    benchmark::DoNotOptimize(PatSlots[0].runs);
  }
  PatFreeAll(0);
}
BENCHMARK(BM_PatUnlockRebuild)->Unit(benchmark::kMicrosecond);

// The baseline: the pattern's DIB rows copied as they are.
void BM_CopyPatternRows(benchmark::State& state) {
  const std::size_t bytes = std::size_t{kWidth} * kHeight;
  std::vector<std::uint8_t> from(bytes, 7), to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CopyPatternRows)->Unit(benchmark::kMicrosecond);

PATDRAW TwiceAsLarge() {
  PATDRAW request{};
  request.flags = PD_SCALEX | PD_SCALEY;
  request.scaleX = 512;
  request.scaleY = 512;
  request.stipple = 0xFFFFFFFFu;
  return request;
}

void BM_PatDeriveTwiceAsLarge(benchmark::State& state) {
  KELVOSURFACE picture = KeyedPicture();
  PatUnlock(&picture, 0);
  const PATDRAW request = TwiceAsLarge();
  for (auto _ : state) {
    const std::int32_t made = PatDerive(1, &request, 0);
    if (made != 1) state.SkipWithError("derive failed");
    PatFree(made);
  }
  PatFreeAll(0);
}
BENCHMARK(BM_PatDeriveTwiceAsLarge)->Unit(benchmark::kMicrosecond);

// The baseline: the same request drawn on a cleared 640 x 400 surface.
void BM_DrawTwiceAsLarge(benchmark::State& state) {
  KELVOSURFACE picture = KeyedPicture();
  PatUnlock(&picture, 0);
  KELVODIBHEADER header{40, 2 * kWidth, -2 * kHeight, 1, 8, KELVO_BI_RGB, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> bits(std::size_t{4} * kWidth * kHeight);
  const PATDRAW request = TwiceAsLarge();
  for (auto _ : state) {
    std::memset(bits.data(), 0, bits.size());
    PatDrawToDib(&header, bits.data(), &request);
    benchmark::DoNotOptimize(bits.data());
  }
  PatFreeAll(0);
}
BENCHMARK(BM_DrawTwiceAsLarge)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kelvo::bench

BENCHMARK_MAIN();

/*
 * Runs the scalar, the general and, where the processor allows it, the AVX-512 conversion of
 * palette indices to 32-bit pixels over the same random data, and compares each pixel with a plain
 * table lookup.
 */
#include "kelvo/platform/index_run.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

namespace kelvo::platform::display {
namespace {

// Every implementation this processor can run gives table[index] at every
// position, whatever the run's length and the table's four bytes.
TEST(IndexRunTest, EveryImplementationLooksUpEveryPixel) {
  using Function = void (*)(std::uint8_t*, const std::uint8_t*, int, const std::uint32_t*);
  std::vector<Function> functions{IndexRunToTrueColourScalar, IndexRunToTrueColour};
#if defined(__x86_64__)
  // Running these instructions on a processor without them would end the test program, so support
  // is asked for at run time.
  if (__builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")) {
    functions.push_back(IndexRunToTrueColourAvx512);
  }
#endif
  std::mt19937 rng(3);
  std::uint32_t table[256];
  for (std::uint32_t& entry : table) entry = static_cast<std::uint32_t>(rng());
  // Lengths on both sides of 64 and 128 exercise full 64-byte vectors as well as the leftovers.
  for (int n : {0, 1, 7, 8, 63, 64, 65, 127, 128, 640, 1001}) {
    std::vector<std::uint8_t> run(static_cast<std::size_t>(n));
    for (std::uint8_t& index : run) index = static_cast<std::uint8_t>(rng());
    for (Function convert : functions) {
      // Four spare bytes act as a guard behind the last pixel.
      std::vector<std::uint8_t> out(4 * static_cast<std::size_t>(n) + 4, 0xEE);
      convert(out.data(), run.data(), n, table);
      for (int k = 0; k < n; ++k) {
        std::uint32_t pixel;
        std::memcpy(&pixel, out.data() + 4 * k, 4);
        ASSERT_EQ(pixel, table[run[static_cast<std::size_t>(k)]]) << "n " << n << " at " << k;
      }
      EXPECT_EQ(out.back(), 0xEE) << "wrote past the run, n " << n;
    }
  }
}

}  // namespace
}  // namespace kelvo::platform::display

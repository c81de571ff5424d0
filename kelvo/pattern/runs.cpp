#include "kelvo/pattern/runs.h"

namespace kelvo::pattern {

bool RowIsWellFormed(const std::uint8_t* row, std::size_t pitch, std::uint32_t width,
                     std::uint32_t pixelBytes) {
  std::uint32_t covered = 0;
  std::size_t offset = 0;
  while (covered < width) {
    if (offset + 4 > pitch) return false;
    const Run run = ReadRun(row, offset);
    if (run.skip + run.copy > width - covered) return false;
    if (PixelsOffset(offset) + std::size_t{run.copy} * pixelBytes > pitch) return false;
    covered += run.skip + run.copy;
    offset = NextRunOffset(offset, run.copy, pixelBytes);
  }
  return true;
}

std::size_t MakeRowRuns(const std::uint8_t* pixels, std::uint32_t width, std::int32_t key,
                        std::uint32_t* runs) {
  std::size_t count = 0;
  std::uint32_t skipped = 0;
  std::uint32_t copied = 0;
  for (std::uint32_t x = 0; x < width; ++x) {
    if (pixels[x] == key) {
      if (copied > 0) {
        runs[count++] = RunWord(skipped, copied);
        skipped = 0;
        copied = 0;
      }
      ++skipped;
    } else {
      ++copied;
    }
  }
  runs[count++] = RunWord(skipped, copied);
  return count;
}

std::size_t RowRunBytes(const std::uint32_t* runs, std::size_t count) {
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < count; ++i) bytes = NextRunOffset(bytes, runs[i] >> 16, 1);
  return bytes;
}

std::size_t WriteRowRuns(const std::uint32_t* runs, std::size_t count, const std::uint8_t* pixels,
                         std::uint8_t* out) {
  std::size_t offset = 0;
  std::uint32_t x = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t skip = runs[i] & 0xFFFF;
    const std::uint32_t copy = runs[i] >> 16;
    const std::uint8_t word[4] = {static_cast<std::uint8_t>(skip), static_cast<std::uint8_t>(skip >> 8),
                                  static_cast<std::uint8_t>(copy), static_cast<std::uint8_t>(copy >> 8)};
    std::memcpy(out + offset, word, 4);
    x += skip;
    std::memcpy(out + PixelsOffset(offset), pixels + x, copy);
    x += copy;
    const std::size_t next = NextRunOffset(offset, copy, 1);
    std::memset(out + PixelsOffset(offset) + copy, 0, next - PixelsOffset(offset) - copy);
    offset = next;
  }
  return offset;
}

void WritePlainRow(const std::uint8_t* pixels, std::uint32_t width, std::uint8_t* out) {
  const std::uint32_t run = RunWord(0, width);
  WriteRowRuns(&run, 1, pixels, out);
}

}  // namespace kelvo::pattern

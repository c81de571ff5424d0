// Row copies shared by the back-ends, snapshots and surface copies.
#include <cstring>

#include "kelvo/kelvo.h"

extern "C" void CopyBytes(uint8_t* dst, int32_t dstStep, const uint8_t* src, int32_t srcStep,
                          int32_t bytes, int32_t rows) {
  if (bytes <= 0) return;
  for (int32_t r = 0; r < rows; ++r, dst += dstStep, src += srcStep) {
    std::memmove(dst, src, static_cast<std::size_t>(bytes));
  }
}

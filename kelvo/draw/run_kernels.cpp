#include "kelvo/draw/run_kernels.h"

namespace kelvo::draw {

bool HasMaskedCopy() {
#ifdef KELVO_X86_BLIT
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("bmi2");
#else
  return false;
#endif
}

const bool MaskedCopyChosen = HasMaskedCopy();

#ifndef KELVO_X86_BLIT
// Never chosen without the masked stores; defined so that the blitters link.
void CopyRunMasked(std::uint8_t* to, const std::uint8_t* from, std::size_t n) {
  CopyRunInline(to, from, n);
}
void CopyRowsMasked(const std::uint8_t*, std::ptrdiff_t, std::uint8_t*, std::ptrdiff_t, std::int32_t,
                    std::int32_t) {}
#endif

}  // namespace kelvo::draw

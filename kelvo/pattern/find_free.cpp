// Finding pattern numbers that no pattern uses, so that a program can load
// without replacing what it registered before.
#include <cstdint>

#include "kelvo/kelvo.h"

extern "C" int32_t PatFindFree(int32_t count) {
  if (count <= 0) return -1;
  int32_t run = 0;
  for (int32_t number = 0; number < PatMax; ++number) {
    const bool free = static_cast<uint32_t>(number) >= PatCount || PatSlots[number].info == nullptr;
    run = free ? run + 1 : 0;
    if (run == count) return number - count + 1;
  }
  return -1;
}

#include "kelvo/kelvo.h"

// The library's own version, which a program compares with the
// KELVO_VERSION_* macros of the header it was built with.
extern "C" int32_t KelvoVersion(void) {
  return KELVO_VERSION_MAJOR * 10000 + KELVO_VERSION_MINOR * 100 + KELVO_VERSION_PATCH;
}

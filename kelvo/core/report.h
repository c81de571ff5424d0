// Report a failure and give back the operation's failure value in one
// statement, so every failure site reads `return Fail(code, subject, value);`.
#pragma once

#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo {

inline void Fail(std::int32_t code, const char* subject) { KelvoError(code, subject); }

template <class T>
T Fail(std::int32_t code, const char* subject, T failure) {
  KelvoError(code, subject);
  return failure;
}

}  // namespace kelvo

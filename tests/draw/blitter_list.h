// The thirty blitters by name, each with what it does.
#pragma once

#include <array>

#include "draw/reference_blit.h"
#include "kelvo/kelvo.h"

namespace kelvo::testing {

struct NamedBlitter {
  const char* name;
  PATBLITTER blit;
  BlitKind kind;
};

extern const std::array<NamedBlitter, 30> kBlitters;

const NamedBlitter& FindBlitter(PATBLITTER blit);

}  // namespace kelvo::testing

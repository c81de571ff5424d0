// Where the pair (source index, destination index) lives in a ROP table.
#pragma once

#include <cstddef>

namespace kelvo::color {

inline constexpr std::size_t kRopSize = 65536;
inline constexpr std::size_t kTblSize = 256;

constexpr std::size_t RopIndex(unsigned source, unsigned destination) {
  return source * 256u + destination;
}

}  // namespace kelvo::color

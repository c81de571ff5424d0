// Run-encoded source rows built by tests.
#pragma once

#include <cstdint>
#include <vector>

namespace kelvo::testing {

struct RunSpec {
  std::uint32_t skip;
  std::vector<std::uint8_t> pixels;
};

// Each run word followed by its pixels, padded with `pad` to a multiple of 4 bytes.
std::vector<std::uint8_t> EncodeRow(const std::vector<RunSpec>& runs, std::uint8_t pad = 0);

}  // namespace kelvo::testing

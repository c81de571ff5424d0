// Base of the tests that run the kelvo binary: a scratch directory for the
// files of one test and the checks every run shares.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_runner.h"
#include "cli/palette_bytes.h"
#include "support/temp_dir.h"

namespace kelvo::testing {

class CliTest : public ::testing::Test {
 protected:
  std::string PathOf(std::string_view name) const { return (dir_.path() / name).string(); }

  std::string Write(std::string_view name, const Bytes& bytes) const {
    WriteFileBytes(PathOf(name), bytes);
    return PathOf(name);
  }

  CliResult Run(const std::vector<std::string>& args, const CliSetting& setting = {}) const {
    return RunCli(args, dir_.path(), setting);
  }

  TempDir dir_;
};

// Exactly one line, as every error message of the tool is.
inline bool IsOneLine(const std::string& text) {
  return !text.empty() && text.back() == '\n' && std::count(text.begin(), text.end(), '\n') == 1;
}

// The offset of the first byte that differs, or the shorter size when one
// is a prefix of the other, for a readable failure on 64 KiB tables.
inline std::size_t FirstDifference(const Bytes& a, const Bytes& b) {
  const auto [ia, ib] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return static_cast<std::size_t>(ia - a.begin());
}

}  // namespace kelvo::testing

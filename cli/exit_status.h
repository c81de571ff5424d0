// How a command ends: the exit statuses and the two kinds of failure that
// commands throw to the runner, which turns them into one line on stderr.
#pragma once

#include <stdexcept>

namespace kelvo::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// Bad arguments: the runner adds the command's usage and exits with kExitUsage.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A file that cannot be read or written, or a failure the library reported:
// exits with kExitFailure.
struct RunError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

}  // namespace kelvo::cli

// Runs the built kelvo binary (its path in the environment variable
// KELVO_CLI) and collects its exit status and output.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::testing {

struct CliResult {
  int status;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Output goes through files in `scratch`, which must exist.
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch);

}  // namespace kelvo::testing

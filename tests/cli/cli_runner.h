// Runs the built kelvo binary (its path in the environment variable
// KELVO_CLI), or a copy of it, and collects its exit status and output.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kelvo::testing {

struct CliResult {
  int status;  // the exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// What a run changes about the process it runs in.
struct CliSetting {
  // Environment variables set for the run (an empty value too).
  std::vector<std::pair<std::string, std::string>> environment;
  // The most address space the run may take, in MiB, or 0 for no limit.
  long memoryMiB = 0;
  // Another copy of the built program to run; empty for the built one.
  std::filesystem::path program;
};

// Output goes through files in `scratch`, which must exist.
CliResult RunCli(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                 const CliSetting& setting = {});

}  // namespace kelvo::testing

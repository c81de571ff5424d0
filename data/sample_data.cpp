#include "data/sample_data.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace kelvo::data {
namespace {

constexpr const char* kSampleArchive = "sample.DAR";

// The running program's folder; empty when the system does not say.
std::filesystem::path ProgramFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : program.parent_path();
}

}  // namespace

std::string SampleArchivePath() {
  const char* folder = std::getenv(kDataDirVariable);
  if (folder != nullptr && *folder != '\0') {
    return (std::filesystem::path(folder) / kSampleArchive).string();
  }
  // An absolute data folder (an install configured so) replaces the program's.
  return (ProgramFolder() / KELVO_DATA_FROM_BIN / kSampleArchive).lexically_normal().string();
}

}  // namespace kelvo::data

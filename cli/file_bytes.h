// Whole input files read into memory for the tool's readers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo::cli {

struct FileBytes {
  std::optional<std::vector<std::uint8_t>> bytes;
  // "cannot read 'PATH': REASON" when there are none.
  std::string error;
};

// Files above 256 MiB are refused, so that a device or a huge file is not
// read without end.
FileBytes ReadFileBytes(const std::string& path);

// The first `count` bytes of a file, or all of a shorter one.
FileBytes ReadFileStart(const std::string& path, std::size_t count);

}  // namespace kelvo::cli

// Whole files: read in one piece with their size known; written so that an
// existing file is only ever replaced by a complete new one.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kelvo::platform {

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens for reading. On failure returns false and LastError() holds the
  // system's error number.
  bool Open(const char* path);
  long LastError() const { return error_; }
  // Size in bytes, or -1 when it cannot be had.
  std::int64_t Size();
  // Reads up to `count` bytes from the start of the file; returns how many arrived.
  std::size_t ReadFromStart(void* buffer, std::size_t count);

 private:
  int fd_ = -1;
  long error_ = 0;
};

// Writes `size` bytes as the whole content of `path`, through a temporary
// file beside it that is renamed over the target once completely written.
// Returns false, leaving any old file as it was and no temporary behind,
// when the file cannot be created or written.
bool WriteWholeFile(const char* path, const void* data, std::size_t size);

}  // namespace kelvo::platform

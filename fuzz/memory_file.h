// Bytes for a reader that takes only a path: an anonymous file in memory,
// opened through /proc/self/fd. No name is made in any folder, so runs of a
// target at once never share a file, and a run that stops leaves nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Makes `size` bytes the whole content; false when they cannot be held.
  bool Hold(const std::uint8_t* data, std::size_t size);
  // The path that opens the file.
  const std::string& Path() const { return path_; }

 private:
  int fd_ = -1;
  std::string path_;
};

// The plain baseline of the file-reading benchmarks: open, read the whole
// file into a new buffer, close.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace kelvo::bench {

// The file's first `size` bytes in a new buffer, or null after a short read.
inline std::unique_ptr<std::uint8_t[]> ReadWholeFile(const std::string& path, std::size_t size) {
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[size]);
  const int fd = ::open(path.c_str(), O_RDONLY);
  std::size_t done = 0;
  while (fd >= 0 && done < size) {
    const ssize_t got = ::read(fd, buffer.get() + done, size - done);
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  if (fd >= 0) ::close(fd);
  if (done != size) buffer.reset();
  return buffer;
}

}  // namespace kelvo::bench

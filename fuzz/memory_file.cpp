/*
 * Keeps one memfd open for the object's life and refills it in place, so the path never changes
 * between inputs.
 */
#include "fuzz/memory_file.h"

#include <sys/mman.h>
#include <unistd.h>

MemoryFile::MemoryFile() : fd_(::memfd_create("kelvo-fuzz", MFD_CLOEXEC)) {
  if (fd_ >= 0) path_ = "/proc/self/fd/" + std::to_string(fd_);
}

MemoryFile::~MemoryFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool MemoryFile::Hold(const std::uint8_t* data, std::size_t size) {
  // Without emptying first, a shorter input would keep the tail of a longer one.
  if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

#include "kelvo/platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <new>
#include <string>

namespace kelvo::platform {
namespace {

int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// A fresh file beside `path`. Created with O_EXCL and mode 0666 rather than
// through mkstemp, so the kernel applies the umask (and any default ACL) the
// way it would for the target itself; mkstemp's 0600 would need the umask
// read back, which cannot be done without briefly changing it process-wide.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  static std::atomic<unsigned> serial{0};
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, ".kelvo-%ld-%u.tmp", static_cast<long>(::getpid()),
                  serial.fetch_add(1));
    temporary = folder + leaf;
    const int fd = OpenRetrying(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool InputFile::Open(const char* path) {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!path) {
    error_ = EINVAL;
    return false;
  }
  const int fd = OpenRetrying(path, O_RDONLY);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // A folder opens for reading here but is no file to read.
  struct stat info;
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || S_ISDIR(info.st_mode)) {
    error_ = statted ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  error_ = 0;
  return true;
}

std::int64_t InputFile::Size() {
  struct stat info;
  if (fd_ < 0 || ::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  return info.st_size;
}

std::size_t InputFile::ReadFromStart(void* buffer, std::size_t count) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(done));
    if (got < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      break;
    }
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

bool WriteWholeFile(const char* path, const void* data, std::size_t size) {
  if (!path || !*path || (!data && size > 0)) return false;

  // Refused up front so that no temporary is made for a target that can
  // never be replaced; the rename below would refuse it too.
  struct stat target;
  if (::stat(path, &target) == 0 && S_ISDIR(target.st_mode)) return false;

  std::string temporary;
  int fd = -1;
  try {
    fd = CreateTemporaryBeside(path, temporary);
  } catch (const std::bad_alloc&) {
    // Short of memory for a file name: a failed write, not an exception.
  }
  if (fd < 0) return false;

  bool ok = WriteAll(fd, static_cast<const unsigned char*>(data), size) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temporary.c_str(), path) == 0;
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace kelvo::platform

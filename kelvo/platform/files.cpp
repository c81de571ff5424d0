#include "kelvo/platform/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "kelvo/platform/file_calls.h"

namespace kelvo::platform {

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
  // Without waiting: opening a pipe would otherwise block until some writer
  // opened it too.
  const int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  // A folder, a pipe or a device opens for reading here but is no file whose
  // whole content can be read.
  struct stat info;
  const bool statted = ::fstat(fd, &info) == 0;
  if (!statted || !S_ISREG(info.st_mode)) {
    error_ = !statted ? errno : S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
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

std::size_t InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) {
  if (fd_ < 0) return 0;
  auto* out = static_cast<unsigned char*>(buffer);
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + done));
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
  if (!data && size > 0) return false;
  OutputFile file;
  // The first failure skips the rest, and the destructor then abandons the temporary.
  return file.Open(path) && file.Write(data, size) && file.Commit();
}

}  // namespace kelvo::platform

// OutputFile: a file replaced through a temporary beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <string>
#include <string_view>

#include "kelvo/platform/file_calls.h"
#include "kelvo/platform/files.h"

namespace kelvo::platform {
namespace {

// As many links as the kernel itself follows before it calls it a loop.
constexpr int kMaxLinkHops = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from `path` to the file they end at, which need not
// exist yet: a dangling link names the file to create. Only the last part of
// the path is followed; folders on the way resolve alike for the target and
// for a temporary beside it.
bool FollowLinks(const char* path, std::string& target) {
  target = path;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    char link[PATH_MAX];
    const ssize_t length = ::readlink(target.c_str(), link, sizeof link);
    if (length < 0) return false;
    if (static_cast<std::size_t>(length) == sizeof link) {
      errno = ENAMETOOLONG;
      return false;
    }
    const std::string_view to(link, static_cast<std::size_t>(length));
    target = length > 0 && link[0] == '/' ? std::string(to) : FolderOf(target).append(to);
  }
  errno = ELOOP;
  return false;
}

// A fresh file beside `path`. Created with O_EXCL and mode 0666 rather than
// through mkstemp, so the kernel applies the umask (and any default ACL) the
// way it would for the target itself; mkstemp's 0600 would need the umask
// read back, which cannot be done without briefly changing it process-wide.
// Opened for reading too, so that it can be copied over a target in place.
int CreateTemporaryBeside(const std::string& path, std::string& temporary) {
  static std::atomic<unsigned> serial{0};
  const std::string folder = FolderOf(path);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char leaf[64];
    std::snprintf(leaf, sizeof leaf, ".kelvo-%ld-%u.tmp", static_cast<long>(::getpid()),
                  serial.fetch_add(1));
    temporary = folder + leaf;
    const int fd = OpenRetrying(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// The owner first, since giving a file away clears its set-user-ID bit.
bool TakeOwnerAndMode(int fd, const struct stat& old) {
  mode_t mode = old.st_mode & 07777;
  if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
    // An ordinary user cannot give a file away but may give it one of their
    // groups. A set-ID bit stays only with the owner or group it was for.
    if (old.st_uid != ::geteuid()) mode &= ~S_ISUID;
    if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0) mode &= ~S_ISGID;
  }
  return ::fchmod(fd, mode) == 0;
}

}  // namespace

bool OutputFile::Open(const char* path) {
  Abandon();
  if (!path || !*path) {
    errno = ENOENT;
    return false;
  }
  struct stat old;
  bool exists = false;
  try {
    if (!FollowLinks(path, target_)) return false;
    exists = ::stat(target_.c_str(), &old) == 0;
    // Refused up front so that no temporary is made for a target that can
    // never be replaced; the rename would refuse it too.
    if (exists && S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return false;
    }
    fd_ = CreateTemporaryBeside(target_, temporary_);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  if (fd_ < 0) return false;
  failed_ = false;
  inPlace_ = exists && (!S_ISREG(old.st_mode) || old.st_nlink > 1);
  // A temporary that is only copied from is nobody else's business.
  const bool prepared =
      !exists || (inPlace_ ? ::fchmod(fd_, 0600) == 0 : TakeOwnerAndMode(fd_, old));
  if (!prepared) Abandon();
  return prepared;
}

bool OutputFile::Write(const void* data, std::size_t size) {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (failed_) {
    errno = error_;
    return false;
  }
  if (WriteAll(fd_, static_cast<const unsigned char*>(data), size)) return true;
  failed_ = true;
  error_ = errno;
  return false;
}

bool OutputFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    return false;
  }
  if (failed_) {
    Abandon();
    errno = error_;
    return false;
  }
  bool ok = ::fsync(fd_) == 0;
  if (ok && inPlace_) ok = CopyOverTarget();
  ok = ::close(fd_) == 0 && ok;
  fd_ = -1;
  if (ok && !inPlace_) ok = ::rename(temporary_.c_str(), target_.c_str()) == 0;
  if (!ok || inPlace_) {
    const int error = errno;
    ::unlink(temporary_.c_str());
    errno = error;
  }
  return ok;
}

void OutputFile::Abandon() {
  if (fd_ < 0) return;
  const int error = errno;
  ::close(fd_);
  ::unlink(temporary_.c_str());
  fd_ = -1;
  errno = error;
}

// The finished temporary written over the target itself: every other name
// of the file then sees the new contents, and a device or pipe gets them
// rather than being replaced by a plain file.
bool OutputFile::CopyOverTarget() {
  const int out = OpenRetrying(target_.c_str(), O_WRONLY | O_TRUNC);
  if (out < 0) return false;
  unsigned char buffer[16384];
  off_t at = 0;
  bool ok = true;
  for (;;) {
    const ssize_t got = ::pread(fd_, buffer, sizeof buffer, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      ok = got == 0;
      break;
    }
    if (!WriteAll(out, buffer, static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
    at += got;
  }
  // Pipes and devices cannot be synced, and need not be.
  ok = ok && (::fsync(out) == 0 || errno == EINVAL);
  const int error = errno;
  if (::close(out) != 0) return false;
  errno = error;
  return ok;
}

}  // namespace kelvo::platform

// OutputFile: a file replaced through a temporary beside it, or written over
// in place once its new contents are complete.
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <new>
#include <string>
#include <string_view>

#include "kelvo/platform/file_calls.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/temporary_files.h"

namespace kelvo::platform {
namespace {

// As many links as the kernel itself follows before it calls it a loop.
constexpr int kMaxLinkHops = 40;

// The file system of /proc, whose links in fd/ folders name open files.
constexpr long kProcFileSystem = 0x9FA0;

bool InProcFileSystem(const std::string& path) {
  const std::string folder = FolderOf(path);
  struct statfs info;
  return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 &&
         static_cast<long>(info.f_type) == kProcFileSystem;
}

// Follows symbolic links from `path` to the file they end at, which need not
// exist yet: a dangling link names the file to create. Only the last part of
// the path is followed; folders on the way resolve alike for the target and
// for a temporary beside it. A link in /proc (as /dev/stdout leads to) names
// an open file, perhaps a pipe, rather than a path: it is kept as the target,
// and `openFile` says so.
bool FollowLinks(const char* path, std::string& target, bool& openFile) {
  target = path;
  openFile = false;
  for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
    struct stat info;
    if (::lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
    if (InProcFileSystem(target)) {
      openFile = true;
      return true;
    }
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

// Waits until no other writer holds the file. A file system that keeps no
// locks has the file written without one.
void LockForWriting(int fd) {
  while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
  }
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
    bool openFile = false;
    if (!FollowLinks(path, target_, openFile)) return false;
    exists = ::stat(target_.c_str(), &old) == 0;
    // Refused up front so that no temporary is made for a target that can
    // never be replaced; the rename would refuse it too.
    if (exists && S_ISDIR(old.st_mode)) {
      errno = EISDIR;
      return false;
    }
    failed_ = false;
    inPlace_ = exists && (openFile || !S_ISREG(old.st_mode) || old.st_nlink > 1);
    if (!inPlace_) fd_ = CreateReplacementFile(target_, temporary_);
    if (!inPlace_ && fd_ < 0) {
      // A folder that takes no new file still lets an existing one be written.
      if (!exists || (errno != EACCES && errno != EPERM)) return false;
      inPlace_ = true;
    }
    if (inPlace_) return OpenInPlace();
  } catch (const std::bad_alloc&) {
    Abandon();
    errno = ENOMEM;
    return false;
  }
  if (exists && !TakeOwnerAndMode(fd_, old)) {
    Abandon();
    return false;
  }
  return true;
}

// The target is opened now, so that one that cannot be written fails before
// anything is; the contents wait in a holding file that nobody else sees.
bool OutputFile::OpenInPlace() {
  targetFd_ = OpenRetrying(target_.c_str(), O_WRONLY);
  if (targetFd_ < 0) return false;
  fd_ = CreateHoldingFile(FolderOf(target_));
  if (fd_ >= 0) return true;
  Abandon();
  return false;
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
  const bool ok = inPlace_ ? CopyOverTarget() : ReplaceTarget();
  if (ok) temporary_.clear();  // it is the target now
  Abandon();
  return ok;
}

void OutputFile::Abandon() {
  const int error = errno;
  if (fd_ >= 0) ::close(fd_);
  if (targetFd_ >= 0) ::close(targetFd_);
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  fd_ = -1;
  targetFd_ = -1;
  temporary_.clear();
  errno = error;
}

bool OutputFile::ReplaceTarget() {
  if (::fsync(fd_) != 0) return false;
  if (temporary_.empty()) return NameUnnamedFile(fd_, target_);
  return ::rename(temporary_.c_str(), target_.c_str()) == 0;
}

// The finished contents written over the target itself: every other name
// of the file then sees them, and a device or pipe gets them rather than
// being replaced by a plain file. A file is locked while it is written, so
// that writers at the same time leave one whole result, the last one's.
bool OutputFile::CopyOverTarget() {
  struct stat info;
  if (::fstat(targetFd_, &info) != 0) return false;
  if (S_ISREG(info.st_mode)) {
    LockForWriting(targetFd_);
    if (::ftruncate(targetFd_, 0) != 0) return false;
  }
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
    if (!WriteAll(targetFd_, buffer, static_cast<std::size_t>(got))) {
      ok = false;
      break;
    }
    at += got;
  }
  // Pipes and devices cannot be synced, and need not be.
  ok = ok && (::fsync(targetFd_) == 0 || errno == EINVAL);
  const int error = errno;
  const bool closed = ::close(targetFd_) == 0;
  targetFd_ = -1;
  if (!closed) return false;
  errno = error;
  return ok;
}

}  // namespace kelvo::platform

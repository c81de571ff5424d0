#include "kelvo/platform/temporary_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "kelvo/platform/file_calls.h"

namespace kelvo::platform {
namespace {

std::string FreshLeaf() {
  static std::atomic<unsigned> serial{0};
  char leaf[64];
  std::snprintf(leaf, sizeof leaf, ".kelvo-%ld-%u.tmp", static_cast<long>(::getpid()),
                serial.fetch_add(1));
  return leaf;
}

constexpr int kNameAttempts = 100;

// Holds off, in this thread, the signals that end a program from outside
// (a closed terminal, Ctrl-C, Ctrl-\, kill); one that arrives meanwhile is
// taken when they are let through again.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld() {
    sigset_t ending;
    sigemptyset(&ending);
    for (int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&ending, signal);
    held_ = pthread_sigmask(SIG_BLOCK, &ending, &previous_) == 0;
  }
  ~EndingSignalsHeld() {
    if (held_) pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
  bool held_;
};

std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') return "/tmp/";
  return std::string(folder) + "/";
}

// An unnamed file in `folder` (empty: the working folder), open for reading
// and writing, with `mode` under the umask.
int CreateUnnamedFile(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
  return OpenRetrying(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_RDWR, mode);
#else
  (void)folder;
  (void)mode;
  errno = EOPNOTSUPP;
  return -1;
#endif
}

// Systems that predate unnamed files take the flag for a folder opened for
// writing (EISDIR); file systems without them say so (EOPNOTSUPP).
bool UnnamedFilesUnsupported(int error) {
  return error == EOPNOTSUPP || error == EISDIR;
}

// Created with O_EXCL and the mode rather than through mkstemp, so the
// kernel applies the umask (and any default ACL) the way it would for the
// target itself; mkstemp's 0600 would need the umask read back, which
// cannot be done without briefly changing it process-wide. `name` is left
// empty on failure, so that nobody else's file is ever removed by mistake.
int CreateNamedFile(const std::string& folder, mode_t mode, std::string& name) {
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    name = folder + FreshLeaf();
    const int fd = OpenRetrying(name.c_str(), O_RDWR | O_CREAT | O_EXCL, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int CreateReplacementFile(const std::string& target, std::string& name) {
  name.clear();
  const std::string folder = FolderOf(target);
  if (::access("/proc/self/fd", X_OK) == 0) {
    const int fd = CreateUnnamedFile(folder, 0666);
    if (fd >= 0 || !UnnamedFilesUnsupported(errno)) return fd;
  }
  return CreateNamedFile(folder, 0666, name);
}

bool NameUnnamedFile(int fd, const std::string& target) {
  char self[32];
  std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
  const std::string folder = FolderOf(target);
  const EndingSignalsHeld held;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const std::string name = folder + FreshLeaf();
    if (::linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    if (::rename(name.c_str(), target.c_str()) == 0) return true;
    const int error = errno;
    ::unlink(name.c_str());
    errno = error;
    return false;
  }
  errno = EEXIST;
  return false;
}

int CreateHoldingFile(const std::string& folder) {
  for (const std::string& place : {folder, TemporaryFolder()}) {
    int fd = CreateUnnamedFile(place, 0600);
    if (fd < 0 && UnnamedFilesUnsupported(errno)) {
      // Unlinked at once: only the descriptor is needed.
      std::string name;
      fd = CreateNamedFile(place, 0600, name);
      if (fd >= 0) ::unlink(name.c_str());
    }
    if (fd >= 0) return fd;
  }
  return -1;
}

}  // namespace kelvo::platform

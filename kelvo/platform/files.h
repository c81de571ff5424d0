// Files: read in one piece with their size known; written so that an
// existing file is only ever replaced by a complete new one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace kelvo::platform {

class InputFile {
 public:
  InputFile() = default;
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;
  ~InputFile();

  // Opens a regular file for reading; anything else (a folder, a pipe, a
  // device) is refused at once, without waiting for a writer. On failure
  // returns false and LastError() holds the system's error number.
  bool Open(const char* path);
  long LastError() const { return error_; }
  // Size in bytes, or -1 when it cannot be had.
  std::int64_t Size();
  // Reads up to `count` bytes from the start of the file; returns how many arrived.
  std::size_t ReadFromStart(void* buffer, std::size_t count) { return ReadAt(0, buffer, count); }
  // Reads up to `count` bytes from `offset` on; returns how many arrived.
  std::size_t ReadAt(std::uint64_t offset, void* buffer, std::size_t count);

 private:
  int fd_ = -1;
  long error_ = 0;
};

// A file replaced piece by piece. The pieces go to a temporary file beside
// the target and only Commit puts them in its place, so until then, and
// whenever anything fails, the old file stays as it was. The temporary has
// no name until Commit gives it the target's (where the file system makes
// unnamed files), so a writer that is not committed, or a process killed
// while writing, leaves nothing behind.
//
// The target is the file the path names once symbolic links are followed; a
// dangling link gets the file it points to created. A new file gets mode
// 0666 under the umask. An existing file keeps its mode and, where the
// system allows, its owner. One that has other hard links, is no regular
// file (a device, a pipe), is reached through an open file's link (as
// /dev/stdout is), or lies in a folder that takes no new file, is
// overwritten in place once the new contents are complete, so that every
// name of it sees them; they wait in an unnamed holding file beside it or in
// the temporary folder. A regular file is locked (flock) while it is
// overwritten, so that writers at the same time leave one whole result;
// should that copy fail, the file is left partly written.
//
// On failure errno tells why. Nothing here throws.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Abandon(); }

  // Starts replacing `path`. False when it cannot be: no folder, a folder in
  // its place, a loop of links, no room for the temporary, a target to be
  // written in place that cannot be opened for writing.
  bool Open(const char* path);
  // Appends `size` bytes; false once any write has failed.
  bool Write(const void* data, std::size_t size);
  // Puts the contents written in the target's place; the temporary is gone
  // afterwards whatever the result.
  bool Commit();
  // Drops the contents written so far, and the temporary with them.
  void Abandon();

 private:
  bool OpenInPlace();
  bool ReplaceTarget();
  bool CopyOverTarget();

  int fd_ = -1;        // the contents written so far
  int targetFd_ = -1;  // the target, open for writing in place
  bool failed_ = false;
  bool inPlace_ = false;
  int error_ = 0;
  std::string target_;
  std::string temporary_;  // the temporary's name, when it has one
};

// Writes `size` bytes as the whole content of `path` through an OutputFile.
bool WriteWholeFile(const char* path, const void* data, std::size_t size);

}  // namespace kelvo::platform

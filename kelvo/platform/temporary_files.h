// Files that hold what is being written until it is complete. An unnamed
// one (O_TMPFILE) vanishes with its last descriptor, so nothing is left
// behind whatever ends the process; a named one stands in on file systems
// that make no unnamed files.
#pragma once

#include <sys/types.h>

#include <string>

namespace kelvo::platform {

// The folder part of `path` with its slash; empty for a bare name.
std::string FolderOf(const std::string& path);

// A file to become `target` once complete: unnamed where the file system
// makes such files and they can be given a name later (through /proc), else
// named, its path in `name` (left empty for an unnamed one). -1 with errno.
int CreateReplacementFile(const std::string& target, std::string& name);

// Gives the unnamed file `fd` the path `target`, replacing the file there.
// It gets a fresh name beside `target` first and is renamed over it; the
// usual signals that end a program are held off between the two, so that
// the name given on the way is never left behind.
bool NameUnnamedFile(int fd, const std::string& target);

// A file without a name that keeps contents to be copied elsewhere: in
// `folder` where one can be made there, else in the temporary folder
// ($TMPDIR, or /tmp). -1 with errno.
int CreateHoldingFile(const std::string& folder);

}  // namespace kelvo::platform

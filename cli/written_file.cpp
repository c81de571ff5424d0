/*
 * Turns a failed write into a RunError that names the path and, when errno was set, the system's
 * reason.
 */
#include "cli/written_file.h"

#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"
#include "kelvo/platform/files.h"

namespace kelvo::cli {

void WriteWholeFileOrThrow(const std::string& path, std::span<const std::uint8_t> bytes) {
  // Cleared first, so that an errno left by an earlier call is not given as the reason.
  errno = 0;
  if (!platform::WriteWholeFile(path.c_str(), bytes.data(), bytes.size())) {
    ThrowCannotWrite(path, errno);
  }
}

void ThrowCannotWrite(const std::string& path, int error) {
  throw RunError("cannot write '" + path + "'" +
                 (error != 0 ? std::string(": ") + std::strerror(error) : std::string()));
}

}  // namespace kelvo::cli

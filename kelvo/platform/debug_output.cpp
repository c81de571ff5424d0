/*
 * Routes debug text to a file or to syslog. The environment variable is read on each call and the
 * file is opened and closed each time, while syslog text waits in a buffer shared by all threads.
 */
#include "kelvo/platform/debug_output.h"

#include <fcntl.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "kelvo/platform/file_calls.h"

namespace kelvo::platform {
namespace {

void AppendToFile(const char* path, std::string_view text) {
  const int fd = OpenRetrying(path, O_WRONLY | O_APPEND | O_CREAT, 0666);
  // A file that cannot be opened loses the text silently.
  if (fd < 0) return;
  WriteAll(fd, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  ::close(fd);
}

// The reporter writes a text and its line feed apart; the log takes whole lines.
void LogLines(std::string_view text) {
  static std::mutex lock;
  static std::string pending;
  std::lock_guard guard(lock);
  pending.append(text);
  for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
    // Passed as an argument, so percent signs in the text are not read as formats.
    syslog(LOG_USER | LOG_DEBUG, "%.*s", static_cast<int>(end), pending.data());
    // After "ab\ncd", "cd" stays pending until its line feed arrives.
    pending.erase(0, end + 1);
  }
}

}  // namespace

void WriteDefaultDebugOutput(std::string_view text) {
  const char* path = std::getenv("KELVO_DEBUG_OUTPUT");
  if (path != nullptr && *path != '\0') {
    AppendToFile(path, text);
  } else {
    LogLines(text);
  }
}

}  // namespace kelvo::platform

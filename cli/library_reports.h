// Catches what the library reports while a command runs, so that a report
// becomes the command's one-line error instead of a message box.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kelvo/platform/ui_sinks.h"

namespace kelvo::cli {

class LibraryReports {
 public:
  // Clears errno, so that only a failure after this point gives a reason.
  LibraryReports();
  ~LibraryReports();
  LibraryReports(const LibraryReports&) = delete;
  LibraryReports& operator=(const LibraryReports&) = delete;

  // When the library reported: a RunError saying `failed` in plain English,
  // the library's own message after it: "FAILED (library: MESSAGE)".
  void ThrowIfAny(std::string_view failed) const;
  // The same for a file the library failed to open, read or write, with
  // the system's reason: "FAILED: REASON (library: MESSAGE)".
  void ThrowIfAnyFileError(std::string_view failed) const;
  // The first line of the first report, if any.
  const std::optional<std::string>& First() const { return first_; }
  // The library's message of the first report, without its subject.
  std::string Message() const;

 private:
  std::optional<std::string> first_;
  // errno as the first report found it: the library reports a failed file
  // operation straight after the system call that failed.
  int systemError_ = 0;
  platform::MessageBoxSink previousBox_;
  platform::DebugOutputSink previousDebug_;
};

}  // namespace kelvo::cli

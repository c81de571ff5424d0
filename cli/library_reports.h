// Catches what the library reports while a command runs, so that a report
// becomes the command's one-line error instead of a message box.
#pragma once

#include <optional>
#include <string>

#include "kelvo/platform/ui_sinks.h"

namespace kelvo::cli {

class LibraryReports {
 public:
  LibraryReports();
  ~LibraryReports();
  LibraryReports(const LibraryReports&) = delete;
  LibraryReports& operator=(const LibraryReports&) = delete;

  // Throws a RunError holding the first line of the first report, if any.
  void ThrowIfAny() const;
  // The first line of the first report, if any.
  const std::optional<std::string>& First() const { return first_; }

 private:
  std::optional<std::string> first_;
  platform::MessageBoxSink previousBox_;
  platform::DebugOutputSink previousDebug_;
};

}  // namespace kelvo::cli

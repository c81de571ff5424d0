#include "cli/library_reports.h"

#include <cerrno>
#include <cstring>

#include "cli/exit_status.h"

namespace kelvo::cli {

LibraryReports::LibraryReports() {
  previousBox_ =
      platform::SetMessageBoxSink([this](std::string_view text, std::string_view, std::uint32_t) {
        // Read before anything here can change it.
        const int error = errno;
        if (first_) return;
        systemError_ = error;
        // The rest of a report is the library's plea to contact the author.
        first_ = std::string(text.substr(0, text.find('\n')));
      });
  // The same text arrives here too; the box sink already has it.
  previousDebug_ = platform::SetDebugOutputSink([](std::string_view) {});
  errno = 0;
}

LibraryReports::~LibraryReports() {
  platform::SetMessageBoxSink(std::move(previousBox_));
  platform::SetDebugOutputSink(std::move(previousDebug_));
}

std::string LibraryReports::Message() const {
  if (!first_) return {};
  // A report is "subject: message", and no message holds ": ".
  const std::size_t colon = first_->rfind(": ");
  return colon == std::string::npos ? *first_ : first_->substr(colon + 2);
}

void LibraryReports::ThrowIfAny(std::string_view failed) const {
  if (first_) throw RunError(std::string(failed) + " (library: " + Message() + ")");
}

void LibraryReports::ThrowIfAnyFileError(std::string_view failed) const {
  if (!first_) return;
  const std::string reason =
      systemError_ != 0 ? std::string(": ") + std::strerror(systemError_) : "";
  throw RunError(std::string(failed) + reason + " (library: " + Message() + ")");
}

}  // namespace kelvo::cli

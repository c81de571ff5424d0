#include "cli/library_reports.h"

#include "cli/exit_status.h"

namespace kelvo::cli {

LibraryReports::LibraryReports() {
  previousBox_ =
      platform::SetMessageBoxSink([this](std::string_view text, std::string_view, std::uint32_t) {
        // The rest of a report is the library's plea to contact the author.
        if (!first_) first_ = std::string(text.substr(0, text.find('\n')));
      });
  // The same text arrives here too; the box sink already has it.
  previousDebug_ = platform::SetDebugOutputSink([](std::string_view) {});
}

LibraryReports::~LibraryReports() {
  platform::SetMessageBoxSink(std::move(previousBox_));
  platform::SetDebugOutputSink(std::move(previousDebug_));
}

void LibraryReports::ThrowIfAny() const {
  if (first_) throw RunError(*first_);
}

}  // namespace kelvo::cli

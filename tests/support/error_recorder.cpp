/*
 * Swaps its own sinks in on construction and puts the previous ones back on destruction, so nested
 * recorders must end in reverse order.
 */
#include "support/error_recorder.h"

namespace kelvo::testing {

ErrorRecorder::ErrorRecorder() {
  previousBox_ = platform::SetMessageBoxSink(
      [this](std::string_view text, std::string_view caption, std::uint32_t style) {
        // The views are copied into strings, as they may not outlive the call.
        boxes_.push_back({std::string(text), std::string(caption), style});
      });
  previousDebug_ = platform::SetDebugOutputSink(
      [this](std::string_view text) { debugWrites_.emplace_back(text); });
}

ErrorRecorder::~ErrorRecorder() {
  platform::SetMessageBoxSink(std::move(previousBox_));
  platform::SetDebugOutputSink(std::move(previousDebug_));
}

std::vector<std::string> ErrorRecorder::Subjects() const {
  std::vector<std::string> subjects;
  // "KelvoEnd: text" gives "KelvoEnd"; without a ": " find returns npos and the whole text is
  // kept.
  for (const Box& box : boxes_) subjects.push_back(box.text.substr(0, box.text.find(": ")));
  return subjects;
}

void ErrorRecorder::Clear() {
  boxes_.clear();
  debugWrites_.clear();
}

}  // namespace kelvo::testing

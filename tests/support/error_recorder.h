// Records what the library reports instead of showing it, for the life of
// the recorder.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kelvo/platform/ui_sinks.h"

namespace kelvo::testing {

class ErrorRecorder {
 public:
  struct Box {
    std::string text;
    std::string caption;
    std::uint32_t style;
  };

  ErrorRecorder();
  ~ErrorRecorder();
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  const std::vector<Box>& Boxes() const { return boxes_; }
  const std::vector<std::string>& DebugWrites() const { return debugWrites_; }
  // The subject of each box so far: its text up to the first ": ".
  std::vector<std::string> Subjects() const;
  void Clear();

 private:
  std::vector<Box> boxes_;
  std::vector<std::string> debugWrites_;
  platform::MessageBoxSink previousBox_;
  platform::DebugOutputSink previousDebug_;
};

}  // namespace kelvo::testing

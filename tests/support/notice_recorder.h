// Records what the library tells the notice handler, for the life of the
// recorder, and puts the handler before it back afterwards.
#pragma once

#include <string>
#include <vector>

#include "kelvo/kelvo.h"

namespace kelvo::testing {

class NoticeRecorder {
 public:
  struct Notice {
    std::string operation;
    std::string text;
  };

  NoticeRecorder();
  ~NoticeRecorder();
  NoticeRecorder(const NoticeRecorder&) = delete;
  NoticeRecorder& operator=(const NoticeRecorder&) = delete;

  const std::vector<Notice>& Notices() const { return notices_; }

 private:
  static void Record(const char* operation, const char* text, void* user);

  std::vector<Notice> notices_;
  KelvoNoticeHandler previous_;
};

}  // namespace kelvo::testing

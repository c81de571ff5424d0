#include "support/notice_recorder.h"

namespace kelvo::testing {

NoticeRecorder::NoticeRecorder() : previous_(KelvoSetNoticeHandler(&Record, this)) {}

// Only the function comes back from KelvoSetNoticeHandler, not its user
// pointer, so recorders do not nest.
NoticeRecorder::~NoticeRecorder() { KelvoSetNoticeHandler(previous_, nullptr); }

void NoticeRecorder::Record(const char* operation, const char* text, void* user) {
  static_cast<NoticeRecorder*>(user)->notices_.push_back({operation, text});
}

}  // namespace kelvo::testing

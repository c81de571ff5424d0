#include "kelvo/core/notice.h"

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>

#include "kelvo/core/handler_slot.h"

namespace {

kelvo::core::HandlerSlot<KelvoNoticeHandler>& NoticeHandler() {
  static kelvo::core::HandlerSlot<KelvoNoticeHandler> slot;
  return slot;
}

}  // namespace

extern "C" KelvoNoticeHandler KelvoSetNoticeHandler(KelvoNoticeHandler handler, void* user) {
  return NoticeHandler().Replace(handler, handler != nullptr ? user : nullptr);
}

namespace kelvo {

void Notice(const char* operation, const char* format, ...) {
  const auto handler = NoticeHandler().Get();
  if (handler.function == nullptr) return;
  const int error = errno;
  // A fixed buffer: a full store or a failed allocation is among the things
  // told. One byte more than is kept shows whether the cut splits a character.
  constexpr std::size_t kKept = 1023;
  char text[kKept + 2];
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(text, sizeof text, format, arguments);
  va_end(arguments);
  if (length > static_cast<int>(kKept)) {
    std::size_t end = kKept;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    text[end] = '\0';
  }
  handler.function(operation, text, handler.user);
  errno = error;
}

}  // namespace kelvo

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "kelvo/core/error_messages.h"
#include "kelvo/core/handler_slot.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/ui_sinks.h"

namespace {

// The composed text lives in a fixed buffer: out-of-memory is one of the
// things reported, so composing must not allocate.
constexpr std::size_t kBufferSize = 384;
constexpr std::size_t kMaxText = kBufferSize - 1;
constexpr std::string_view kEllipsis = "…";

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// How much of the subject fits in `budget` bytes, backed off to the start of
// a character so that no UTF-8 sequence is split.
std::size_t FittingPrefix(std::string_view subject, std::size_t budget) {
  std::size_t cut = budget;
  while (cut > 0 && IsContinuationByte(subject[cut])) --cut;
  return cut;
}

// Writes "subject: message suffix" into `out`, shortening only the subject
// when the whole would not fit, and returns the text's length.
std::size_t Compose(char (&out)[kBufferSize], std::string_view subject,
                    kelvo::core::ErrorMessage message) {
  const std::string_view suffix = message.withSuffix ? kelvo::core::kErrorSuffix : "";
  const std::size_t tail = 2 + message.text.size() + suffix.size();
  const std::size_t budget = kMaxText - tail;

  std::size_t length = 0;
  auto append = [&](std::string_view part) {
    std::memcpy(out + length, part.data(), part.size());
    length += part.size();
  };
  if (subject.size() <= budget) {
    append(subject);
  } else {
    append(subject.substr(0, FittingPrefix(subject, budget - kEllipsis.size())));
    append(kEllipsis);
  }
  append(": ");
  append(message.text);
  append(suffix);
  out[length] = '\0';
  return length;
}

kelvo::core::HandlerSlot<KelvoErrorHandler>& ErrorHandler() {
  static kelvo::core::HandlerSlot<KelvoErrorHandler> slot;
  return slot;
}

}  // namespace

extern "C" KelvoErrorHandler KelvoSetErrorHandler(KelvoErrorHandler handler, void* user) {
  return ErrorHandler().Replace(handler, handler != nullptr ? user : nullptr);
}

extern "C" const char* KelvoErrorText(int32_t code) {
  if (code >= 0) return "no error";
  // Each English message is a literal, so its data is zero-terminated.
  return kelvo::core::ErrorMessageFor(code).english.data();
}

extern "C" void KelvoError(int32_t code, const char* subject) {
  if (code >= 0) return;

  char buffer[kBufferSize];
  const std::string_view text(
      buffer, Compose(buffer, subject ? subject : "", kelvo::core::ErrorMessageFor(code)));

  if (const auto handler = ErrorHandler().Get(); handler.function != nullptr) {
    handler.function(code, subject ? subject : "", buffer, handler.user);
    return;
  }

  // Nothing may escape into a C caller, and a box that cannot be shown must
  // not keep the text from the debugger output.
  try {
    kelvo::platform::ShowMessageBox(text, kelvo::core::kErrorCaption,
                                    kelvo::platform::kErrorBoxStyle);
  } catch (...) {
  }
  try {
    kelvo::platform::WriteDebugOutput(text);
    kelvo::platform::WriteDebugOutput("\n");
  } catch (...) {
  }
}

#include "kelvo/platform/ui_sinks.h"

#include "kelvo/platform/debug_output.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace kelvo::platform {
namespace {

// Sinks are held through shared pointers so that a report copies a pointer,
// not a std::function (which may allocate), and calls it outside the lock: a
// box blocks until closed and may itself install sinks.
template <class Sink>
struct SinkSlot {
  std::mutex lock;
  std::shared_ptr<const Sink> sink;

  std::shared_ptr<const Sink> Get() {
    std::lock_guard guard(lock);
    return sink;
  }

  Sink Replace(Sink next) {
    auto installed = next ? std::make_shared<const Sink>(std::move(next)) : nullptr;
    std::lock_guard guard(lock);
    std::swap(sink, installed);
    return installed ? *installed : Sink();
  }
};

SinkSlot<MessageBoxSink>& BoxSlot() {
  static SinkSlot<MessageBoxSink> slot;
  return slot;
}

SinkSlot<DebugOutputSink>& DebugSlot() {
  static SinkSlot<DebugOutputSink> slot;
  return slot;
}

void WriteStandardError(std::string_view text) { std::fwrite(text.data(), 1, text.size(), stderr); }

// Without a window there is no box: the report is one line of standard
// error, its line feeds (the plea after the message) shown as blanks.
void WriteOneLine(std::string_view caption, std::string_view text) {
  WriteStandardError(caption);
  WriteStandardError(": ");
  for (std::size_t feed; (feed = text.find('\n')) != std::string_view::npos;) {
    WriteStandardError(text.substr(0, feed));
    WriteStandardError(" ");
    text.remove_prefix(feed + 1);
  }
  WriteStandardError(text);
  WriteStandardError("\n");
}

}  // namespace

void ShowMessageBox(std::string_view text, std::string_view caption, std::uint32_t style) {
  if (auto sink = BoxSlot().Get()) {
    (*sink)(text, caption, style);
    return;
  }
  WriteOneLine(caption, text);
}

void WriteDebugOutput(std::string_view text) {
  if (auto sink = DebugSlot().Get()) {
    (*sink)(text);
    return;
  }
  WriteDefaultDebugOutput(text);
}

MessageBoxSink SetMessageBoxSink(MessageBoxSink sink) { return BoxSlot().Replace(std::move(sink)); }

DebugOutputSink SetDebugOutputSink(DebugOutputSink sink) {
  return DebugSlot().Replace(std::move(sink));
}

}  // namespace kelvo::platform

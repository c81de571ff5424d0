// The clipboard provider and the message-box sink of a host, through the
// public records: each record is kept here and called through the library's
// own provider and sink.
#include <string>

#include "kelvo/kelvo_host.h"
#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/ui_sinks.h"

namespace {

class RecordProvider : public kelvo::platform::ClipboardProvider {
 public:
  bool PutDib(std::span<const std::uint8_t> packedDib) override {
    return record.putDib(record.context, packedDib.data(), packedDib.size()) != 0;
  }
  KELVOCLIPBOARDPROVIDER record{};
};

RecordProvider provider;
KELVOMESSAGEBOXSINK boxSink{};

}  // namespace

extern "C" {

KELVOCLIPBOARDPROVIDER KelvoHostSetClipboardProvider(const KELVOCLIPBOARDPROVIDER* given) {
  const KELVOCLIPBOARDPROVIDER before = provider.record;
  const bool installing = given != nullptr && given->putDib != nullptr;
  provider.record = installing ? *given : KELVOCLIPBOARDPROVIDER{};
  kelvo::platform::SetClipboardProvider(installing ? &provider : nullptr);
  return before;
}

KELVOMESSAGEBOXSINK KelvoHostSetMessageBoxSink(const KELVOMESSAGEBOXSINK* sink) {
  const KELVOMESSAGEBOXSINK before = boxSink;
  const bool installing = sink != nullptr && sink->show != nullptr;
  boxSink = installing ? *sink : KELVOMESSAGEBOXSINK{};
  if (!installing) {
    kelvo::platform::SetMessageBoxSink({});
    return before;
  }
  kelvo::platform::SetMessageBoxSink(
      [](std::string_view text, std::string_view caption, std::uint32_t style) {
        // The record takes zero-terminated texts.
        const std::string ownText(text);
        const std::string ownCaption(caption);
        boxSink.show(boxSink.context, ownText.c_str(), ownCaption.c_str(), style);
      });
  return before;
}

}  // extern "C"

// Every fuzz target starts the same way: library reports are expected for
// bad input, so they go nowhere instead of filling the fuzzer's output.
#include <cstdint>
#include <string_view>

#include "kelvo/platform/ui_sinks.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kelvo::platform::SetMessageBoxSink([](std::string_view, std::string_view, std::uint32_t) {});
  kelvo::platform::SetDebugOutputSink([](std::string_view) {});
  return 0;
}

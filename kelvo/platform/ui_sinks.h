// Where the library's message boxes and debugger output go. By default a box
// is one line of standard error and the debugger output goes where
// debug_output.h says; the tool installs a real modal box, tests install
// recorders.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace kelvo::platform {

// Message box style: error icon with a single OK button.
inline constexpr std::uint32_t kErrorBoxStyle = 0x10;

using MessageBoxSink =
    std::function<void(std::string_view text, std::string_view caption, std::uint32_t style)>;
using DebugOutputSink = std::function<void(std::string_view text)>;

// Shows a modal box and returns once it is closed.
void ShowMessageBox(std::string_view text, std::string_view caption, std::uint32_t style);
void WriteDebugOutput(std::string_view text);

// Install a sink, returning the one it replaces; an empty function restores the default.
MessageBoxSink SetMessageBoxSink(MessageBoxSink sink);
DebugOutputSink SetDebugOutputSink(DebugOutputSink sink);

}  // namespace kelvo::platform

// The debugger output when no sink is installed. Nobody watches a debugger
// output unless they ask to, so it never goes to standard error (which the
// message box already uses): it is appended to the file that the
// environment variable KELVO_DEBUG_OUTPUT names, or, without one, sent a
// line at a time to the system log at debug priority, where Linux keeps
// such output (journalctl -p debug shows it).
#pragma once

#include <string_view>

namespace kelvo::platform {

void WriteDefaultDebugOutput(std::string_view text);

}  // namespace kelvo::platform

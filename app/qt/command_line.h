// The tool's command line:
//   tintora [SHEET OPTIONS] [ARCHIVE]
//   tintora --screenshot OUT.png [SHEET OPTIONS] [ARCHIVE]
//   tintora --help
//   tintora --version
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/sheet_choice.h"

namespace tintora::qt {

struct CommandLine {
  enum class Action { Run, Help, Version, Misuse };
  Action action = Action::Run;
  // Opened at start as if chosen in the open dialog.
  std::optional<std::string> archive;
  // How an image ARCHIVE opens, without asking, when any of --cells, --key,
  // --key-corner and --key-alpha is given.
  std::optional<SheetChoice> sheet;
  // Where to save the window as a PNG before exiting.
  std::optional<std::string> screenshot;
  // What was wrong, for Misuse.
  std::string problem;
};

// The arguments after the program's name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments);

extern const char kUsage[];

}  // namespace tintora::qt

// Runs one command's body and turns what it throws into the exit status and
// the one-line message on stderr; answers "--help" before the body runs.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include "cli/palette_file.h"

namespace kelvo::cli {

using CommandArgs = std::span<const std::string_view>;

int RunCommand(CommandArgs args, std::string_view usage, std::ostream& out, std::ostream& err,
               const std::function<void(CommandArgs)>& body);

// The palette of a file, or a RunError naming the file and the problem.
Palette LoadPalette(std::string_view path);

}  // namespace kelvo::cli

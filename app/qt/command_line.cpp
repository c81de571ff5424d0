/*
 * Turns the arguments into one CommandLine value and leaves printing and exit codes to main. The
 * scan runs left to right and returns at the first help or version option or mistake, so "--help"
 * wins over a mistake after it but not over one before it. No arguments at all give Run with
 * neither file set.
 */
#include "app/qt/command_line.h"

namespace tintora::qt {

const char kUsage[] =
    "usage: tintora [ARCHIVE]\n"
    "       tintora --screenshot OUT.png [ARCHIVE]\n"
    "       tintora --version\n"
    "\n"
    "Opens ARCHIVE at start, if given: a DAR archive, or an 8-bit BMP or\n"
    "indexed PNG image (by its .bmp or .png extension). With --screenshot,\n"
    "saves a PNG picture of the window to OUT.png and exits instead of waiting\n"
    "for the user; messages then go to standard error.\n";

namespace {

CommandLine Misuse(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::Misuse;
  line.problem = std::move(problem);
  return line;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--help" || argument == "-h") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (argument == "--screenshot") {
      if (line.screenshot) return Misuse("--screenshot given twice");
      if (i + 1 == arguments.size()) return Misuse("--screenshot needs a file name");
      // The increment consumes the file name, so the loop never reads it as an option:
      // "--screenshot --version" saves to a file called "--version".
      line.screenshot = std::string(arguments[++i]);
    } else if (argument.starts_with('-')) {
      return Misuse("unknown option " + std::string(argument));
    } else if (line.archive) {
      return Misuse("more than one archive given");
    } else {
      line.archive = std::string(argument);
    }
  }
  return line;
}

}  // namespace tintora::qt

// kelvo: builds ROP tables and TBL colour maps for a palette, handles DAR
// archives and draws their patterns, from the command line.
#include <csignal>
#include <iostream>
#include <string_view>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"

namespace {

constexpr std::string_view kUsage =
    "usage: kelvo COMMAND ARGUMENTS...\n"
    "\n"
    "Commands:\n"
    "  rop    build a 65536-byte ROP table for a palette\n"
    "  tbl    build a 256-byte TBL colour map for a palette\n"
    "  dar    list, pack and extract DAR pattern archives\n"
    "  draw   draw a pattern of a DAR archive and save the picture as BMP or PNG\n"
    "  derive make a scaled, mirrored or recoloured copy of a pattern as a new archive\n"
    "  text   draw a line of text in a font and save the picture as BMP or PNG\n"
    "\n"
    "Run 'kelvo COMMAND --help' for the arguments of a command, 'kelvo --version'\n"
    "for the version.\n";

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like any other write, and the
  // writer removes its temporary file, instead of the process being killed.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty()) {
    std::cerr << kUsage;
    return kelvo::cli::kExitUsage;
  }
  const std::string_view command = args.front();
  const kelvo::cli::CommandArgs rest = std::span(args).subspan(1);
  if (command == "rop") return kelvo::cli::RunRop(rest, std::cout, std::cerr);
  if (command == "tbl") return kelvo::cli::RunTbl(rest, std::cout, std::cerr);
  if (command == "dar") return kelvo::cli::RunDar(rest, std::cout, std::cerr);
  if (command == "draw") return kelvo::cli::RunDraw(rest, std::cout, std::cerr);
  if (command == "derive") return kelvo::cli::RunDerive(rest, std::cout, std::cerr);
  if (command == "text") return kelvo::cli::RunText(rest, std::cout, std::cerr);
  if (command == "--version") {
    std::cout << "kelvo " KELVO_VERSION "\n";
    return kelvo::cli::kExitSuccess;
  }
  if (command == "--help") {
    std::cout << kUsage;
    return kelvo::cli::kExitSuccess;
  }
  std::cerr << "kelvo: unknown command '" << command << "'\n" << kUsage;
  return kelvo::cli::kExitUsage;
}

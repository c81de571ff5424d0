// kelvo dar: chooses the subcommand.
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo dar SUBCOMMAND ARGUMENTS...\n"
    "\n"
    "Subcommands:\n"
    "  list ARCHIVE                     one line per pattern of a DAR archive\n"
    "  pack OUT.DAR [OPTIONS] IMAGE...  a DAR archive of PNG and BMP images\n"
    "  extract ARCHIVE OUTDIR           each pattern as an indexed PNG\n"
    "\n"
    "Run 'kelvo dar SUBCOMMAND --help' for the arguments of a subcommand.\n";

}  // namespace

// Only the first argument is examined here; "dar list --help" therefore passes "--help" on to
// RunDarList.
int RunDar(CommandArgs args, std::ostream& out, std::ostream& err) {
  // front() on an empty span is undefined, so a missing name becomes an empty one, which matches
  // no subcommand and reaches the error below.
  const std::string_view sub = args.empty() ? std::string_view{} : args.front();
  const CommandArgs rest = args.empty() ? args : args.subspan(1);
  if (sub == "list") return RunDarList(rest, out, err);
  if (sub == "pack") return RunDarPack(rest, out, err);
  if (sub == "extract") return RunDarExtract(rest, out, err);
  if (sub == "--help") {
    // Requested help goes to the normal output and counts as success, while the same text after a
    // mistake goes to the error stream with kExitUsage.
    out << kUsage;
    return kExitSuccess;
  }
  err << "kelvo: " << (sub.empty() ? std::string("a subcommand is missing")
                                    : "unknown subcommand 'dar " + std::string(sub) + "'")
      << "\n"
      << kUsage;
  return kExitUsage;
}

}  // namespace kelvo::cli

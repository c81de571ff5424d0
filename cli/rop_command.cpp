// kelvo rop: a ROP table from the identity, rebuilt for an opacity or for
// greyscale over a range of rows, written as a 65536-byte ROP file.
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "cli/options.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo rop PALETTE (--opacity N | --gray [--dark D] [--light L])\n"
    "                 [--first A] [--last B] -o OUT.ROP\n"
    "\n"
    "Builds a 65536-byte ROP table for PALETTE and writes it to OUT.ROP.\n"
    "  --opacity N    rows A..B draw the source at N percent over the destination (0..100)\n"
    "  --gray         rows A..B draw the source as its grey on the ramp from palette\n"
    "                 entry D (default 0) to entry L (default 255)\n"
    "  --first A      first row built (default 0); other rows copy the source\n"
    "  --last B       last row built (default 255)\n"
    "  -o OUT.ROP     the file to write\n"
    "\n"
    "PALETTE is a DAR archive, an 8-bit BMP, an indexed PNG or a raw 1024-byte\n"
    "palette of blue, green, red, reserved entries.\n";

// The flag says whether a value follows the option; --gray stands alone.
constexpr OptionSpec kOptions[] = {
    {"--opacity", true}, {"--gray", false}, {"--dark", true}, {"--light", true},
    {"--first", true},   {"--last", true},  {"-o", true},
};

// Hands a table from CreateRop back to the library that made it, instead of to `delete`.
struct RopDeleter {
  void operator()(std::uint8_t* table) const { DeleteRop(table); }
};

// The range given to ParseInteger makes the cast to a byte lossless; an option left out gives the
// fallback.
std::uint8_t IndexOption(const ParsedOptions& options, std::string_view name,
                         std::uint8_t fallback) {
  const auto value = options.Value(name);
  return value ? static_cast<std::uint8_t>(ParseInteger(*value, name, 0, 255)) : fallback;
}

// Works through options, palette, table and file in that order. Each step throws on failure, so
// the output is not opened until the whole table has been built.
void Rop(CommandArgs args) {
  const ParsedOptions options(args, kOptions);
  const std::string_view palettePath = options.OnlyPositional("PALETTE");
  const std::string output(options.RequiredValue("-o"));
  const bool gray = options.Has("--gray");
  // Equal answers mean that both were given or neither was, so one comparison refuses both cases.
  if (gray == options.Has("--opacity")) throw UsageError("give one of --opacity and --gray");
  // --first and --last are left out of this rule because they serve both modes.
  options.RequireModeFor({"--dark", "--light"}, "--gray");
  // The 0 for grey is a filler that TranslucentRop never sees; --opacity is demanded only in its
  // own mode.
  const std::int32_t opacity =
      gray ? 0 : ParseInteger(options.RequiredValue("--opacity"), "--opacity", 0, 100);
  const std::uint8_t first = IndexOption(options, "--first", 0);
  const std::uint8_t last = IndexOption(options, "--last", 255);
  const std::uint8_t dark = IndexOption(options, "--dark", 0);
  const std::uint8_t light = IndexOption(options, "--light", 255);

  const Palette palette = LoadPalette(palettePath);
  // Made after the palette is loaded and before CreateRop, so what it holds concerns the table.
  const LibraryReports reports;
  const std::unique_ptr<std::uint8_t, RopDeleter> table(CreateRop());
  // Stops here if CreateRop reported a failure, before the table is handed on to be filled.
  reports.ThrowIfAny("cannot make a ROP table");
  if (gray) {
    // Both builders change the table in place, starting from the identity that CreateRop returns,
    // and are given the rows to rebuild as first..last.
    GrayScaleRop(palette.data(), table.get(), first, last, dark, light);
  } else {
    TranslucentRop(palette.data(), table.get(), first, last, opacity);
  }
  // A second collector for the write alone, so that its failure is reported with the output's
  // name.
  const LibraryReports writing;
  WriteRopToFile(table.get(), output.c_str());
  writing.ThrowIfAnyFileError("cannot write '" + output + "'");
}

}  // namespace

int RunRop(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Rop);
}

}  // namespace kelvo::cli

// kelvo tbl: a 256-byte TBL colour map, greyscale, matched to another set of
// colours, or blended toward one colour, written atomically.
#include <array>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "cli/options.h"
#include "cli/written_file.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo tbl PALETTE (--gray [--dark D] [--light L] [--first A] [--last B]\n"
    "                          | --match COLOURS\n"
    "                          | --blend RRGGBB --percent P [--colors COLOURS]) -o OUT.TBL\n"
    "\n"
    "Builds a 256-byte TBL colour map for PALETTE and writes it to OUT.TBL.\n"
    "  --gray             entries A..B (default 0..255) become their grey on the ramp\n"
    "                     from palette entry D (default 0) to entry L (default 255);\n"
    "                     other entries map to themselves\n"
    "  --match COLOURS    entry i becomes the palette entry nearest to colour i of COLOURS\n"
    "  --blend RRGGBB     entry i becomes the palette entry nearest to colour i of COLOURS\n"
    "                     (default: PALETTE) blended P percent toward the colour RRGGBB\n"
    "  --percent P        the blend, an integer (normally 0..100)\n"
    "  -o OUT.TBL         the file to write\n"
    "\n"
    "PALETTE and COLOURS are DAR archives, 8-bit BMPs, indexed PNGs or raw\n"
    "1024-byte palettes of blue, green, red, reserved entries.\n";

// The flag says whether a value follows the option. The three modes share this one list, and
// ParseRequest sorts out which options go together.
constexpr OptionSpec kOptions[] = {
    {"--gray", false}, {"--dark", true},  {"--light", true},   {"--first", true},  {"--last", true},
    {"--match", true}, {"--blend", true}, {"--percent", true}, {"--colors", true}, {"-o", true},
};

// Keeps (channel difference × percent) within the library's 32-bit arithmetic.
constexpr std::int32_t kPercentLimit = 1'000'000;

enum class Mode { Gray, Match, Blend };

// The checked command line. ParseRequest zeroes it and then sets the fields of the chosen mode, so
// the others hold 0 or nothing and are not to be relied on.
struct Request {
  Mode mode;
  // This view and `colours` are used after the ParsedOptions they came from is gone, so they must
  // point at argument text that lives until Tbl ends.
  std::string_view palette;
  std::optional<std::string_view> colours;  // none: the palette's own colours
  std::string output;
  // Meant for Gray alone; each lies in 0..255 through IndexOption.
  std::int32_t first, last, dark, light;
  std::uint32_t blend;
  std::int32_t percent;
};

// Gives the parsed value, held to 0..255, or the fallback when the option is absent; BuildTbl
// relies on that range when it narrows these numbers.
std::int32_t IndexOption(const ParsedOptions& options, std::string_view name,
                         std::int32_t fallback) {
  const auto value = options.Value(name);
  return value ? ParseInteger(*value, name, 0, 255) : fallback;
}

// Settles every rule about which options go together before Tbl opens a palette, so a usage error
// costs no file access.
Request ParseRequest(CommandArgs args) {
  const ParsedOptions options(args, kOptions);
  Request request{};
  request.palette = options.OnlyPositional("PALETTE");
  request.output = options.RequiredValue("-o");
  // Each option present adds 1, so --gray with --match gives 2 and none gives 0; both are refused.
  const int modes =
      int{options.Has("--gray")} + int{options.Has("--match")} + int{options.Has("--blend")};
  if (modes != 1) throw UsageError("give one of --gray, --match and --blend");
  // An option of another mode is an error and not silently ignored.
  options.RequireModeFor({"--dark", "--light", "--first", "--last"}, "--gray");
  options.RequireModeFor({"--percent", "--colors"}, "--blend");

  if (options.Has("--gray")) {
    request.mode = Mode::Gray;
    request.first = IndexOption(options, "--first", 0);
    request.last = IndexOption(options, "--last", 255);
    request.dark = IndexOption(options, "--dark", 0);
    request.light = IndexOption(options, "--light", 255);
  } else if (const auto colours = options.Value("--match")) {
    request.mode = Mode::Match;
    request.colours = *colours;
  } else {
    request.mode = Mode::Blend;
    // Exactly one mode was given and the other two are ruled out, so --blend is present and its
    // value can be taken without a test.
    request.blend = ParseRgb(*options.Value("--blend"), "--blend");
    // Values outside 0..100 are let through on purpose of the range; at the limit, a channel
    // difference of 255 gives 255,000,000, which fits in 32 bits.
    request.percent = ParseInteger(options.RequiredValue("--percent"), "--percent", -kPercentLimit,
                                   kPercentLimit);
    // Stays empty without --colors, and Tbl then blends the palette's own colours.
    request.colours = options.Value("--colors");
  }
  return request;
}

// Fills the map for one mode. Library failures are not seen here; Tbl checks the collector it made
// before the call.
std::array<std::uint8_t, 256> BuildTbl(const Request& request, const Palette& palette,
                                       const Palette& colours) {
  std::array<std::uint8_t, 256> tbl;
  // The array starts uninitialised, and the grey mode is given only a range of entries, so the
  // whole map needs a starting value first.
  TblInit(tbl.data());
  switch (request.mode) {
    case Mode::Gray:
      // The casts lose nothing, as IndexOption kept these values within 0..255.
      TblGrayScale(palette.data(), tbl.data(), static_cast<std::int16_t>(request.first),
                   request.last, static_cast<std::uint8_t>(request.dark),
                   static_cast<std::uint8_t>(request.light));
      break;
    case Mode::Match:
      // Map first, then the palette searched, then the colours looked up; swapping the last two
      // would turn the match round.
      TblColorMatch(tbl.data(), palette.data(), colours.data());
      break;
    case Mode::Blend:
      TblBlendColor(tbl.data(), palette.data(), colours.data(), request.blend, request.percent);
      break;
  }
  return tbl;
}

// Parses, loads, builds and writes in that order, each step throwing on failure, so the output is
// touched only with a finished map in hand.
void Tbl(CommandArgs args) {
  const Request request = ParseRequest(args);
  const Palette palette = LoadPalette(request.palette);
  // Without a second set the palette serves as both; in grey mode the copy goes unused.
  const Palette colours = request.colours ? LoadPalette(*request.colours) : palette;

  // Made after both palettes are loaded, so that it covers the building alone.
  const LibraryReports reports;
  const std::array<std::uint8_t, 256> tbl = BuildTbl(request, palette, colours);
  // Must come before the write, or a map the library had complained about would replace the
  // output.
  reports.ThrowIfAny("cannot build the TBL");

  WriteWholeFileOrThrow(request.output, tbl);
}

}  // namespace

int RunTbl(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Tbl);
}

}  // namespace kelvo::cli

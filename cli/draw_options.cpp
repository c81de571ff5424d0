/*
 * Splits the command line by one table of options, then parses each value within its range and
 * falls back to a default where an optional one is absent. The order matters: the clip is checked
 * against the size, and the zoom against both size and format, so those are read first. The
 * drawing request is built separately from the same parsed options, and its table is left null for
 * the caller.
 */
#include "cli/draw_options.h"

#include <limits>
#include <string>
#include <vector>

#include "cli/exit_status.h"
#include "cli/options.h"

namespace kelvo::cli {
namespace {

// Each of these options takes a value. A new one must be listed here and also read below, or it
// would be accepted without effect.
constexpr OptionSpec kOptions[] = {
    {"--pattern", true},     {"--size", true},
    {"--bg", true},          {"--flags", true},
    {"--x", true},           {"--y", true},
    {"--scalex", true},      {"--scaley", true},
    {"--wave-period", true}, {"--wave-amplitude", true},
    {"--wave-phase", true},  {"--stipple", true},
    {"--table", true},       {"--clip", true},
    {"--zoom", true},        {"-o", true},
};

// Holds for each side on its own, so the largest surface has 4096 x 4096, or 16777216, pixels.
constexpr std::int32_t kMaxSide = 4096;
constexpr std::int32_t kMaxZoom = 8;
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The range applies to a value that was typed; the fallback is returned as it stands.
std::int32_t IntegerOption(const ParsedOptions& options, std::string_view name, std::int32_t min,
                           std::int32_t max, std::int32_t fallback) {
  const auto value = options.Value(name);
  return value ? ParseInteger(*value, name, min, max) : fallback;
}

// Edges may touch the surface's sides, and an empty rectangle is allowed. For 320 x 200, both
// 0,0,320,200 and 10,10,10,50 pass, while 300,0,321,200 fails because 321 exceeds the width.
KELVORECT ParseClip(std::string_view text, std::int32_t width, std::int32_t height) {
  const std::vector<std::int32_t> ltrb =
      ParseIntegerList(text, "--clip", {"L", "T", "R", "B"}, kIntMin, kIntMax);
  const KELVORECT clip{ltrb[0], ltrb[1], ltrb[2], ltrb[3]};
  if (clip.left < 0 || clip.left > clip.right || clip.right > width || clip.top < 0 ||
      clip.top > clip.bottom || clip.bottom > height) {
    throw UsageError("--clip must satisfy 0 <= L <= R <= " + std::to_string(width) +
                     " and 0 <= T <= B <= " + std::to_string(height) + ", not '" +
                     std::string(text) + "'");
  }
  return clip;
}

// Starts from a zeroed request. Scale and wave values are stored whether or not their flag is set,
// as the flags go in just as given.
PATDRAW RequestOf(const ParsedOptions& options, std::int32_t pattern) {
  PATDRAW request{};
  const auto flags = options.Value("--flags");
  request.flags = flags ? ParseUnsigned(*flags, "--flags") : 0;
  // The caller has parsed the number with a lower bound of 0, so the cast keeps its value.
  request.pattern = static_cast<std::uint32_t>(pattern);
  request.x = IntegerOption(options, "--x", kIntMin, kIntMax, 0);
  request.y = IntegerOption(options, "--y", kIntMin, kIntMax, 0);
  request.scaleX = IntegerOption(options, "--scalex", kIntMin, kIntMax, 0);
  request.scaleY = IntegerOption(options, "--scaley", kIntMin, kIntMax, 0);
  request.wavePeriod = IntegerOption(options, "--wave-period", kIntMin, kIntMax, 0);
  request.waveAmplitude = IntegerOption(options, "--wave-amplitude", kIntMin, kIntMax, 0);
  request.wavePhase = IntegerOption(options, "--wave-phase", kIntMin, kIntMax, 0);
  const auto stipple = options.Value("--stipple");
  request.stipple = stipple ? ParseHex32(*stipple, "--stipple") : 0xFFFFFFFFu;
  return request;
}

}  // namespace

DrawOptions ParseDrawOptions(CommandArgs args) {
  const ParsedOptions parsed(args, kOptions);
  DrawOptions options;
  options.archive = parsed.OnlyPositional("ARCHIVE");
  options.pattern = ParseInteger(parsed.RequiredValue("--pattern"), "--pattern", 0, kIntMax);
  const std::vector<std::int32_t> size =
      ParseIntegerList(parsed.RequiredValue("--size"), "--size", {"W", "H"}, 1, kMaxSide);
  options.width = size[0];
  options.height = size[1];
  options.output = parsed.RequiredValue("-o");
  options.format = SnapshotFormatOf(options.output);
  // The range 0..255 makes the narrowing cast exact.
  options.background = static_cast<std::uint8_t>(IntegerOption(parsed, "--bg", 0, 255, 0));
  options.request = RequestOf(parsed, options.pattern);
  if (const auto table = parsed.Value("--table")) options.tablePath = std::string(*table);
  if (const auto clip = parsed.Value("--clip")) {
    options.clip = ParseClip(*clip, options.width, options.height);
  }
  // A size of 1,50 at zoom 0 is refused for a PNG, since half of 1 rounds down to 0, but is let
  // through for a BMP.
  options.zoom = IntegerOption(parsed, "--zoom", 0, kMaxZoom, 1);
  // Half size leaves nothing of a side of one pixel, and a PNG cannot be empty.
  if (options.format == SnapshotFormat::Png && options.zoom == 0 &&
      (options.width < 2 || options.height < 2)) {
    throw UsageError("a PNG at --zoom 0 needs --size of at least 2,2");
  }
  return options;
}

}  // namespace kelvo::cli

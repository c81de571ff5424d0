// kelvo dar pack: one pattern per image, all sharing the first image's
// palette, written with the library's archive writer.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/code_page.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/indexed_image.h"
#include "cli/library_reports.h"
#include "cli/options.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo dar pack OUT.DAR [--key N | --key-corner] [--hot X,Y] IMAGE...\n"
    "\n"
    "Writes one pattern per IMAGE (an indexed PNG or an uncompressed 8-bit BMP)\n"
    "into the DAR archive OUT.DAR. All images must have the same palette.\n"
    "  --key N        palette index N is transparent in every pattern (0..255)\n"
    "  --key-corner   each image's bottom-right pixel is its transparent index\n"
    "  --hot X,Y      the hot spot of every pattern (default 0,0)\n"
    "Without either key option, a PNG whose tRNS makes exactly one index fully\n"
    "transparent has that index as its key; other images have none. Each\n"
    "pattern is named after its file, without folder or extension.\n";

constexpr OptionSpec kOptions[] = {{"--key", true}, {"--key-corner", false}, {"--hot", true}};
constexpr std::size_t kMaxNameBytes = 253;
constexpr std::size_t kMaxPatterns = 65535;

struct HotSpot {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

HotSpot ParseHotSpot(std::string_view text) {
  const std::vector<std::int32_t> xy = ParseIntegerList(text, "--hot", {"X", "Y"}, -32768, 32767);
  return {xy[0], xy[1]};
}

bool SameColours(const Palette& a, const Palette& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
  }
  return true;
}

std::string NameOf(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  const std::optional<std::string> name = Utf8ToCp932(stem);
  if (!name) {
    throw RunError("the name '" + stem + "' of '" + path + "' cannot be written in code page 932");
  }
  if (name->size() > kMaxNameBytes) {
    throw RunError("the name of '" + path + "' is longer than 253 bytes in code page 932");
  }
  return *name;
}

struct Pattern {
  std::string path;
  IndexedImage image;
  std::string name;
  std::int32_t key;
};

void Pack(CommandArgs args) {
  const ParsedOptions options(args, kOptions);
  const auto positionals = options.Positionals();
  if (positionals.empty()) throw UsageError("OUT.DAR is missing");
  if (positionals.size() == 1) throw UsageError("IMAGE is missing");
  if (options.Has("--key") && options.Has("--key-corner")) {
    throw UsageError("give at most one of --key and --key-corner");
  }
  const auto keyOption = options.Value("--key");
  const std::int32_t fixedKey = keyOption ? ParseInteger(*keyOption, "--key", 0, 255) : -1;
  const auto hotOption = options.Value("--hot");
  const HotSpot hot = hotOption ? ParseHotSpot(*hotOption) : HotSpot{};
  const std::string output(positionals.front());
  if (positionals.size() - 1 > kMaxPatterns) throw RunError("an archive holds at most 65535 patterns");

  std::vector<Pattern> patterns;
  for (const std::string_view given : positionals.subspan(1)) {
    const std::string path(given);
    ImageResult read = ReadImageFile(path);
    if (!read.image) throw RunError(read.error);
    Pattern pattern{path, std::move(*read.image), NameOf(path), fixedKey};
    const IndexedImage& image = pattern.image;
    if (!patterns.empty() && !SameColours(image.palette, patterns.front().image.palette)) {
      throw RunError("'" + path + "' has another palette than '" + patterns.front().path +
                     "'; the patterns of an archive share one");
    }
    if (options.Has("--key-corner")) {
      pattern.key = image.pixels.back();
    } else if (!keyOption) {
      pattern.key = image.transparent;
    }
    patterns.push_back(std::move(pattern));
  }

  std::vector<PATDARENTRY> entries;
  for (const Pattern& p : patterns) {
    entries.push_back(PATDARENTRY{p.image.pixels.data(), p.image.width, p.image.width,
                                  p.image.height, p.key, hot.x, hot.y, p.image.height,
                                  p.name.c_str()});
  }
  const LibraryReports reports;
  const std::int32_t written = PatWriteDARFile(output.c_str(), patterns.front().image.palette.data(),
                                               entries.data(), static_cast<std::int32_t>(entries.size()));
  reports.ThrowIfAny();
  if (written == 0) throw RunError("cannot write '" + output + "'");
}

}  // namespace

int RunDarPack(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Pack);
}

}  // namespace kelvo::cli

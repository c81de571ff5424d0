// kelvo dar pack: one pattern per image, or one per cell of each sprite
// sheet, all sharing the first image's palette or the one given, written
// with the library's archive writer.
#include <filesystem>
#include <string>
#include <vector>

#include "cli/code_page.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/indexed_image.h"
#include "cli/library_reports.h"
#include "cli/options.h"
#include "cli/pack_image.h"
#include "cli/sheet_cells.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo dar pack OUT.DAR [--cells W,H] [--key N | --key-corner | --key-colour RRGGBB]\n"
    "                      [--hot X,Y] [--palette FILE] IMAGE...\n"
    "\n"
    "Writes one pattern per IMAGE (an indexed PNG or an uncompressed 8-bit BMP;\n"
    "with --palette also a true-colour PNG or a 24/32-bit BMP) into the DAR\n"
    "archive OUT.DAR. All images must have the same palette.\n"
    "  --palette FILE       the archive's palette (a DAR archive, an 8-bit BMP, an\n"
    "                       indexed PNG or a raw 1024-byte palette), which indexed\n"
    "                       images must have; each pixel of a true-colour image\n"
    "                       takes its nearest colour\n"
    "  --cells W,H          cut each IMAGE, a sprite sheet, into cells of W x H\n"
    "                       pixels, row by row from the top; each cell is a pattern\n"
    "                       named after its file and its number (ships_0, ships_1, ...)\n"
    "  --key N              palette index N is transparent in every pattern (0..255)\n"
    "  --key-corner         each image's (or cell's) bottom-right pixel is its\n"
    "                       transparent index\n"
    "  --key-colour RRGGBB  the first palette index of that colour is transparent\n"
    "                       (none when the palette lacks it)\n"
    "  --hot X,Y            the hot spot of every pattern (default 0,0)\n"
    "Without a key option, a PNG whose tRNS makes exactly one index fully\n"
    "transparent has that index as its key; other images have none. Fully\n"
    "transparent pixels of a true-colour image take the key (N, the key colour's\n"
    "index, or 0 without a key option), which no other pixel then takes; partly\n"
    "transparent ones count as opaque. Each pattern is named after its file,\n"
    "without folder or extension.\n";

constexpr OptionSpec kOptions[] = {{"--key", true},   {"--key-corner", false}, {"--key-colour", true},
                                   {"--cells", true}, {"--hot", true},         {"--palette", true}};
// Counted in code page 932 bytes, after conversion, not in the UTF-8 bytes the user typed.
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

// The reserved byte is left out, so palettes that differ only there count as equal.
bool SameColours(const Palette& a, const Palette& b) {
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) return false;
  }
  return true;
}

// Only the last extension goes: "art/ship.v2.png" gives "ship.v2". The length is checked after the
// conversion because the limit applies to the stored bytes.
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
  // A palette index from 0 to 255, -1 for no key, or -2 when every cell is to take its own
  // bottom-right pixel.
  std::int32_t key;
  bool mapped;  // a true-colour picture mapped onto the given palette
};

// The number counts towards the limit as well: a 251-byte name still fits with "_0" at 253 bytes,
// while a 252-byte one is refused here although NameOf accepted it.
std::string CellName(const Pattern& p, std::int32_t cell) {
  std::string name = p.name + "_" + std::to_string(cell);
  if (name.size() > kMaxNameBytes) {
    throw RunError("the name of '" + p.path + "' is too long to number its cells");
  }
  return name;
}

// Empties the pattern store before and after the cells are registered.
class StoreInUse {
 public:
  StoreInUse() { PatFreeAll(0); }
  // Being a destructor, this also runs when registering or writing throws, so a failed pack leaves
  // no patterns registered.
  ~StoreInUse() { PatFreeAll(0); }
  StoreInUse(const StoreInUse&) = delete;
  StoreInUse& operator=(const StoreInUse&) = delete;
};

// Entries hold bare pointers to pixels and names, so whatever owns those must live until this
// returns. The count is checked here because sheets multiply it: two images of 40000 cells pass
// the check on images in Pack but make 80000 entries.
void Write(const std::string& output, const Palette& palette, const std::vector<PATDARENTRY>& entries) {
  if (entries.size() > kMaxPatterns) throw RunError("an archive holds at most 65535 patterns");
  const LibraryReports reports;
  const std::int32_t written =
      PatWriteDARFile(output.c_str(), palette.data(), entries.data(), static_cast<std::int32_t>(entries.size()));
  // File errors the library reported come first, as they can say more than the plain message for a
  // zero result below.
  reports.ThrowIfAnyFileError("cannot write '" + output + "'");
  if (written == 0) throw RunError("cannot write '" + output + "'");
}

// Works in three stages: check the options, read every image and settle its key, then write either
// whole images or registered cells. Nothing is written until all images have been read and their
// palettes agree, so a bad image leaves the output untouched.
void Pack(CommandArgs args, std::ostream& out) {
  const ParsedOptions options(args, kOptions);
  const auto positionals = options.Positionals();
  if (positionals.empty()) throw UsageError("OUT.DAR is missing");
  if (positionals.size() == 1) throw UsageError("IMAGE is missing");
  // Each bool becomes 0 or 1, so the sum is the number of key options given.
  if (int{options.Has("--key")} + int{options.Has("--key-corner")} + int{options.Has("--key-colour")} > 1) {
    throw UsageError("give at most one of --key, --key-corner and --key-colour");
  }
  const auto keyOption = options.Value("--key");
  const std::int32_t fixedKey = keyOption ? ParseInteger(*keyOption, "--key", 0, 255) : -1;
  const auto colourOption = options.Value("--key-colour");
  const std::optional<std::uint32_t> keyColour =
      colourOption ? std::optional(ParseRgb(*colourOption, "--key-colour")) : std::nullopt;
  const auto hotOption = options.Value("--hot");
  const HotSpot hot = hotOption ? ParseHotSpot(*hotOption) : HotSpot{};
  const auto cellsOption = options.Value("--cells");
  const std::vector<std::int32_t> cellSize =
      cellsOption ? ParseIntegerList(*cellsOption, "--cells", {"W", "H"}, 1, kMaxImageSide)
                  : std::vector<std::int32_t>{};
  const std::string output(positionals.front());
  // The first positional is the output, hence the minus one. Checking now refuses a hopeless list
  // before any image is loaded.
  if (positionals.size() - 1 > kMaxPatterns) throw RunError("an archive holds at most 65535 patterns");
  std::optional<GivenPalette> given;
  if (const auto palettePath = options.Value("--palette")) {
    given = GivenPalette{std::string(*palettePath), LoadPalette(*palettePath)};
    // As an image's palette reads: the archive's reserved bytes are 0.
    for (KELVOCOLOR& colour : given->palette) colour.reserved = 0;
  }
  const KeyChoice keyChoice{fixedKey, keyColour, options.Has("--key-corner")};

  std::vector<Pattern> patterns;
  for (const std::string_view imagePath : positionals.subspan(1)) {
    const std::string path(imagePath);
    PackImage read = ReadPackImage(path, given, keyChoice);
    // This reads the pixel count before read.image is moved into the pattern below.
    if (read.changed) {
      out << path << ": " << *read.changed << " of " << read.image.pixels.size()
          << " pixels took the palette's nearest colour\n";
    }
    // The key starts as the --key value or -1; the branches further down replace it when another
    // rule applies.
    Pattern pattern{path, std::move(read.image), NameOf(path), fixedKey, read.changed.has_value()};
    const IndexedImage& image = pattern.image;
    if (given && !SameColours(image.palette, given->palette)) {
      throw RunError("'" + path + "' has another palette than '" + given->path +
                     "'; the patterns of an archive share one");
    }
    // Comparing each image with the first is enough for all to agree, since equality carries over.
    if (!patterns.empty() && !SameColours(image.palette, patterns.front().image.palette)) {
      throw RunError("'" + path + "' has another palette than '" + patterns.front().path +
                     "'; the patterns of an archive share one");
    }
    if (options.Has("--key-corner")) {
      // For a whole image the last pixel stored is the bottom-right one. With cells that pixel
      // belongs to the last cell at best, so -2 passes the choice on to RegisterCells.
      pattern.key = cellsOption ? -2 : image.pixels.back();
    } else if (keyColour) {
      pattern.key = IndexOfColour(image.palette, *keyColour);
    } else if (!keyOption) {
      // Reached only without a key option; with --key the pattern already holds fixedKey.
      pattern.key = image.transparent;
    }
    patterns.push_back(std::move(pattern));
  }
  // There is at least one image, so front() exists. This may refer into patterns, which must not
  // change from here on.
  const Palette& palette = given ? given->palette : patterns.front().image.palette;

  std::vector<PATDARENTRY> entries;
  if (!cellsOption) {
    // The entries borrow pixels and names from patterns, which is complete by now, so no
    // reallocation can move them.
    for (const Pattern& p : patterns) {
      entries.push_back(PATDARENTRY{p.image.pixels.data(), p.image.width, p.image.width,
                                    p.image.height, p.key, hot.x, hot.y, p.image.height,
                                    p.name.c_str()});
    }
    Write(output, palette, entries);
    return;
  }
  // Lives to the end of the function, so the cells stay registered until Write has returned.
  const StoreInUse store;
  std::vector<std::string> names;
  for (const Pattern& p : patterns) {
    // Read before registering, because the sheet's cells take the numbers from here on: with 4
    // patterns present, a sheet of 3 cells gets 4, 5 and 6. Cell names restart at 0 for each
    // sheet.
    const std::int32_t first = static_cast<std::int32_t>(PatCount);
    const std::int32_t count = RegisterCells(p.image, p.path, cellSize[0], cellSize[1], p.key,
                                             p.mapped ? &palette : nullptr);
    for (std::int32_t i = 0; i < count; ++i) names.push_back(CellName(p, i));
    // The name stays null for now: names is still growing, and a reallocation would move short
    // strings, whose characters sit inside the string object, and leave c_str() pointers dangling.
    for (std::int32_t i = 0; i < count; ++i) entries.push_back(CellEntry(first + i, hot.x, hot.y, nullptr));
  }
  // Both lists gained count items per sheet in the same order, so index i means the same cell in
  // each.
  for (std::size_t i = 0; i < entries.size(); ++i) entries[i].name = names[i].c_str();
  Write(output, palette, entries);
}

}  // namespace

int RunDarPack(CommandArgs args, std::ostream& out, std::ostream& err) {
  // Pack gets no err: it reports problems by throwing, and RunCommand prints them.
  return RunCommand(args, kUsage, out, err, [&out](CommandArgs a) { Pack(a, out); });
}

}  // namespace kelvo::cli

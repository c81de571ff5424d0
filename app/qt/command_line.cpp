/*
 * Reads the arguments in one pass from left to right into a CommandLine, without opening or
 * printing anything. The first help, version or faulty argument ends the pass, so "--help --bogus"
 * asks for help while "--bogus --help" is misuse. Sheet options collect in one SheetChoice, and a
 * helper that takes a value moves the shared index past it.
 */
#include "app/qt/command_line.h"

#include <charconv>
#include <cstdint>

#include "kelvo/pattern/decoded_image.h"

namespace tintora::qt {

// A const array has internal linkage by default; the header's extern declaration, seen first, is
// what lets other sources link to it.
const char kUsage[] =
    "usage: tintora [--cells W,H] [--key N | --key-corner | --key-alpha] [ARCHIVE]\n"
    "       tintora --screenshot OUT.png [SHEET OPTIONS] [ARCHIVE]\n"
    "       tintora --version\n"
    "\n"
    "Opens ARCHIVE at start, if given: a DAR archive, or a BMP or PNG image (by\n"
    "its .bmp or .png extension). With --screenshot, saves a PNG picture of the\n"
    "window to OUT.png and exits instead of waiting for the user; messages then\n"
    "go to standard error.\n"
    "An image opens as these options say instead of asking:\n"
    "  --cells W,H   cut it into cells of W x H pixels (0: the image's side)\n"
    "  --key N       palette index N is transparent (0..255)\n"
    "  --key-corner  each cell's bottom-right pixel is its transparent colour\n"
    "  --key-alpha   its fully transparent pixels are transparent\n";

namespace {

// Starts from a fresh CommandLine, so whatever was parsed before the problem is dropped.
CommandLine Misuse(std::string problem) {
  CommandLine line;
  line.action = CommandLine::Action::Misuse;
  line.problem = std::move(problem);
  return line;
}

// A whole decimal number from 0 to `maximum`.
std::optional<std::int32_t> ParseNumber(std::string_view text, std::int32_t maximum) {
  // from_chars accepts a minus sign, hence the check below zero. It stops at the first character
  // that is no digit, so "12x" fails on the stop position, while empty or overflowing text fails
  // on the error code.
  std::int32_t value = 0;
  const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || stop != text.data() + text.size() || value < 0 || value > maximum) {
    return std::nullopt;
  }
  return value;
}

bool ParseCells(std::string_view text, SheetChoice* sheet) {
  // Only the first comma splits, so "16,24" gives 16 and 24, while "16,24,8" fails because "24,8"
  // is not a whole number. The sheet is written only after both numbers pass.
  const std::size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  const auto width = ParseNumber(text.substr(0, comma), kelvo::image::kMaxImageSide);
  const auto height = ParseNumber(text.substr(comma + 1), kelvo::image::kMaxImageSide);
  if (!width || !height) return false;
  sheet->cellWidth = *width;
  sheet->cellHeight = *height;
  return true;
}

bool IsKeyOption(std::string_view argument) {
  return argument == "--key" || argument == "--key-corner" || argument == "--key-alpha";
}

// A sheet option at arguments[*i], with its value; a problem, or none.
std::optional<std::string> ParseSheetOption(const std::vector<std::string_view>& arguments,
                                            std::size_t* i, SheetChoice* sheet, bool* keyGiven) {
  const std::string_view option = arguments[*i];
  if (IsKeyOption(option)) {
    // The flag is shared by the three key options, so even the same one given twice is refused. A
    // repeated --cells is allowed, and the last one wins.
    if (*keyGiven) return "give at most one of --key, --key-corner and --key-alpha";
    *keyGiven = true;
  }
  if (option == "--key-corner") {
    sheet->transparent = TransparentColour::BottomRight;
    return std::nullopt;
  }
  if (option == "--key-alpha") {
    sheet->transparent = TransparentColour::Alpha;
    return std::nullopt;
  }
  if (*i + 1 == arguments.size()) return std::string(option) + " needs a value";
  // Steps the caller's index onto the value, so the loop there goes on after it. A value is taken
  // even if it looks like an option: "--key --cells" fails as a bad index.
  const std::string_view value = arguments[++*i];
  if (option == "--cells") {
    if (!ParseCells(value, sheet)) return "--cells takes W,H, two numbers from 0 to 32767";
    return std::nullopt;
  }
  // Only --key gets this far, as the caller passes in nothing but --cells and the key options.
  const auto index = ParseNumber(value, 255);
  if (!index) return "--key takes a palette index from 0 to 255";
  sheet->transparent = TransparentColour::PaletteIndex;
  sheet->index = *index;
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
  CommandLine line;
  bool keyGiven = false;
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
      line.screenshot = std::string(arguments[++i]);
    } else if (argument == "--cells" || IsKeyOption(argument)) {
      // The choice exists only once a sheet option has been seen; an absent one tells the caller
      // that none was given.
      if (!line.sheet) line.sheet.emplace();
      if (auto problem = ParseSheetOption(arguments, &i, &*line.sheet, &keyGiven)) {
        return Misuse(std::move(*problem));
      }
    } else if (argument.starts_with('-')) {
      return Misuse("unknown option " + std::string(argument));
    } else if (line.archive) {
      return Misuse("more than one archive given");
    } else {
      line.archive = std::string(argument);
    }
  }
  // The action is still Run here. Sheet options without an archive are accepted as they are.
  return line;
}

}  // namespace tintora::qt

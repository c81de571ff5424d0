// kelvo text: a line of text drawn by the library in one palette index, in
// a font found by name, on a cleared surface in a palette's colours, saved
// as a BMP or an indexed PNG.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/code_page.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "cli/options.h"
#include "cli/snapshot_file.h"
#include "data/sample_data.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

namespace kelvo::cli {
namespace {

// The ranges and defaults spelled out here are coded again in Text, and the 4096 limit in
// kMaxSide, so a change to one needs the other.
constexpr std::string_view kUsage =
    "usage: kelvo text --font FACE --size PX [--weight N] [--colour INDEX] [--bg INDEX]\n"
    "                  [--palette FILE] [--at X,Y] [--canvas W,H] TEXT -o OUT\n"
    "\n"
    "Draws TEXT (UTF-8, every character one that code page 932 holds) in the\n"
    "font FACE, PX pixels high, without anti-aliasing, and saves the picture.\n"
    "A line feed in TEXT starts a new line one line of the font below; other\n"
    "control characters are refused.\n"
    "A face that is not installed is replaced by the Japanese Gothic.\n"
    "  --weight N      100..1000 (default 400; 700 is bold)\n"
    "  --colour INDEX  the palette index of the text (default 255)\n"
    "  --bg INDEX      the palette index of the rest (default 0)\n"
    "  --palette FILE  a DAR archive, an 8-bit BMP, an indexed PNG or a raw\n"
    "                  1024-byte palette (default: the bundled sample archive,\n"
    "                  sample.DAR in $KELVO_DATA_DIR or ../share/kelvo beside\n"
    "                  the program)\n"
    "  --at X,Y        the top-left corner of the text (default 0,0)\n"
    "  --canvas W,H    the picture's size, each 1..4096 (default: the text's\n"
    "                  extent plus one pixel, past X,Y)\n"
    "  -o OUT          an 8-bit OUT.bmp or an indexed OUT.png\n";

constexpr OptionSpec kOptions[] = {
    {"--font", true},   {"--size", true},   {"--weight", true}, {"--colour", true},
    {"--bg", true},     {"--palette", true}, {"--at", true},    {"--canvas", true},
    {"-o", true},
};

// Bounds --canvas, both signs of --at and the size worked out from the text. The message for a
// text that is too large writes 4096 out, so it has to change with this.
constexpr std::int32_t kMaxSide = 4096;

// Only a given value is checked against min and max; the fallback is returned as it is.
std::int32_t IntegerOption(const ParsedOptions& options, std::string_view name, std::int32_t min,
                           std::int32_t max, std::int32_t fallback) {
  const auto value = options.Value(name);
  return value ? ParseInteger(*value, name, min, max) : fallback;
}

// Covers U+0000 to U+001F, U+007F and U+0080 to U+009F. A line feed falls in the first range, so
// ToCodePageLines must look for it before it asks here.
bool IsControl(char32_t code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The text's lines in code page 932, converted one character at a time so
// that the one it cannot hold is named; a line feed starts the next line.
std::vector<std::string> ToCodePageLines(std::string_view text) {
  if (text.empty()) throw UsageError("TEXT is empty");
  // There is one line from the start, so lines.back() is valid for the first character. A line
  // feed at the end leaves an empty last line, which still counts towards the height.
  std::vector<std::string> lines(1);
  for (std::size_t at = 0; at < text.size();) {
    const std::optional<Utf8Character> character = DecodeUtf8(text, at);
    // Bytes counted from 1, as a reader counts them.
    const std::string where = " at byte " + std::to_string(at + 1);
    if (!character) throw UsageError("TEXT is not valid UTF-8" + where);
    const std::string_view bytes = text.substr(at, character->length);
    // `where` was built from the old offset, so the messages below still name the character's
    // first byte. In a text of 'é' and a tab, the tab is at byte 3.
    at += character->length;
    if (character->code == '\n') {
      lines.emplace_back();
      continue;
    }
    if (IsControl(character->code)) {
      // The highest code that gets here is U+009F: six characters and the terminator fit the eight
      // bytes.
      char code[8];
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character->code));
      throw UsageError("TEXT holds the control character " + std::string(code) + where +
                       ", which cannot be drawn (a line feed starts a new line)");
    }
    const std::optional<std::string> converted = Utf8ToCp932(bytes);
    if (!converted) {
      throw UsageError("code page 932 has no character '" + std::string(bytes) +
                       "' (TEXT must be UTF-8 of the characters it holds)");
    }
    lines.back() += *converted;
  }
  return lines;
}

// A memory device context with a font selected, both freed at the end.
class TextDevice {
 public:
  TextDevice(const std::string& face, int size, int weight)
      : dc_(platform::CreateMemoryDC()),
        font_(platform::CreateFont(face.c_str(), size, weight, false)) {
    if (dc_ == nullptr || font_ == nullptr) {
      // The destructor does not run for an object whose constructor throws, so whichever of the
      // two was made is freed here.
      Release();
      throw RunError("cannot load a font for '" + face + "'");
    }
    platform::SelectFont(dc_, font_);
  }
  ~TextDevice() { Release(); }
  TextDevice(const TextDevice&) = delete;
  TextDevice& operator=(const TextDevice&) = delete;

  KELVODC dc() const { return dc_; }

 private:
  // The device context goes before the font, which is then no longer selected into a live one when
  // it is deleted.
  void Release() {
    if (dc_ != nullptr) platform::DeleteDC(dc_);
    platform::DeleteFont(font_);
  }

  KELVODC dc_;
  KELVOFONT font_;
};

// The two-number form of IntegerOption: min and max hold for both fields, and the fallback is not
// checked.
std::vector<std::int32_t> Pair(const ParsedOptions& options, std::string_view name,
                               std::initializer_list<std::string_view> fields, std::int32_t min,
                               std::int32_t max, std::vector<std::int32_t> fallback) {
  const auto value = options.Value(name);
  return value ? ParseIntegerList(*value, name, fields, min, max) : fallback;
}

// Settles the arguments first, then measures, sizes, draws and saves. A failure at any step is
// thrown, and as saving comes last, no earlier failure touches the output file. The value of
// --canvas is parsed only after the text is measured.
void Text(CommandArgs args) {
  const ParsedOptions options(args, kOptions);
  const std::vector<std::string> lines = ToCodePageLines(options.OnlyPositional("TEXT"));
  const std::string output(options.RequiredValue("-o"));
  const SnapshotFormat format = SnapshotFormatOf(output);
  const std::string face(options.RequiredValue("--font"));
  const std::int32_t size = ParseInteger(options.RequiredValue("--size"), "--size", 1, 1024);
  const std::int32_t weight = IntegerOption(options, "--weight", 100, 1000, 400);
  const std::int32_t colour = IntegerOption(options, "--colour", 0, 255, 255);
  const auto background = static_cast<std::uint8_t>(IntegerOption(options, "--bg", 0, 255, 0));
  const std::vector<std::int32_t> at = Pair(options, "--at", {"X", "Y"}, -kMaxSide, kMaxSide, {0, 0});
  const std::optional<std::string_view> canvas = options.Value("--canvas");
  const std::string sample = data::SampleArchivePath();
  const Palette palette = LoadPalette(options.Value("--palette").value_or(sample));

  const LibraryReports reports;
  const TextDevice device(face, size, weight);
  // Every line is the font's height; the text is as wide as its widest line.
  platform::TextExtent extent{};
  std::int32_t lineHeight = 0;
  for (const std::string& line : lines) {
    platform::TextExtent measured{};
    // The length is in bytes: a code page 932 character may take two.
    if (!platform::MeasureText(device.dc(), line.c_str(), static_cast<int>(line.size()), &measured)) {
      throw RunError("cannot measure the text");
    }
    extent.cx = std::max(extent.cx, measured.cx);
    lineHeight = measured.cy;
  }
  // An argument holds at most 128 KiB, so the lines' height stays far within range.
  extent.cy = static_cast<std::int32_t>(lines.size()) * lineHeight;
  std::vector<std::int32_t> wh;
  if (canvas) {
    wh = ParseIntegerList(*canvas, "--canvas", {"W", "H"}, 1, kMaxSide);
  } else {
    // A negative corner counts as 0, as the text then starts off the picture and needs no more
    // room. With 100 pixels of text, X 5 gives 106 columns and X -10 gives 101.
    wh = {std::max(at[0], 0) + extent.cx + 1, std::max(at[1], 0) + extent.cy + 1};
    if (wh[0] > kMaxSide || wh[1] > kMaxSide) {
      throw UsageError("the text needs " + std::to_string(wh[0]) + " x " + std::to_string(wh[1]) +
                       " pixels, more than 4096 each way; give --canvas");
    }
  }

  DrawingContext context;
  KELVO& ctx = context.Get();
  std::copy(palette.begin(), palette.end(), ctx.colors);
  KelvoSize(&ctx, wh[0], wh[1], KELVO_NO_PATTERN, nullptr);
  reports.ThrowIfAny("cannot make a surface of " + std::to_string(wh[0]) + " x " +
                     std::to_string(wh[1]) + " pixels");
  // A surface of another size than asked for counts as a failure too, even when nothing was
  // reported.
  if (ctx.bits == nullptr || ctx.width != wh[0] || ctx.height != wh[1]) {
    throw RunError("cannot make a surface of " + std::to_string(wh[0]) + " x " +
                   std::to_string(wh[1]) + " pixels");
  }
  KelvoClear(&ctx, background);
  KELVOSURFACE surface;
  if (!KelvoLock(&surface, &ctx)) throw RunError("cannot lock the surface");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Lines go downwards, so the first one at or below the bottom edge ends the loop. With Y 10, a
    // line height of 24 and 50 rows, lines start at 10 and 34, and the one at 58 is left out. The
    // cast to 32 bits below loses nothing, as y is under 4096 by then.
    const std::int64_t y = at[1] + static_cast<std::int64_t>(i) * lineHeight;
    if (y >= wh[1]) break;
    TextDraw2(&surface, device.dc(), at[0], static_cast<std::int32_t>(y), lines[i].c_str(), colour);
  }
  KelvoUnlock(&ctx);
  // Asked before saving, so that a failed drawing writes no file.
  reports.ThrowIfAny("cannot draw the text");
  SaveSnapshot(ctx, output, format);
}

}  // namespace

int RunText(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Text);
}

}  // namespace kelvo::cli

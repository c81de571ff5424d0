// kelvo dar list: the archive's version and entry count, then one line per
// pattern as the library registers it.
#include <cstdio>
#include <string>

#include "cli/code_page.h"
#include "cli/commands.h"
#include "cli/options.h"
#include "cli/registered_archive.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo dar list ARCHIVE\n"
    "\n"
    "Prints the archive's version and number of patterns, then for each pattern\n"
    "its number, width, stored rows, visible rows, pitch (bytes per stored row),\n"
    "transparent index (-1 for none), hot spot, bits per pixel and name.\n";

// The widths are minimums: a longer value pushes the rest of its row to the right. With nothing
// overlong, the name starts after 60 characters.
constexpr char kRowFormat[] = "%5s %6s %6s %7s %6s %4s %13s %4s  ";

// The columns arrive as text so that the heading and the pattern rows share one format and stay
// aligned.
std::string Line(const std::string& number, const std::string& width, const std::string& rows,
                 const std::string& visible, const std::string& pitch, const std::string& key,
                 const std::string& hot, const std::string& bits, const std::string& name) {
  // Seven 32-bit numbers of at most 11 characters, a hot spot of 23 and 9 spaces make 109, which
  // fits; anything longer would be cut, not overrun.
  char line[128];
  std::snprintf(line, sizeof line, kRowFormat, number.c_str(), width.c_str(), rows.c_str(),
                visible.c_str(), pitch.c_str(), key.c_str(), hot.c_str(), bits.c_str());
  // The name is appended outside the buffer, so its length is not limited and a percent sign in it
  // is not read as a format.
  return line + name + "\n";
}

void List(CommandArgs args, std::ostream& out) {
  const ParsedOptions options(args, {});
  const std::string path(options.OnlyPositional("ARCHIVE"));
  const RegisteredArchive archive(path);

  out << "DAR version " << archive.Version() << ", " << archive.Count()
      << (archive.Count() == 1 ? " pattern\n" : " patterns\n");
  out << Line("#", "width", "rows", "visible", "pitch", "key", "hot", "bpp", "name");
  for (std::int32_t i = 0; i < archive.Count(); ++i) {
    const PATSLOT& slot = PatSlots[i];
    using std::to_string;
    // Both hot spot coordinates share one column, as in 16,8, and a pattern without a name gets an
    // empty last column.
    out << Line(to_string(i), to_string(slot.width), to_string(slot.rows),
                to_string(slot.visibleRows), to_string(slot.pitch), to_string(slot.key),
                to_string(slot.hotX) + "," + to_string(slot.hotY), to_string(slot.pixelBytes * 8),
                slot.name ? DisplayName(slot.name) : "");
  }
}

}  // namespace

int RunDarList(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, [&out](CommandArgs a) { List(a, out); });
}

}  // namespace kelvo::cli

// kelvo derive: one pattern of an archive drawn into a new pattern by the
// library (scaled, mirrored, flipped, recoloured through a TBL), written as
// a one-entry archive in the source archive's colours.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/library_reports.h"
#include "cli/options.h"
#include "cli/registered_archive.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

// Parses the arguments into a draw request, registers the archive, has the library derive a new
// pattern from that request, then locks the result and writes it out as a single entry. Option
// errors surface before any file is opened, and the size check runs between registration and
// drawing because it needs the source pattern's slot. Failures leave as exceptions, which the
// command runner receives.
constexpr std::string_view kUsage =
    "usage: kelvo derive ARCHIVE --pattern N [--scalex S] [--scaley S] [--whole]\n"
    "                    [--tbl FILE] [--mirror] [--flip] -o OUT.DAR\n"
    "\n"
    "Draws pattern N of the DAR archive ARCHIVE into a new pattern and writes\n"
    "it as the one entry of OUT.DAR, with ARCHIVE's colours.\n"
    "  --scalex S, --scaley S  the scale in 1/256 steps (1..4096; default 256:\n"
    "                          as is, 512 twice as large, 128 half)\n"
    "  --whole                 keep the rows outside the pattern's drawn window\n"
    "  --tbl FILE              recolour through a 256-byte TBL (the key too)\n"
    "  --mirror, --flip        left to right, upside down\n"
    "  -o OUT.DAR              the archive written\n";

constexpr OptionSpec kOptions[] = {{"--pattern", true}, {"--scalex", true}, {"--scaley", true},
                                   {"--whole", false},  {"--tbl", true},    {"--mirror", false},
                                   {"--flip", false},   {"-o", true}};
constexpr std::int32_t kMaxScale = 4096;
constexpr std::size_t kTblBytes = 256;

std::vector<std::uint8_t> LoadTbl(const std::string& path) {
  FileBytes file = ReadFileBytes(path);
  if (!file.bytes) throw RunError(file.error);
  // Only the data pointer goes into the request, without a length, so the size has to be settled
  // here.
  if (file.bytes->size() != kTblBytes) {
    throw RunError("'" + path + "' is not a 256-byte TBL (" + std::to_string(file.bytes->size()) +
                   " bytes)");
  }
  return std::move(*file.bytes);
}

// An absent option yields 256, the one-to-one scale, so both scale flags can be set
// unconditionally.
std::int32_t ScaleOption(const ParsedOptions& options, std::string_view name) {
  const auto value = options.Value(name);
  return value ? ParseInteger(*value, name, 1, kMaxScale) : 256;
}

// The library takes a request it cannot size for a lack of memory; the
// size the new pattern would have tells the real reason first.
void CheckDerivedSize(std::int32_t number, const PATDRAW& request, bool whole) {
  const PATSLOT& source = PatSlots[number];
  const std::int64_t rows = whole ? source.rows : source.visibleRows;
  // Widened to 64 bits before multiplying, and the division truncates: a width of 100 at scale 128
  // gives 50, while a width of 1 gives 0 and is refused below.
  const std::int64_t width = std::int64_t{source.width} * request.scaleX / 256;
  const std::int64_t height = rows * request.scaleY / 256;
  if (width < 1 || height < 1 || width > INT16_MAX || height > INT16_MAX) {
    throw RunError("pattern " + std::to_string(number) + " cannot be drawn at that scale: it would be " +
                   std::to_string(width) + " x " + std::to_string(height) +
                   " pixels, and a pattern holds 1 to 32767 each way");
  }
}

void Derive(CommandArgs args) {
  const ParsedOptions options(args, kOptions);
  const std::string archivePath(options.OnlyPositional("ARCHIVE"));
  // The upper bound keeps the number a valid index for the PatSlots lookups further down.
  const std::int32_t number = ParseInteger(options.RequiredValue("--pattern"), "--pattern", 0, PatMax - 1);
  const std::string output(options.RequiredValue("-o"));
  PATDRAW request{};
  request.pattern = static_cast<std::uint32_t>(number);
  request.scaleX = ScaleOption(options, "--scalex");
  request.scaleY = ScaleOption(options, "--scaley");
  request.flags = PD_SCALEX | PD_SCALEY;
  if (options.Has("--mirror")) request.flags |= PD_MIRROR;
  if (options.Has("--flip")) request.flags |= PD_FLIP;
  // Declared outside the if because the request keeps a pointer into it, which must stay valid
  // until PatDerive has run.
  std::vector<std::uint8_t> tbl;
  if (const auto tblPath = options.Value("--tbl")) {
    tbl = LoadTbl(std::string(*tblPath));
    request.flags |= PD_TBL;
    request.table = tbl.data();
  }

  // Constructed before the archive, so that reports made during registration are caught too, and
  // destroyed after it.
  const LibraryReports reports;
  const RegisteredArchive archive(archivePath);
  // Must come before the size check, which reads the pattern's slot.
  archive.CheckDrawable(number);
  CheckDerivedSize(number, request, options.Has("--whole"));
  const std::int32_t made = PatDerive(-1, &request, options.Has("--whole") ? 1 : 0);
  // Checked before the returned number, so a library message wins over the general scale error
  // below.
  reports.ThrowIfAny("cannot draw pattern " + std::to_string(number) + " into a new pattern");
  KELVOSURFACE pixels;
  if (made < 0 || !PatLock(&pixels, made)) {
    throw RunError("pattern " + std::to_string(number) + " cannot be drawn at that scale");
  }
  const PATSLOT& slot = PatSlots[made];
  const PATSLOT& source = PatSlots[number];
  // The geometry, key and hot spot come from the new slot, since drawing may change them; only the
  // name is the source's.
  const PATDARENTRY entry{pixels.bits + pixels.topOffset, pixels.pitch, slot.width, slot.rows,
                          slot.key, slot.hotX, slot.hotY, slot.visibleRows, source.name};
  // A fresh collector clears errno, so a reason quoted below belongs to the write; the outer one
  // takes over again when this ends.
  const LibraryReports writing;
  const std::int32_t written = PatWriteDARFile(output.c_str(), ColoursOf(source), &entry, 1);
  writing.ThrowIfAnyFileError("cannot write '" + output + "'");
  if (written == 0) throw RunError("cannot write '" + output + "'");
}

}  // namespace

int RunDerive(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Derive);
}

}  // namespace kelvo::cli

// kelvo draw: one pattern of an archive drawn by the library's master
// blitter on a cleared surface in the archive's colours, saved as a BMP or
// an indexed PNG.
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/draw_options.h"
#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/library_reports.h"
#include "cli/registered_archive.h"
#include "cli/snapshot_file.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo draw ARCHIVE --pattern N --size W,H [--bg INDEX] [--flags N]\n"
    "                  [--x X] [--y Y] [--scalex S] [--scaley S] [--wave-period P]\n"
    "                  [--wave-amplitude A] [--wave-phase F] [--stipple HEX]\n"
    "                  [--table FILE] [--clip L,T,R,B] [--zoom Z] -o OUT\n"
    "\n"
    "Draws pattern N of the DAR archive ARCHIVE once on a W x H surface\n"
    "(each 1..4096) in the archive's colours and saves the surface to OUT.\n"
    "  --bg INDEX         the palette index the surface is cleared to (default 0)\n"
    "  --flags N          the draw flags, decimal or 0x hexadecimal (default 0):\n"
    "                     0x1 mirror, 0x80 flip, 0x2 scale X, 0x100 scale Y,\n"
    "                     0x4 ROP, 0x8 TBL, 0xC stipple, 0x10 shade, 0x20 dots X,\n"
    "                     0x700 dots Y, 0x200 wave, 0x400 ripple\n"
    "  --x X, --y Y       where the pattern's hot spot lands (default 0,0)\n"
    "  --scalex S         the horizontal scale in 1/256 steps, with flag 0x2\n"
    "  --scaley S         the vertical scale in 1/256 steps, with flag 0x100\n"
    "  --wave-period P, --wave-amplitude A, --wave-phase F\n"
    "                     the wave or ripple of flags 0x200 and 0x400\n"
    "  --stipple HEX      four row bytes of a stipple (default FFFFFFFF: none)\n"
    "  --table FILE       a 65536-byte ROP table or a 256-byte TBL for the operation\n"
    "  --clip L,T,R,B     draw only inside this rectangle of the surface\n"
    "  --zoom Z           the snapshot's scale: 1 as is (default), 0 half size,\n"
    "                     2..8 each pixel Z x Z\n"
    "  -o OUT             the snapshot, an 8-bit OUT.bmp or an indexed OUT.png\n";

constexpr std::size_t kRopBytes = 65536;
constexpr std::size_t kTblBytes = 256;

// Accepts just the two table sizes, so a successful load is never empty; Draw relies on this to
// tell a loaded table from none.
std::vector<std::uint8_t> LoadTable(const std::string& path) {
  FileBytes file = ReadFileBytes(path);
  if (!file.bytes) throw RunError(file.error);
  const std::size_t size = file.bytes->size();
  if (size != kRopBytes && size != kTblBytes) {
    throw RunError("'" + path + "' is neither a 65536-byte ROP table nor a 256-byte TBL (" +
                   std::to_string(size) + " bytes)");
  }
  return std::move(*file.bytes);
}

// The steps depend on each other: the surface must have its size before it is clipped, cleared and
// drawn on, and the snapshot is saved last, so a failure on the way writes no output.
void Draw(CommandArgs args) {
  const DrawOptions options = ParseDrawOptions(args);
  const LibraryReports reports;
  DrawingContext context;
  // A reference into context, which therefore has to stay alive until the snapshot is saved.
  KELVO& ctx = context.Get();
  const RegisteredArchive archive(options.archive);
  archive.CheckDrawable(options.pattern);
  // Loaded before the surface is made, and kept to the end of the function because the request
  // below points at its bytes.
  const std::vector<std::uint8_t> table =
      options.tablePath ? LoadTable(*options.tablePath) : std::vector<std::uint8_t>{};

  KelvoSize(&ctx, options.width, options.height, 0, nullptr);
  reports.ThrowIfAny("cannot make a surface of " + std::to_string(options.width) + " x " +
                     std::to_string(options.height) + " pixels");
  // Even with nothing reported, the surface is checked to exist with exactly the requested sides,
  // since the clip rectangle was checked against those.
  if (ctx.bits == nullptr || ctx.width != options.width || ctx.height != options.height) {
    throw RunError("cannot make a surface of " + std::to_string(options.width) + " x " +
                   std::to_string(options.height) + " pixels");
  }
  // Without --clip the context keeps the rectangle it already has.
  if (options.clip) ctx.clip = *options.clip;
  KelvoClear(&ctx, options.background);
  // A copy, because the parsed options are constant and the table pointer can be filled in only
  // now.
  PATDRAW request = options.request;
  request.table = table.empty() ? nullptr : table.data();
  PatDraw(&ctx, &request);
  // Checked before saving, so a pattern that could not be drawn does not end up as a bare
  // background in the output file.
  reports.ThrowIfAny("cannot draw pattern " + std::to_string(options.pattern));
  // Affects the saved picture and not the drawing: a 320 x 200 surface is saved as 960 x 600 at
  // zoom 3 and as 160 x 100 at zoom 0.
  ctx.zoom = options.zoom;
  SaveSnapshot(ctx, options.output, options.format);
}

}  // namespace

int RunDraw(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err, Draw);
}

}  // namespace kelvo::cli

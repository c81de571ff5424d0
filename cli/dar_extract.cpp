// kelvo dar extract: each 8-bit pattern of an archive as an indexed PNG in
// the archive's palette, its key as the one transparent entry.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "cli/code_page.h"
#include "cli/commands.h"
#include "cli/entry_file_name.h"
#include "cli/exit_status.h"
#include "cli/indexed_image.h"
#include "cli/options.h"
#include "cli/registered_archive.h"
#include "cli/written_file.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kUsage =
    "usage: kelvo dar extract ARCHIVE OUTDIR\n"
    "\n"
    "Writes each pattern of ARCHIVE into OUTDIR (made if missing) as an indexed\n"
    "PNG named by its number and name, such as 0007-hero.png. Transparent\n"
    "pixels take the pattern's key, which the PNG marks as its one transparent\n"
    "entry. Patterns of more than 8 bits per pixel are skipped.\n";

// The stored rows decoded from their runs, bottom-up as stored into a
// top-down picture; skipped pixels take the key, or 0 without one.
IndexedImage ImageOf(const PATSLOT& slot) {
  // The picture is filled with the key first, so the loop below has to write just the copied
  // pixels and a skip merely moves x. Extract passes in one-byte slots, so the copy count serves
  // as both pixels and bytes.
  IndexedImage image;
  image.width = slot.width;
  image.height = slot.rows;
  // The slot's key is kept when it is a palette index, so 5 stays 5; a value such as -1 falls
  // outside 0..255 and becomes -1, which the fill below turns into index 0.
  image.transparent = slot.key >= 0 && slot.key <= 255 ? slot.key : -1;
  // The copy takes the size of the image's palette, so ColoursOf must point at that many bytes in
  // the same layout.
  std::memcpy(image.palette.data(), ColoursOf(slot), sizeof image.palette);

  const auto width = static_cast<std::uint32_t>(slot.width);
  image.pixels.assign(std::size_t{width} * static_cast<std::size_t>(slot.rows),
                      static_cast<std::uint8_t>(image.transparent < 0 ? 0 : image.transparent));
  for (std::int32_t stored = 0; stored < slot.rows; ++stored) {
    // Stored rows lie pitch bytes apart, while picture rows lie width bytes apart; widening before
    // the multiplication keeps large offsets from overflowing 32 bits.
    const std::uint8_t* row = slot.runs + static_cast<std::size_t>(stored) * static_cast<std::size_t>(slot.pitch);
    // With 3 rows, stored row 0 goes to picture row 2 and stored row 2 to picture row 0.
    std::uint8_t* out = image.pixels.data() + static_cast<std::size_t>(slot.rows - 1 - stored) * width;
    // Registration has checked that the runs cover the width within the pitch.
    std::uint32_t x = 0;
    std::size_t offset = 0;
    // For width 10 and runs of skip 3 copy 4, then skip 3 copy 0: pixels 3..6 are copied, x goes
    // 3, 7, 10 and the loop ends.
    while (x < width) {
      const pattern::Run run = pattern::ReadRun(row, offset);
      x += run.skip;
      std::memcpy(out + x, row + pattern::PixelsOffset(offset), run.copy);
      x += run.copy;
      offset = pattern::NextRunOffset(offset, run.copy, 1);
    }
  }
  return image;
}

void Extract(CommandArgs args, std::ostream& out, std::ostream& err) {
  const ParsedOptions options(args, {});
  const auto positionals = options.Positionals();
  if (positionals.empty()) throw UsageError("ARCHIVE is missing");
  if (positionals.size() == 1) throw UsageError("OUTDIR is missing");
  if (positionals.size() > 2) throw UsageError("unexpected argument '" + std::string(positionals[2]) + "'");
  const std::string archivePath(positionals[0]);
  const std::filesystem::path folder(positionals[1]);

  // The archive is registered before the folder is made, so an exception here leaves the disk
  // unchanged.
  const RegisteredArchive archive(archivePath);
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The outcome is judged by whether a folder is there, not by the error code, so an existing
  // folder passes and a plain file of that name fails.
  if (!std::filesystem::is_directory(folder)) {
    throw RunError("cannot make the folder '" + folder.string() + "'" +
                   (error ? ": " + error.message() : ""));
  }
  for (std::int32_t i = 0; i < archive.Count(); ++i) {
    const PATSLOT& slot = PatSlots[i];
    // A skipped pattern does not fail the command, and the others keep their numbers, so the file
    // names may have gaps.
    if (slot.pixelBytes != 1) {
      err << "kelvo: pattern " << i << " has " << slot.pixelBytes * 8
          << " bits per pixel; skipped\n";
      continue;
    }
    const std::string name = EntryFileName(i, slot.name ? DisplayName(slot.name) : "");
    const std::string path = (folder / name).string();
    const std::vector<std::uint8_t> png = EncodePng(ImageOf(slot));
    // Files written for earlier patterns stay in the folder when a later one fails.
    if (png.empty()) throw RunError("cannot encode pattern " + std::to_string(i) + " as a PNG");
    WriteWholeFileOrThrow(path, png);
    out << name << "\n";
  }
}

}  // namespace

int RunDarExtract(CommandArgs args, std::ostream& out, std::ostream& err) {
  return RunCommand(args, kUsage, out, err,
                    [&out, &err](CommandArgs a) { Extract(a, out, err); });
}

}  // namespace kelvo::cli

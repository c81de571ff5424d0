/*
 * Chooses a snapshot format from the output's name and saves a context's surface in it, through
 * the library for BMP and through SurfaceImage and EncodePng for PNG.
 */
#include "cli/snapshot_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <vector>

#include "cli/exit_status.h"
#include "cli/indexed_image.h"
#include "cli/surface_image.h"
#include "cli/written_file.h"

namespace kelvo::cli {
namespace {

// Only `text` is lowered, so the suffix must be given in lower case. The length test keeps the
// start of the comparison inside `text`.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(
             suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
             [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

SnapshotFormat SnapshotFormatOf(std::string_view output) {
  if (EndsWithNoCase(output, ".bmp")) return SnapshotFormat::Bmp;
  if (EndsWithNoCase(output, ".png")) return SnapshotFormat::Png;
  throw UsageError("-o must name a .bmp or .png file, not '" + std::string(output) + "'");
}

void SaveSnapshot(KELVO& ctx, const std::string& path, SnapshotFormat format) {
  if (format == SnapshotFormat::Bmp) {
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    if (!KelvoSaveBMP(&ctx, nullptr, path.c_str())) ThrowCannotWrite(path, errno);
    return;
  }
  const std::vector<std::uint8_t> png = EncodePng(SurfaceImage(ctx));
  // Checked before the file is written, so a failed encoding leaves an existing file alone.
  if (png.empty()) throw RunError("cannot encode the surface as a PNG");
  WriteWholeFileOrThrow(path, png);
}

}  // namespace kelvo::cli

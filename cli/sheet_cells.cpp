#include "cli/sheet_cells.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

// Where temporary files go: TMPDIR, or /tmp when it is unset or empty.
std::string TemporaryFolder() {
  const char* folder = std::getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// The sheet as a BMP file of its own for as long as it is registered from
// (the library cuts cells only from a file or a resource): made with
// mkstemp, so no other file can stand in its place.
class TemporaryBmp {
 public:
  explicit TemporaryBmp(const IndexedImage& sheet) {
    const std::string folder = TemporaryFolder();
    std::string pattern = folder + "/kelvo-sheet-XXXXXX";
    const int fd = mkstemp(pattern.data());
    if (fd < 0) {
      throw RunError("cannot make a temporary file in '" + folder + "': " + std::strerror(errno) +
                     " (set TMPDIR to a folder that can be written)");
    }
    path_ = pattern;
    const std::vector<std::uint8_t> bytes = EncodeBmp(sheet);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    close(fd);
    if (done < bytes.size()) {
      unlink(path_.c_str());
      throw RunError("cannot write a temporary file");
    }
  }
  ~TemporaryBmp() { unlink(path_.c_str()); }
  TemporaryBmp(const TemporaryBmp&) = delete;
  TemporaryBmp& operator=(const TemporaryBmp&) = delete;

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::int32_t RegisterCells(const IndexedImage& sheet, const std::string& path, std::int32_t cellWidth,
                           std::int32_t cellHeight, const CellKey& key) {
  const TemporaryBmp file(sheet);
  std::uint8_t keyColour[3];
  if (key.colour) {
    keyColour[0] = static_cast<std::uint8_t>(*key.colour);
    keyColour[1] = static_cast<std::uint8_t>(*key.colour >> 8);
    keyColour[2] = static_cast<std::uint8_t>(*key.colour >> 16);
  }
  const LibraryReports reports;
  const auto first = static_cast<std::int32_t>(PatCount);
  const std::int32_t count = PatEntryBitmap(first, PatMax - first, file.Path().c_str(), 0, cellWidth, cellHeight,
                                            key.index, key.colour ? keyColour : nullptr);
  reports.ThrowIfAny("cannot cut '" + path + "' into cells");
  const std::int64_t cells = std::int64_t{sheet.width / cellWidth} * (sheet.height / cellHeight);
  if (count < cells) {
    throw RunError("the cells of '" + path + "' do not fit: the store holds " + std::to_string(PatMax) +
                   " patterns in all");
  }
  if (count == 0) {
    throw RunError("'" + path + "' (" + std::to_string(sheet.width) + " x " + std::to_string(sheet.height) +
                   ") holds no whole cell of " + std::to_string(cellWidth) + " x " + std::to_string(cellHeight));
  }
  return count;
}

PATDARENTRY CellEntry(std::int32_t number, std::int32_t hotX, std::int32_t hotY, const char* name) {
  const PATSLOT& cell = PatSlots[number];
  const auto* header = static_cast<const KELVODIBHEADER*>(cell.info);
  const std::int32_t stride = (header->width + 3) & ~3;
  // A cell's DIB rows run bottom row first through the sheet's rows.
  const std::uint8_t* top = cell.dib + static_cast<std::ptrdiff_t>(cell.rows - 1) * stride;
  return PATDARENTRY{top, -stride, cell.width, cell.rows, cell.key, hotX, hotY, cell.rows, name};
}

}  // namespace kelvo::cli

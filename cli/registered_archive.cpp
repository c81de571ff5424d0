/*
 * Registers a DAR archive in the library's global pattern store and gives the store back when the
 * object ends. ArchiveVersion first checks the header from the file itself, so a missing, short,
 * foreign or too new file gets a precise message before the store is touched. The constructor then
 * empties the store and registers from slot 0, which makes pattern numbers equal slot numbers in
 * CheckDrawable.
 */
#include "cli/registered_archive.h"

#include <cstring>
#include <vector>

#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "cli/library_reports.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::uint32_t kHeaderSize = 8;
constexpr std::size_t kVersionByte = 5;

constexpr int kNewestVersion = 1;

// The version byte. The header is read here first, where the system's
// reason for a failure is at hand, before the library reads the file.
int ArchiveVersion(const std::string& path) {
  const FileBytes file = ReadFileStart(path, kHeaderSize);
  if (!file.bytes) throw RunError(file.error);
  const std::vector<std::uint8_t>& image = *file.bytes;
  // Must come before the signature and version are looked at, as both lie in these 8 bytes.
  if (image.size() < kHeaderSize) {
    throw RunError("'" + path + "' is not a DAR archive (" + std::to_string(image.size()) +
                   " bytes, shorter than its 8-byte header)");
  }
  if (PatCheckDAR(image.data()) < 0) {
    throw RunError("'" + path + "' is not a DAR archive (it does not begin with \"DAR:8\")");
  }
  const int version = image[kVersionByte];
  if (version > kNewestVersion) {
    throw RunError("'" + path + "' is a DAR archive of version " + std::to_string(version) +
                   ", newer than the versions 0 and 1 this kelvo reads");
  }
  return version;
}

}  // namespace

// With a first word of 40, the table starts 40 bytes after the info. The pointer leads into the
// registered pattern's own memory and is good only while that stays registered.
const KELVOCOLOR* ColoursOf(const PATSLOT& slot) {
  const auto* info = static_cast<const std::uint8_t*>(slot.info);
  std::uint32_t tableOffset;
  // Copied out so that the info needs no particular alignment for the read.
  std::memcpy(&tableOffset, info, sizeof tableOffset);
  return reinterpret_cast<const KELVOCOLOR*>(info + tableOffset);
}

RegisteredArchive::RegisteredArchive(const std::string& path)
    : path_(path), version_(ArchiveVersion(path)) {
  const LibraryReports reports;
  PatFreeAll(0);
  count_ = PatEntryDARFile(0, PatMax, path.c_str());
  // Checked before the count, so that a file error is reported with its cause and not as an empty
  // archive.
  reports.ThrowIfAnyFileError("cannot read the patterns of '" + path + "'");
  if (count_ <= 0) {
    throw RunError("'" + path + "' holds no pattern that can be read (empty or damaged archive)");
  }
}

// Constructor and destructor both empty the one shared store, so two of these objects must not be
// alive together.
RegisteredArchive::~RegisteredArchive() { PatFreeAll(0); }

void RegisteredArchive::CheckDrawable(std::int32_t number) const {
  // The count alone is not enough: a slot below it may still have no info.
  if (number >= count_ || PatSlots[number].info == nullptr) {
    throw RunError("'" + path_ + "' has no pattern " + std::to_string(number) + " (it registers " +
                   std::to_string(count_) + ")");
  }
  // The master blitter draws nothing of a deeper pattern on an 8-bit surface.
  if (PatSlots[number].pixelBytes != 1) {
    throw RunError("pattern " + std::to_string(number) + " has " +
                   std::to_string(PatSlots[number].pixelBytes * 8) +
                   " bits per pixel; only 8-bit patterns can be drawn");
  }
}

}  // namespace kelvo::cli

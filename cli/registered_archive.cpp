#include "cli/registered_archive.h"

#include <cstring>
#include <memory>

#include "cli/exit_status.h"
#include "cli/library_reports.h"
#include "kelvo/kelvo.h"

namespace kelvo::cli {
namespace {

constexpr std::uint32_t kHeaderSize = 8;
constexpr std::size_t kVersionByte = 5;

struct FileFree {
  void operator()(void* block) const { PatFreeFile(block); }
};

// The version byte, from the file as the library reads it.
int ArchiveVersion(const std::string& path) {
  const LibraryReports reports;
  std::uint32_t size = 0;
  const std::unique_ptr<std::uint8_t, FileFree> image(
      static_cast<std::uint8_t*>(PatLoadFile(path.c_str(), &size)));
  reports.ThrowIfAny();
  if (!image || size < kHeaderSize || PatCheckDAR(image.get()) < 0) {
    throw RunError("'" + path + "' is not a DAR archive");
  }
  return image.get()[kVersionByte];
}

}  // namespace

const KELVOCOLOR* ColoursOf(const PATSLOT& slot) {
  const auto* info = static_cast<const std::uint8_t*>(slot.info);
  std::uint32_t tableOffset;
  std::memcpy(&tableOffset, info, sizeof tableOffset);
  return reinterpret_cast<const KELVOCOLOR*>(info + tableOffset);
}

RegisteredArchive::RegisteredArchive(const std::string& path)
    : path_(path), version_(ArchiveVersion(path)) {
  const LibraryReports reports;
  PatFreeAll(0);
  count_ = PatEntryDARFile(0, PatMax, path.c_str());
  reports.ThrowIfAny();
  if (count_ <= 0) {
    throw RunError("'" + path + "' holds no pattern that can be read (empty or damaged archive)");
  }
}

RegisteredArchive::~RegisteredArchive() { PatFreeAll(0); }

void RegisteredArchive::CheckDrawable(std::int32_t number) const {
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

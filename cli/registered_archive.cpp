#include "cli/registered_archive.h"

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

RegisteredArchive::RegisteredArchive(const std::string& path) : version_(ArchiveVersion(path)) {
  const LibraryReports reports;
  PatFreeAll(0);
  count_ = PatEntryDARFile(0, PatMax, path.c_str());
  reports.ThrowIfAny();
  if (count_ <= 0) {
    throw RunError("'" + path + "' holds no pattern that can be read (empty or damaged archive)");
  }
}

RegisteredArchive::~RegisteredArchive() { PatFreeAll(0); }

}  // namespace kelvo::cli

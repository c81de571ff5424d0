// An 8-bit BMP through the library's loader.
#include <memory>

#include "cli/indexed_image.h"
#include "cli/library_reports.h"

namespace kelvo::cli {
namespace {

// The library allocated the block, so PatFreeFile releases it rather than delete.
struct FileFree {
  void operator()(void* block) const { PatFreeFile(block); }
};

}  // namespace

ImageResult ReadBmpImageFile(const std::string& path) {
  const LibraryReports reports;
  const std::unique_ptr<std::uint8_t, FileFree> block(
      static_cast<std::uint8_t*>(PatLoadBmpFile(path.c_str())));
  if (!block) return {std::nullopt, "not an uncompressed 8-bit BMP; library: " + reports.Message()};
  // The result is built before block is destroyed, so the bytes are still there while they are
  // read.
  return image::ImageOfBmpBlock(block.get());
}

}  // namespace kelvo::cli

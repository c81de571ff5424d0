/*
 * Turns the part of a surface that a pattern covers into a picture for the clipboard or a PNG
 * file. PatternCover derives the rectangle from the pattern's slot, and CoverImage copies those
 * pixels and the context's colours into an image of its own. The copy and save functions then
 * encode that image, so the surface is locked only while its rows are copied.
 */
#include "app/pattern_cover.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "cli/indexed_image.h"
#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/movable_memory.h"

namespace tintora {
namespace {

namespace platform = kelvo::platform;

// A BMP file less its file header is the clipboard's packed DIB.
constexpr std::size_t kBmpFileHeader = 14;

bool IsEmpty(const KELVORECT& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// The covered pixels, top row first, in the context's colours; none without a surface.
std::optional<kelvo::cli::IndexedImage> CoverImage(KELVO& context, std::int32_t pattern) {
  KELVOSURFACE surface;
  // An empty context is refused first, which keeps the cover at least one pixel each way even when
  // PatternCover falls back to the whole surface. The lock comes last, so no early return leaves
  // it held.
  if (context.width <= 0 || context.height <= 0 || !KelvoLock(&surface, &context)) {
    return std::nullopt;
  }
  const KELVORECT cover = PatternCover(context, pattern);
  kelvo::cli::IndexedImage image;
  image.width = cover.right - cover.left;
  image.height = cover.bottom - cover.top;
  image.pixels.resize(static_cast<std::size_t>(image.width) *
                      static_cast<std::size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    // Pixels are one byte each, and the row offset is computed signed, so a negative pitch steps
    // correctly too.
    const std::uint8_t* line = surface.bits + surface.topOffset +
                               static_cast<std::ptrdiff_t>(cover.top + y) * surface.pitch +
                               cover.left;
    std::memcpy(
        image.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width),
        line, static_cast<std::size_t>(image.width));
  }
  KelvoUnlock(&context);
  for (std::size_t i = 0; i < image.palette.size(); ++i) {
    const KELVOCOLOR& entry = context.colors[i];
    image.palette[i] = {entry.blue, entry.green, entry.red, 0};
  }
  return image;
}

}  // namespace

KELVORECT PatternCover(const KELVO& context, std::int32_t pattern) {
  const KELVORECT whole{0, 0, context.width, context.height};
  if (pattern < 0 || pattern >= PAT_SLOT_CAPACITY) return whole;
  const PATSLOT& slot = PatSlots[pattern];
  if (slot.info == nullptr) return whole;
  // The hot spot lands on the origin, so hotX 8 with width 32 covers columns 0 to 23, and hotX -5
  // covers 5 to 36 if the surface is that wide. Right and bottom are exclusive.
  const KELVORECT cover{std::max(-slot.hotX, 0), std::max(-slot.hotY, 0),
                        std::min(slot.width - slot.hotX, context.width),
                        std::min(slot.rows - slot.hotY, context.height)};
  return IsEmpty(cover) ? whole : cover;
}

bool CopyPatternCover(KELVO& context, std::int32_t pattern) {
  const std::optional<kelvo::cli::IndexedImage> image = CoverImage(context, pattern);
  if (!image) return false;
  const std::vector<std::uint8_t> bmp = kelvo::cli::EncodeBmp(*image);
  const std::size_t size = bmp.size() - kBmpFileHeader;
  platform::MovableHandle block = platform::AllocateMovable(size);
  if (block == nullptr) return false;
  void* dib = platform::LockMovable(block);
  if (dib == nullptr) {
    platform::FreeMovable(block);
    return false;
  }
  std::memcpy(dib, bmp.data() + kBmpFileHeader, size);
  platform::UnlockMovable(block);
  // Once the clipboard has taken the block it must not be freed here; after a refusal it is still
  // ours.
  if (platform::SetClipboardDib(block)) return true;
  platform::FreeMovable(block);
  return false;
}

bool SavePatternCover(KELVO& context, std::int32_t pattern, const std::string& fileName) {
  const std::optional<kelvo::cli::IndexedImage> image = CoverImage(context, pattern);
  if (!image) return false;
  const std::vector<std::uint8_t> png = kelvo::cli::EncodePng(*image);
  platform::OutputFile file;
  // Each step runs only if the one before it succeeded, so an empty encoding never opens the file.
  return !png.empty() && file.Open(fileName.c_str()) && file.Write(png.data(), png.size()) &&
         file.Commit();
}

}  // namespace tintora

// Bitmaps cut into patterns: a BMP file or a bitmap resource, whole or as a
// sheet of equal cells numbered row by row from the top. The bitmap stays
// in memory as the cells' source and DIB rows; each cell gets runs of its own.
#include <cstdio>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/bitmap_cells.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/sheet_runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/resources.h"

namespace kelvo::pattern {
namespace {

constexpr std::uint32_t kBmpInfoSize = 40;

// An 8-bit, uncompressed, bottom-up bitmap image: header, colour table, rows.
struct Bitmap {
  KELVODIBHEADER header;
  const KELVOCOLOR* colours;
  std::uint32_t colourCount;
  std::uint8_t* rows;
  std::int64_t stride;
};

// Checks an image whose extent is `size` bytes and says where its parts lie.
// Only the one form the cells can point into is taken.
bool Describe(void* image, std::size_t size, Bitmap& bitmap) {
  if (size < kBmpInfoSize) return false;
  std::memcpy(&bitmap.header, image, sizeof bitmap.header);
  const KELVODIBHEADER& h = bitmap.header;
  if (h.size < kBmpInfoSize || h.bitCount != 8 || h.compression != KELVO_BI_RGB || h.width <= 0 ||
      h.height <= 0) {
    return false;
  }
  bitmap.colourCount = h.clrUsed == 0 || h.clrUsed > 256 ? 256 : h.clrUsed;
  bitmap.stride = (std::int64_t{h.width} * 8 + 31) / 32 * 4;
  const std::uint64_t rowsAt = std::uint64_t{h.size} + std::uint64_t{h.clrUsed == 0 ? 256 : h.clrUsed} * 4;
  if (rowsAt + static_cast<std::uint64_t>(bitmap.stride) * static_cast<std::uint64_t>(h.height) > size) {
    return false;
  }
  auto* bytes = static_cast<std::uint8_t*>(image);
  bitmap.colours = reinterpret_cast<const KELVOCOLOR*>(bytes + h.size);
  bitmap.rows = bytes + rowsAt;
  return true;
}

std::int32_t KeyOfColour(const Bitmap& bitmap, const std::uint8_t* keyColor) {
  for (std::uint32_t i = 0; i < bitmap.colourCount; ++i) {
    const KELVOCOLOR& c = bitmap.colours[i];
    if (c.blue == keyColor[0] && c.green == keyColor[1] && c.red == keyColor[2]) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

// Every reader of a pattern's colour table takes 256 entries from `info`, so
// a bitmap whose own table is shorter gets a copy of its header followed by
// a whole table, the entries it lacks black (as the BMP file loader makes
// them). Null when memory is short.
void* WholeTableInfo(const void* image, const Bitmap& bitmap) {
  const std::size_t headerBytes = bitmap.header.size;
  auto* info = static_cast<std::uint8_t*>(
      // Whole words, since it heads the cells' block of runs.
      platform::AllocateBlock((headerBytes + kColourTableBytes + 3) / 4 * 4, platform::BlockFill::Zeroed));
  if (info == nullptr) return nullptr;
  std::memcpy(info, image, headerBytes);
  std::memcpy(info + headerBytes, bitmap.colours, std::size_t{bitmap.colourCount} * sizeof(KELVOCOLOR));
  KELVODIBHEADER header;
  std::memcpy(&header, info, sizeof header);
  header.clrUsed = 256;
  header.clrImportant = 256;
  std::memcpy(info, &header, sizeof header);
  return info;
}

// Fills the slots first.. with the cells; returns how many were made, or -1
// when their runs could not be built (every slot is filled and counted).
// With `wholeTable`, the cells share a copy of it kept at the start of their
// block of runs as their `info`.
std::int32_t FillCells(std::int32_t first, std::int32_t count, std::int32_t s, void* image,
                       const void* wholeTable, const Bitmap& bitmap, std::int32_t cellWidth,
                       std::int32_t cellHeight, std::int32_t key) {
  const std::int32_t columns = bitmap.header.width / cellWidth;
  // The cells of one bitmap share one colour map.
  KelvoColorMap* map = KelvoColorMapNew();
  std::int32_t made = 0;
  for (; made < count; ++made) {
    const std::int32_t left = made % columns * cellWidth;
    const std::int32_t top = made / columns * cellHeight;
    PATSLOT& slot = PatSlots[first + made];
    slot = PATSLOT{};
    slot.info = image;
    slot.dib = bitmap.rows + (bitmap.header.height - top - cellHeight) * bitmap.stride + left;
    slot.source = static_cast<std::uint16_t>(s);
    slot.width = static_cast<std::int16_t>(cellWidth);
    slot.rows = static_cast<std::int16_t>(cellHeight);
    slot.visibleRows = slot.rows;
    slot.pixelBytes = 1;
    slot.key = key == -2 ? slot.dib[cellWidth - 1] : key;
    ++PatSources[s].refCount;
    slot.colorMap = KelvoColorMapAddRef(map);
  }
  KelvoColorMapRelease(map);
  PATSOURCE& source = PatSources[s];
  const std::size_t headBytes = wholeTable != nullptr ? platform::BlockSize(wholeTable) : 0;
  if (!BuildSheetRuns(PatSlots + first, count, static_cast<std::ptrdiff_t>(bitmap.stride), source, wholeTable, headBytes)) return -1;
  if (wholeTable != nullptr) {
    for (std::int32_t i = 0; i < count; ++i) PatSlots[first + i].info = source.data;
  }
  return made;
}

}  // namespace

bool AdmitCells(std::int32_t first, std::int32_t& maxCount, const char* name, std::int32_t& result) {
  result = 0;
  if (first < 0 || static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(maxCount) >
                       static_cast<std::uint32_t>(PatMax)) {
    KelvoError(KELVO_ERR_TOO_MANY_PATTERNS, "PatEntryDAR");
    if (first < 0) return false;
    maxCount = PatMax - first;
    if (maxCount <= 0) return false;
  }
  if (PatFindSource() < 0 || PatCount >= static_cast<std::uint32_t>(PatMax)) {
    result = RefuseCells(KELVO_ERR_TOO_MANY_PATTERNS, name);
    return false;
  }
  return maxCount > 0;
}

std::int32_t RefuseCells(std::int32_t code, const char* name) {
  char subject[4200];
  if (KELVO_IS_RESOURCE_ID(name)) {
    std::snprintf(subject, sizeof subject, "PatEntryID(#%d)",
                  static_cast<int>(reinterpret_cast<std::uintptr_t>(name)));
  } else {
    std::snprintf(subject, sizeof subject, "PatEntryName('%s')", name);
  }
  KelvoError(code, subject);
  return 0;
}

std::int32_t EntryCells(std::int32_t first, std::int32_t maxCount, const char* name, void* image,
                        std::size_t size, bool fromResource, std::int32_t cellWidth,
                        std::int32_t cellHeight, std::int32_t key, const std::uint8_t* keyColor) {
  // A file image is the source's own memory; a resource is the module's.
  void* const ownImage = fromResource ? nullptr : image;
  Bitmap bitmap;
  if (image == nullptr || !Describe(image, size, bitmap)) {
    // A resource in a form that cells cannot point into is as good as absent.
    PatFreeFile(ownImage);
    return RefuseCells(fromResource ? KELVO_ERR_RESOURCE_NOT_FOUND : KELVO_ERR_FILE_OPEN, name);
  }
  if (cellWidth == 0) cellWidth = bitmap.header.width;
  if (cellHeight == 0) cellHeight = bitmap.header.height;
  // The slot's sizes are signed 16-bit: a larger cell fits no slot.
  const bool cellsFit = cellWidth > 0 && cellHeight > 0 && cellWidth <= INT16_MAX && cellHeight <= INT16_MAX;
  const std::int64_t cells =
      cellsFit ? std::int64_t{bitmap.header.width / cellWidth} * (bitmap.header.height / cellHeight) : 0;
  const auto n = static_cast<std::int32_t>(cells < maxCount ? cells : maxCount);
  if (n == 0) {
    PatFreeFile(ownImage);
    return 0;
  }
  // The file loader always gives a whole table; a resource may not have one.
  void* wholeTable = nullptr;
  if (fromResource && bitmap.colourCount < 256) {
    wholeTable = WholeTableInfo(image, bitmap);
    if (wholeTable == nullptr) {
      PatFreeFile(ownImage);
      return RefuseCells(KELVO_ERR_OUT_OF_MEMORY, name);
    }
  }

  PrepareSlots(first, first + n);
  // Taken only now: freeing the target slots may end the source they held
  // and lower PatSourceEnd below it. It is never -1 here, since freeing
  // slots only frees sources.
  const std::int32_t s = PatFindSource();
  PATSOURCE& source = PatSources[s];
  source.kind = fromResource ? PatSrcResBitmap : PatSrcFileBitmap;
  source.refCount = 0;
  source.resource = nullptr;
  source.data = nullptr;
  if (keyColor != nullptr) key = KeyOfColour(bitmap, keyColor);
  const std::int32_t made = FillCells(first, n, s, image, wholeTable, bitmap, cellWidth, cellHeight, key);
  if (s == PatSourceEnd) ++PatSourceEnd;
  if (made != n) {
    // A cell without runs: every slot this call filled goes, and the bitmap with the last.
    for (std::int32_t i = first + n - 1; i >= first; --i) PatFree(i);
    TrimFreeSlots();
  }
  platform::FreeBlock(wholeTable);
  return made == n ? n : RefuseCells(KELVO_ERR_OUT_OF_MEMORY, name);
}

}  // namespace kelvo::pattern

extern "C" {

const void* KelvoLockResource(const char* type, const char* name) {
  const KELVOMODULE module = KelvoResourceModule != nullptr ? KelvoResourceModule : KelvoMainModule();
  const auto data = kelvo::platform::FindResource(module, type, name);
  return data.empty() ? nullptr : data.data();
}

int32_t PatEntryBitmap(int32_t first, int32_t maxCount, const char* name, int32_t fromResource,
                       int32_t cellWidth, int32_t cellHeight, int32_t key, const uint8_t* keyColor) {
  using namespace kelvo::pattern;
  int32_t refused;
  if (!AdmitCells(first, maxCount, name, refused)) return refused;
  if (fromResource) {
    void* image = const_cast<void*>(KelvoLockResource(KELVO_RT_BITMAP, name));
    return EntryCells(first, maxCount, name, image, kelvo::platform::ResourceBytesFrom(image), true,
                      cellWidth, cellHeight, key, keyColor);
  }
  void* image = name != nullptr ? PatLoadBmpFile(name) : nullptr;
  return EntryCells(first, maxCount, name, image, kelvo::platform::BlockSize(image), false, cellWidth,
                    cellHeight, key, keyColor);
}

int32_t PatEntryCells(const char* name, int32_t cellWidth, int32_t cellHeight, int32_t key) {
  const auto before = static_cast<int32_t>(PatCount);
  const int32_t n = PatEntryBitmap(before, PatMax - before, name, 1, cellWidth, cellHeight, key, nullptr);
  return n > 0 ? before : 0;
}

int32_t PatEntryImage(const char* name, int32_t key) { return PatEntryCells(name, 0, 0, key); }

}  // extern "C"

// PatLoadBmpFile: an uncompressed 8-bit BMP file as one block holding a
// 40-byte info header, a 1024-byte colour table and the rows bottom row first.
// The colour table follows the info header, whatever its size (40 bytes, or
// 108 and 124 for the later versions that image tools write by default), and
// the rows lie at the file header's pixel offset. Every size is checked
// against the file's own size before anything is allocated, so a hostile
// header can neither overflow nor make the loader read past the file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kelvo/core/notice.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

namespace kelvo::pattern {
namespace {

constexpr std::uint64_t kFileHeaderSize = 14;
constexpr std::uint64_t kInfoSize = 40;
constexpr std::uint64_t kHeadersSize = kFileHeaderSize + kInfoSize;
constexpr std::uint64_t kTableSize = 1024;
constexpr std::uint64_t kRowsStart = kInfoSize + kTableSize;

std::uint32_t Read32(const std::uint8_t* at) {
  return at[0] | std::uint32_t{at[1]} << 8 | std::uint32_t{at[2]} << 16 |
         std::uint32_t{at[3]} << 24;
}
std::uint16_t Read16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}
void Write32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Where the parts of the file lie, all within its size.
struct Placement {
  std::uint64_t tableStart;  // just after the info header
  std::uint64_t tableBytes;
  std::uint64_t pixelOffset;
  std::uint64_t rowBytes;    // all rows
};

bool Place(const std::uint8_t* headers, std::uint64_t fileSize, Placement& place) {
  const std::uint8_t* info = headers + kFileHeaderSize;
  const std::uint32_t infoSize = Read32(info);
  const auto width = static_cast<std::int32_t>(Read32(info + 4));
  const auto height = static_cast<std::int32_t>(Read32(info + 8));
  const std::uint16_t planes = Read16(info + 12);
  const std::uint16_t bitCount = Read16(info + 14);
  const std::uint32_t compression = Read32(info + 16);
  const std::uint32_t colorsUsed = Read32(info + 32);
  // A shorter header is the older form, whose fields lie elsewhere.
  if (infoSize < kInfoSize) return false;
  if (compression != 0 || planes != 1 || bitCount != 8 || width <= 0 || height == 0) return false;

  const std::uint64_t rows = height < 0 ? -std::int64_t{height} : std::int64_t{height};
  const std::uint64_t stride = (std::uint64_t{bitCount} * static_cast<std::uint32_t>(width) / 8 + 3) &
                               ~std::uint64_t{3};
  place.rowBytes = stride * rows;
  place.pixelOffset = Read32(headers + 10);

  // A table that would reach the pixels stops at the last whole entry before them.
  const std::uint64_t entries = colorsUsed == 0 || colorsUsed > 256 ? 256 : colorsUsed;
  place.tableStart = kFileHeaderSize + infoSize;
  place.tableBytes = entries * 4;
  if (place.tableStart + place.tableBytes >= place.pixelOffset) {
    if (place.pixelOffset < place.tableStart) return false;
    place.tableBytes = (place.pixelOffset - place.tableStart) & ~std::uint64_t{3};
  }
  return place.tableStart + place.tableBytes <= fileSize &&
         place.pixelOffset + place.rowBytes <= fileSize;
}

// Why Place refused a file's headers.
void NoticeUnplaced(const char* path, const std::uint8_t* info) {
  const unsigned bitCount = Read16(info + 14);
  const unsigned compression = Read32(info + 16);
  if (bitCount != 8 || compression != 0) {
    Notice("PatLoadBmpFile",
           "'%s' is not an uncompressed 8-bit BMP file (%u bits per pixel, compression %u)", path,
           bitCount, compression);
  } else {
    Notice("PatLoadBmpFile", "'%s' is truncated or damaged (its headers do not fit its size)",
           path);
  }
}

// A top-down file's rows are turned over, so that the image is bottom-up as
// cell positions and the pixel forms assume.
void StoreBottomUp(std::uint8_t* block, const Placement& place) {
  const auto height = static_cast<std::int32_t>(Read32(block + 8));
  if (height >= 0) return;
  const std::uint64_t rows = static_cast<std::uint64_t>(-std::int64_t{height});
  const std::uint64_t stride = place.rowBytes / rows;
  std::uint8_t* top = block + kRowsStart;
  std::uint8_t* bottom = top + (rows - 1) * stride;
  for (; top < bottom; top += stride, bottom -= stride) std::swap_ranges(top, top + stride, bottom);
  Write32(block + 8, static_cast<std::uint32_t>(rows));
}

// Reads the colour table and the rows to their places in the block: in one
// read where a whole table lies just before the rows, as in most files.
bool ReadTableAndRows(platform::InputFile& file, const Placement& place, std::uint8_t* block) {
  const auto tableBytes = static_cast<std::size_t>(place.tableBytes);
  const auto rowBytes = static_cast<std::size_t>(place.rowBytes);
  if (tableBytes == kTableSize && place.pixelOffset == place.tableStart + kTableSize) {
    return file.ReadAt(place.tableStart, block + kInfoSize, tableBytes + rowBytes) == tableBytes + rowBytes;
  }
  return file.ReadAt(place.tableStart, block + kInfoSize, tableBytes) == tableBytes &&
         file.ReadAt(place.pixelOffset, block + kRowsStart, rowBytes) == rowBytes;
}

// The colour table and the rows are read straight to their places in the
// block, so that nothing is zeroed or moved but the entries the file lacks.
void* Load(platform::InputFile& file, const char* path, std::uint64_t fileSize) {
  std::uint8_t headers[kHeadersSize];
  if (file.ReadFromStart(headers, sizeof headers) < sizeof headers) {
    return Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  }
  const std::uint16_t type = Read16(headers);
  if (type != 0x4D42 && type != 0x424D) {
    Notice("PatLoadBmpFile", "'%s' is not a BMP file (it does not begin with \"BM\")", path);
    return Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  }
  Placement place;
  if (!Place(headers, fileSize, place)) {
    NoticeUnplaced(path, headers + kFileHeaderSize);
    return Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  }

  const std::uint64_t imageBytes = kRowsStart + place.rowBytes;
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(static_cast<std::size_t>(imageBytes)));
  if (!block) return Fail(KELVO_ERR_OUT_OF_MEMORY, path, nullptr);
  const auto tableBytes = static_cast<std::size_t>(place.tableBytes);
  if (!ReadTableAndRows(file, place, block)) {
    platform::FreeBlock(block);
    return Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  }
  // Entries the file does not supply are black.
  std::memset(block + kInfoSize + tableBytes, 0, kTableSize - tableBytes);
  std::memcpy(block, headers + kFileHeaderSize, kInfoSize);
  Write32(block, kInfoSize);
  StoreBottomUp(block, place);
  Write32(block + 32, 256);  // biClrUsed
  Write32(block + 36, 256);  // biClrImportant
  return block;
}

}  // namespace
}  // namespace kelvo::pattern

extern "C" void* PatLoadBmpFile(const char* path) {
  kelvo::platform::InputFile file;
  if (!file.Open(path)) {
    kelvo::Notice("PatLoadBmpFile", "cannot open '%s': %s", path ? path : "",
                  std::strerror(static_cast<int>(file.LastError())));
    return nullptr;
  }
  const std::int64_t size = file.Size();
  if (size < 0) return kelvo::Fail(KELVO_ERR_FILE_OPEN, path, nullptr);
  return kelvo::pattern::Load(file, path, static_cast<std::uint64_t>(size));
}

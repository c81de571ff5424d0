// PatWriteDARFile: patterns given as rows of 8-bit pixels, written as a
// version 1 archive whose every entry's pixel data starts at a multiple of 4
// from the image's start, so that readers can use the rows in place.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"

namespace kelvo::pattern {
namespace {

constexpr const char* kSubject = "PatWriteDARFile";
constexpr std::size_t kTableStart = 12;
constexpr std::size_t kEntriesStart = kTableStart + 1024;
// Width, rows, pitch, key, hot spot and visible rows.
constexpr std::size_t kFixedHeader = 14;
constexpr std::size_t kMaxNameBytes = 253;  // the name field's length byte counts itself and the zero
constexpr std::int32_t kMaxSide = 32767;
constexpr std::size_t kMaxPitch = 0xFFFF;

struct BlockFree {
  void operator()(void* block) const { platform::FreeBlock(block); }
};
using Block = std::unique_ptr<std::uint8_t, BlockFree>;

Block NewBlock(std::size_t size, platform::BlockFill fill = platform::BlockFill::Uninitialised) {
  return Block(static_cast<std::uint8_t*>(platform::AllocateBlock(size, fill)));
}

const std::uint8_t* PictureRow(const PATDARENTRY& entry, std::int32_t y) {
  return entry.pixels + static_cast<std::ptrdiff_t>(y) * entry.stride;
}

bool KeyOccurs(const PATDARENTRY& entry) {
  if (entry.key < 0) return false;
  for (std::int32_t y = 0; y < entry.rows; ++y) {
    if (std::memchr(PictureRow(entry, y), entry.key, static_cast<std::size_t>(entry.width)))
      return true;
  }
  return false;
}

bool IsValid(const PATDARENTRY& entry) {
  return entry.pixels && entry.width >= 1 && entry.width <= kMaxSide && entry.rows >= 1 &&
         entry.rows <= kMaxSide && entry.visibleRows >= 0 && entry.visibleRows <= entry.rows &&
         entry.key >= -1 && entry.key <= 255 && entry.hotX >= INT16_MIN &&
         entry.hotX <= INT16_MAX && entry.hotY >= INT16_MIN && entry.hotY <= INT16_MAX &&
         (!entry.name || std::strlen(entry.name) <= kMaxNameBytes);
}

// Header length after the 2-byte length field. With a name, the header holds
// the name field and the bits-per-pixel byte with its three extra bytes; an
// entry without one stops after the visible rows, so that its name reads
// back as none. Padding makes the length 2 more than a multiple of 4, which
// with the length field keeps the pixel data aligned.
std::size_t HeaderLength(const PATDARENTRY& entry) {
  if (!entry.name) return kFixedHeader;
  const std::size_t needed = kFixedHeader + (std::strlen(entry.name) + 2) + 4;
  return ((needed + 2 + 3) & ~std::size_t{3}) - 2;
}

// Runs of one picture row, for the rows of an entry whose key occurs; room
// for the widest entry's runs is made once.
class RowRuns {
 public:
  bool Reserve(std::int32_t width) {
    block_ = NewBlock(RowRunCapacity(static_cast<std::uint32_t>(width)) * sizeof(std::uint32_t));
    return block_ != nullptr;
  }
  std::size_t Make(const std::uint8_t* pixels, const PATDARENTRY& entry) {
    count_ = MakeRowRuns(pixels, static_cast<std::uint32_t>(entry.width), entry.key, Runs());
    return RowRunBytes(Runs(), count_);
  }
  void Write(const std::uint8_t* pixels, std::uint8_t* out) {
    WriteRowRuns(Runs(), count_, pixels, out);
  }

 private:
  std::uint32_t* Runs() { return reinterpret_cast<std::uint32_t*>(block_.get()); }
  Block block_;
  std::size_t count_ = 0;
};

struct Layout {
  bool keyed;
  std::size_t headerLength;
  std::size_t pitch;
};

Layout Measure(const PATDARENTRY& entry, RowRuns& runs) {
  Layout layout{KeyOccurs(entry), HeaderLength(entry), 0};
  if (!layout.keyed) {
    layout.pitch = PlainPitch(static_cast<std::uint32_t>(entry.width));
    return layout;
  }
  for (std::int32_t y = 0; y < entry.rows; ++y) {
    layout.pitch = std::max(layout.pitch, runs.Make(PictureRow(entry, y), entry));
  }
  return layout;
}

void Put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutSigned16(std::uint8_t* at, std::int32_t value) { Put16(at, static_cast<std::uint16_t>(value)); }

// Writes the entry at `at` (zeroed memory) and returns its size.
std::size_t WriteEntry(const PATDARENTRY& entry, const Layout& layout, RowRuns& runs,
                       std::uint8_t* at) {
  Put16(at, static_cast<std::uint32_t>(layout.headerLength));
  std::uint8_t* header = at + 2;
  Put16(header, static_cast<std::uint32_t>(entry.width));
  Put16(header + 2, static_cast<std::uint32_t>(entry.rows));
  Put16(header + 4, static_cast<std::uint32_t>(layout.pitch));
  PutSigned16(header + 6, entry.key);
  PutSigned16(header + 8, entry.hotX);
  PutSigned16(header + 10, entry.hotY);
  Put16(header + 12, static_cast<std::uint32_t>(entry.visibleRows));
  if (entry.name) {
    const std::size_t nameBytes = std::strlen(entry.name);
    header[kFixedHeader] = static_cast<std::uint8_t>(nameBytes + 2);
    std::memcpy(header + kFixedHeader + 1, entry.name, nameBytes);
    header[kFixedHeader + nameBytes + 2] = 8;  // bits per pixel
  }

  // Stored rows go bottom row first.
  std::uint8_t* rows = header + layout.headerLength;
  for (std::int32_t stored = 0; stored < entry.rows; ++stored) {
    const std::uint8_t* pixels = PictureRow(entry, entry.rows - 1 - stored);
    std::uint8_t* out = rows + static_cast<std::size_t>(stored) * layout.pitch;
    if (layout.keyed) {
      runs.Make(pixels, entry);
      runs.Write(pixels, out);
    } else {
      WritePlainRow(pixels, static_cast<std::uint32_t>(entry.width), out);
    }
  }
  return 2 + layout.headerLength + static_cast<std::size_t>(entry.rows) * layout.pitch;
}

void WriteArchiveHeader(const KELVOCOLOR* colors, std::int32_t count, std::uint8_t* image) {
  std::memcpy(image, "DAR:8", 5);
  image[5] = 1;  // version: entry headers carry their length
  Put16(image + 6, static_cast<std::uint32_t>(count));
  image[8] = 4;  // from this field to the colour table
  std::memcpy(image + kTableStart, colors, 1024);
}

}  // namespace
}  // namespace kelvo::pattern

extern "C" int32_t PatWriteDARFile(const char* path, const KELVOCOLOR* colors,
                                   const PATDARENTRY* entries, int32_t count) {
  using namespace kelvo::pattern;
  if (!path || !colors || !entries || count < 1 || count > 0xFFFF) {
    return kelvo::Fail(KELVO_ERR_INVALID_HANDLE, kSubject, 0);
  }
  for (int32_t i = 0; i < count; ++i) {
    if (!IsValid(entries[i])) return kelvo::Fail(KELVO_ERR_INVALID_HANDLE, kSubject, 0);
  }

  std::int32_t widest = 0;
  for (int32_t i = 0; i < count; ++i) widest = std::max(widest, entries[i].width);
  RowRuns runs;
  const Block layoutBlock = NewBlock(sizeof(Layout) * static_cast<std::size_t>(count));
  if (!layoutBlock || !runs.Reserve(widest)) {
    return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, kSubject, 0);
  }
  Layout* layouts = reinterpret_cast<Layout*>(layoutBlock.get());

  std::uint64_t size = kEntriesStart;
  for (int32_t i = 0; i < count; ++i) {
    layouts[i] = Measure(entries[i], runs);
    if (layouts[i].pitch > kMaxPitch) return kelvo::Fail(KELVO_ERR_INVALID_HANDLE, kSubject, 0);
    size += 2 + layouts[i].headerLength +
            std::uint64_t{layouts[i].pitch} * static_cast<std::uint32_t>(entries[i].rows);
  }
  if (size > SIZE_MAX) return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, kSubject, 0);
  const Block image = NewBlock(static_cast<std::size_t>(size), kelvo::platform::BlockFill::Zeroed);
  if (!image) return kelvo::Fail(KELVO_ERR_OUT_OF_MEMORY, kSubject, 0);

  WriteArchiveHeader(colors, count, image.get());
  std::size_t at = kEntriesStart;
  for (int32_t i = 0; i < count; ++i) {
    at += WriteEntry(entries[i], layouts[i], runs, image.get() + at);
  }
  if (!kelvo::platform::WriteWholeFile(path, image.get(), at)) {
    return kelvo::Fail(KELVO_ERR_FILE_OPEN, path, 0);
  }
  return 1;
}

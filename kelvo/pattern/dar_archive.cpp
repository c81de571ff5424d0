// DAR archives: registering their entries as patterns that point into the
// archive image.
//
// The image: "DAR:8", a version byte (0: 8-byte entry headers; 1: each
// header preceded by its 16-bit length), a 16-bit entry count, the table
// offset field (4), a 1024-byte colour table, then the entries back to back,
// each a header and `rows` x `pitch` bytes of pixel data in the DAR pixel
// form. All values little-endian.
//
// An archive is outside input: every entry is checked against the image,
// down to each row's runs, before any slot is touched, and an archive that
// fails is treated as no archive at all. A pattern that passes can be walked
// by the blitters without leaving its rows.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "kelvo/core/notice.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/files.h"
#include "kelvo/platform/memory.h"
#include "kelvo/platform/resources.h"

namespace kelvo::pattern {
namespace {

constexpr std::size_t kHeaderSize = 8;
constexpr std::size_t kEntriesOffset = 12 + 1024;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int16_t S16(const std::uint8_t* p) { return static_cast<std::int16_t>(U16(p)); }

struct Entry {
  std::uint8_t* data;
  std::int16_t width, rows, visibleRows, hotX, hotY;
  std::int32_t pitch, key;
  const char* name;
  std::uint8_t pixelBytes;
  std::array<std::uint8_t, 3> extra;
};

// Reads the entry at `pos` and moves `pos` past it; false if the entry is
// malformed or reaches past the image. Its rows are checked apart.
bool ReadEntry(std::uint8_t* image, std::size_t size, int version, std::size_t& pos, Entry& e) {
  e = Entry{};
  std::size_t length = 8;
  if (version == 1) {
    if (size - pos < 2) return false;
    length = U16(image + pos);
    pos += 2;
    if (length < 8) return false;
  }
  if (size - pos < length) return false;
  const std::uint8_t* h = image + pos;
  e.width = S16(h);
  e.rows = S16(h + 2);
  e.pitch = U16(h + 4);
  e.key = S16(h + 6);
  e.visibleRows = e.rows;
  e.pixelBytes = 1;
  if (e.width < 1 || e.rows < 1) return false;
  if (length >= 14) {
    e.hotX = S16(h + 8);
    e.hotY = S16(h + 10);
    e.visibleRows = S16(h + 12);
    if (e.visibleRows < 0 || e.visibleRows > e.rows) return false;
  }
  if (length >= 16) {
    // The name field may reach past the header into the bytes after it;
    // its zero byte must lie inside the field and inside the image.
    const std::size_t nameField = h[14];
    if (nameField < 2) return false;
    const std::size_t nameBytes = std::min(nameField - 1, size - (pos + 15));
    if (std::memchr(h + 15, 0, nameBytes) == nullptr) return false;
    e.name = reinterpret_cast<const char*>(h + 15);
    if (length >= nameField + 18) {
      const std::uint8_t bits = h[14 + nameField];
      if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return false;
      e.pixelBytes = bits / 8;
      std::memcpy(e.extra.data(), h + 15 + nameField, 3);
    }
  }
  pos += length;
  const std::size_t bytes = static_cast<std::size_t>(e.rows) * static_cast<std::size_t>(e.pitch);
  if (size - pos < bytes) return false;
  e.data = image + pos;
  pos += bytes;
  return true;
}

bool RowsAreWellFormed(const Entry& e) {
  return e.rows <= 0 || kelvo::pattern::RowsAreWellFormed(e.data, static_cast<std::size_t>(e.pitch),
                                                           static_cast<std::size_t>(e.rows),
                                                           static_cast<std::uint32_t>(e.width), e.pixelBytes);
}

// Which operation registers the archive and what to call it in a notice:
// its path, its resource name, or where an image handed in lies.
struct Origin {
  const char* operation;
  const char* name;
};

// Reads and checks the first `count` entries, rows and all, into `entries`:
// registration takes them from there once all are known to be sound.
bool EntriesAreSound(std::uint8_t* image, std::size_t size, int version, int count,
                     const Origin& origin, Entry* entries) {
  if (size < kEntriesOffset) {
    Notice(origin.operation, "'%s' is truncated: %zu bytes end inside its colour table",
           origin.name, size);
    return false;
  }
  std::uint32_t tableOffset;
  std::memcpy(&tableOffset, image + kTableOffsetField, 4);
  if (tableOffset != 4) {
    Notice(origin.operation, "'%s' is damaged: its table offset field is %u, not 4", origin.name,
           tableOffset);
    return false;
  }
  std::size_t pos = kEntriesOffset;
  for (int i = 0; i < count; ++i) {
    if (!ReadEntry(image, size, version, pos, entries[i]) || !RowsAreWellFormed(entries[i])) {
      Notice(origin.operation,
             "'%s' is truncated or damaged: entry %d of %d reaches past its %zu bytes or has "
             "malformed rows",
             origin.name, i, count, size);
      return false;
    }
  }
  return true;
}

std::int32_t Register(std::int32_t first, std::int32_t maxCount, std::uint8_t kind,
                      std::uint8_t* image, std::size_t size, const Origin& origin) {
  if (first < 0 || first >= PatMax) {
    Notice(origin.operation, "pattern number %d is outside 0..%d", first, PatMax - 1);
    return 0;
  }
  if (image == nullptr || size < kHeaderSize) {
    Notice(origin.operation, "'%s' is not a DAR archive (%zu bytes, shorter than its 8-byte header)",
           origin.name, image == nullptr ? 0 : size);
    return 0;
  }
  std::int32_t n = PatCheckDAR(image);
  if (n <= 0) {
    Notice(origin.operation,
           n < 0 ? "'%s' is not a DAR archive (it does not begin with \"DAR:8\")"
                 : "'%s' is a DAR archive without entries",
           origin.name);
    return 0;
  }
  n = std::min({n, maxCount, PatMax - first});
  if (n <= 0) return 0;
  const int version = image[5];
  if (version > 1) {
    Notice(origin.operation,
           "'%s' is a DAR archive of version %d, newer than the versions 0 and 1 this library reads",
           origin.name, version);
    return Fail(KELVO_ERR_UNKNOWN_DAR_VERSION, "PatEntryDAR...", 0);
  }
  const std::unique_ptr<Entry[]> entries(new (std::nothrow) Entry[static_cast<std::size_t>(n)]);
  if (!entries) return Fail(KELVO_ERR_OUT_OF_MEMORY, origin.operation, 0);
  if (!EntriesAreSound(image, size, version, n, origin, entries.get())) return 0;

  PrepareSlots(first, first + n);
  const std::int32_t s = PatFindSource();
  if (s < 0) {
    Notice(origin.operation,
           "the store is full: all %d pattern sources are in use, so '%s' cannot be registered "
           "(free the patterns of an archive or bitmap first)",
           PAT_SOURCE_CAPACITY - 1, origin.name);
    // The target slots stay free, but PatCount is not left raised over them.
    TrimFreeSlots();
    return 0;
  }
  // Entries of one pixel size share one colour map.
  std::array<KelvoColorMap*, 4> maps;
  for (KelvoColorMap*& map : maps) map = KelvoColorMapNew();
  PATSOURCE& source = PatSources[s];
  source.kind = kind;
  source.data = image;
  source.resource = nullptr;
  source.refCount = n;
  for (std::int32_t i = 0; i < n; ++i) {
    const Entry& e = entries[i];
    PATSLOT& slot = PatSlots[first + i];
    slot = PATSLOT{};
    slot.info = image + kTableOffsetField;
    slot.runs = e.data;
    slot.source = static_cast<std::uint16_t>(s);
    slot.width = e.width;
    slot.rows = e.rows;
    slot.visibleRows = e.visibleRows;
    slot.pitch = e.pitch;
    slot.key = e.key;
    slot.hotX = e.hotX;
    slot.hotY = e.hotY;
    slot.name = e.name;
    slot.pixelBytes = e.pixelBytes;
    std::copy(e.extra.begin(), e.extra.end(), slot.extra);
    slot.colorMap = KelvoColorMapAddRef(maps[e.pixelBytes - 1]);
  }
  for (KelvoColorMap* map : maps) KelvoColorMapRelease(map);
  if (s == PatSourceEnd) ++PatSourceEnd;
  return n;
}

// first + maxCount against PatMax, as unsigned 32-bit values: true when
// registration may go on, with maxCount cut to what fits.
bool FitSlots(std::int32_t first, std::int32_t& maxCount, const char* subject) {
  const std::uint32_t end = static_cast<std::uint32_t>(first) + static_cast<std::uint32_t>(maxCount);
  if (end <= static_cast<std::uint32_t>(PatMax)) return true;
  KelvoError(KELVO_ERR_TOO_MANY_PATTERNS, subject);
  maxCount = PatMax - first;
  return maxCount > 0;
}

}  // namespace
}  // namespace kelvo::pattern

extern "C" {

int32_t PatCheckDAR(const uint8_t* image) {
  if (image == nullptr || std::memcmp(image, "DAR:8", 5) != 0) return -1;
  return kelvo::pattern::U16(image + 6);
}

int32_t PatEntryDARBlock(int32_t first, int32_t maxCount, uint8_t kind, uint8_t* image) {
  std::size_t size = kelvo::platform::BlockSize(image);
  if (size == 0) size = kelvo::platform::ResourceBytesFrom(image);
  char name[48];
  std::snprintf(name, sizeof name, "the archive image at %p", static_cast<void*>(image));
  return kelvo::pattern::Register(first, maxCount, kind, image, size, {"PatEntryDARBlock", name});
}

int32_t PatEntryDARFile(int32_t first, int32_t maxCount, const char* path) {
  if (first < 0) {
    kelvo::platform::InputFile file;
    std::uint8_t header[kelvo::pattern::kHeaderSize];
    if (path == nullptr || !file.Open(path) || file.ReadFromStart(header, sizeof header) < sizeof header) {
      return -1;
    }
    return PatCheckDAR(header);
  }
  if (!kelvo::pattern::FitSlots(first, maxCount, "PatEntryDARFile")) return 0;
  uint32_t size = 0;
  auto* image = static_cast<uint8_t*>(PatLoadFile(path, &size));
  if (image == nullptr) return 0;
  const int32_t n =
      kelvo::pattern::Register(first, maxCount, PatSrcFileDAR, image, size, {"PatEntryDARFile", path});
  if (n <= 0) kelvo::platform::FreeBlock(image);
  return n;
}

int32_t PatEntryDAR(int32_t first, int32_t maxCount, KELVOMODULE module, const char* name,
                    const char* type, KELVORESOURCE* outHandle) {
  if (outHandle != nullptr) *outHandle = nullptr;
  if (KelvoResourceModule == nullptr) KelvoResourceModule = module;
  if (first >= 0 && !kelvo::pattern::FitSlots(first, maxCount, "PatEntryDAR")) return 0;
  const auto data = kelvo::platform::FindResource(module, type, name);
  if (data.empty()) {
    return kelvo::Fail(KELVO_ERR_RESOURCE_NOT_FOUND,
                       kelvo::platform::ResourceNameText(name).c_str(), 0);
  }
  // Resource archives are only read, never written: their colour tables
  // are left alone by the palette operations.
  auto* image = const_cast<uint8_t*>(data.data());
  if (first < 0) return data.size() < kelvo::pattern::kHeaderSize ? -1 : PatCheckDAR(image);
  const int32_t n = kelvo::pattern::Register(first, maxCount, PatSrcResDAR, image, data.size(),
                                             {"PatEntryDAR", kelvo::platform::ResourceNameText(name).c_str()});
  if (n > 0) {
    const KELVORESOURCE handle = kelvo::platform::ResourceHandle(data);
    PatSources[PatSlots[first].source].resource = handle;
    if (outHandle != nullptr) *outHandle = handle;
  }
  return n;
}

}  // extern "C"

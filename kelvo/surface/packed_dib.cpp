// Packed DIBs: a header, its colour table and its pixel rows in one block.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "kelvo/surface/context.h"

namespace {

// Makes and recolours packed DIBs, finding the table from the header's own size and the pixels
// from the table's length. KelvoAllocDIB reserves 1024 bytes of table, 256 entries of 4 bytes,
// whatever the bit count. KelvoMapDIBToPalette relies on that spare room, since it changes the
// table's length and slides the pixels without moving the block. It also rewrites pixel indices to
// match the new table, while KelvoDIBColorsFromPalette replaces table entries alone and leaves the
// pixels as they are.
constexpr std::size_t kHeaderAndTable = sizeof(KELVODIBHEADER) + 1024;

// Rounds a row up to whole 32-bit words: 5 pixels of 8 bits are 40 bits, (40 + 31) / 32 = 2 words,
// so 8 bytes.
std::int64_t RowBytes(std::int64_t bitCount, std::int64_t width) { return (bitCount * width + 31) / 32 * 4; }

// Colours the table describes: colours used, or all that the bit count can index.
std::uint32_t TableColours(const KELVODIBHEADER& header) {
  // An explicit count wins and may exceed 256, so callers that fill or index 256-entry arrays must
  // clamp it.
  if (header.clrUsed != 0) return header.clrUsed;
  return header.bitCount <= 8 ? 1u << header.bitCount : 0;
}

std::uint8_t* TableOf(KELVODIBHEADER* header) {
  return reinterpret_cast<std::uint8_t*>(header) + header->size;
}

// Rewrites colour bytes in place and leaves counts, escapes and offsets alone, so the stream keeps
// its length. Both the pair test and the literal loop stop at size, so a truncated stream is not
// read past its end.
void TranslateRle8(std::uint8_t* p, std::size_t size, const std::array<std::uint8_t, 256>& to) {
  std::size_t i = 0;
  while (i + 1 < size) {
    const std::uint8_t count = p[i];
    const std::uint8_t value = p[i + 1];
    if (count != 0) {
      p[i + 1] = to[value];
      i += 2;
    } else if (value == 1) {
      return;
    } else if (value == 2) {
      // A position jump takes four bytes; its last two are offsets, and mapping them as colours
      // would shift the picture.
      i += 4;
    } else if (value >= 3) {
      i += 2;
      for (std::size_t k = 0; k < value && i + k < size; ++k) p[i + k] = to[p[i + k]];
      // Literal runs are padded to an even length: 5 bytes advance by 6, 4 bytes by 4.
      i += (value + 1u) & ~1u;
    } else {
      i += 2;
    }
  }
}

}  // namespace

extern "C" {

int32_t KelvoDIBColorsFromPalette(KELVODIBHEADER* header, KELVOPALETTE palette, int32_t use) {
  if (header == nullptr) return 0;
  if (palette == nullptr) palette = kelvo::platform::DefaultPalette();
  std::uint32_t count = TableColours(*header);
  // Three entries under bit fields are channel masks, not colours; overwriting them would change
  // how the pixels decode.
  if (count == 3 && header->compression == KELVO_BI_BITFIELDS) count = 0;
  if (count == 0) return 1;
  // A table never holds more than 256 colours: nothing past that is written.
  count = std::min<std::uint32_t>(count, 256);
  std::uint8_t* table = TableOf(header);
  // Here the table becomes 16-bit palette indices 0, 1, 2 and so on, two bytes each, and the
  // palette's colours are not read.
  if (use == 1) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const auto index = static_cast<std::uint16_t>(i);
      std::memcpy(table + 2 * i, &index, 2);
    }
    return 1;
  }
  std::array<KELVOPALETTEENTRY, 256> entries{};
  kelvo::platform::GetPaletteEntries(palette, 0, static_cast<int>(count), entries.data());
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint8_t colour[4] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    std::memcpy(table + 4 * i, colour, 4);
  }
  return 1;
}

KELVODIBHEADER* KelvoAllocDIB(int32_t bitCount, int32_t width, int32_t height) {
  // A width or height of 0 gives a block with a header and a table and no pixels.
  if (bitCount <= 0 || bitCount > 32 || width < 0 || height < 0) return nullptr;
  const std::int64_t image = RowBytes(bitCount, width) * height;
  if (image > INT32_MAX) return nullptr;
  auto* block = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(
      static_cast<std::size_t>(image) + kHeaderAndTable, kelvo::platform::BlockFill::Zeroed));
  if (block == nullptr) return nullptr;
  auto* header = reinterpret_cast<KELVODIBHEADER*>(block);
  header->size = sizeof(KELVODIBHEADER);
  header->width = width;
  header->height = height;
  header->planes = 1;
  header->bitCount = static_cast<std::uint16_t>(bitCount);
  header->compression = KELVO_BI_RGB;
  header->sizeImage = static_cast<std::uint32_t>(image);
  // Depths other than 4 and 8 get 0, so the loop below writes nothing and their table stays
  // zeroed.
  header->clrUsed = bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
  static constexpr std::uint8_t kStandard[16][3] = {
      {0, 0, 0},     {128, 0, 0},   {0, 128, 0},     {128, 128, 0}, {0, 0, 128},   {128, 0, 128},
      {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},   {255, 0, 255}, {0, 255, 255},   {255, 255, 255}};
  std::uint8_t* table = TableOf(header);
  for (std::uint32_t i = 0; i < header->clrUsed; ++i) {
    // The 16 colours repeat through a 256-entry table: entry 17 gets colour 1 again.
    const std::uint8_t* rgb = kStandard[i % 16];
    const std::uint8_t colour[4] = {rgb[2], rgb[1], rgb[0], 0};
    std::memcpy(table + 4 * i, colour, 4);
  }
  return header;
}

void KelvoFreeDIB(KELVODIBHEADER* header) { kelvo::platform::FreeBlock(header); }

int32_t KelvoMapDIBToPalette(KELVODIBHEADER* header, KELVOPALETTE palette) {
  if (header == nullptr || palette == nullptr) return 0;
  const int n = kelvo::platform::PaletteEntryCount(palette);
  if (n <= 0) return 0;
  // A high-colour DIB's optional table may hold more than 256 colours; the
  // pixels lie behind all of them.
  const std::uint32_t oldCount = TableColours(*header);
  // A stored size is preferred because compressed rows can't be sized from the width. The height
  // may be negative for top-down rows, hence the absolute value.
  const std::int64_t imageBytes =
      header->sizeImage != 0
          ? std::int64_t{header->sizeImage}
          : RowBytes(header->bitCount, header->width) * std::abs(std::int64_t{header->height});
  const std::int64_t masks = header->compression == KELVO_BI_BITFIELDS ? 12 : 0;
  const std::int64_t pixelsAt = std::int64_t{header->size} + 4 * std::int64_t{oldCount} + masks;
  // Checked before anything is written, so a header describing more pixels than the block holds
  // returns 0 with the DIB unchanged.
  if (imageBytes < 0 ||
      pixelsAt + imageBytes > static_cast<std::int64_t>(kelvo::platform::BlockSize(header))) {
    return 0;
  }
  const auto image = static_cast<std::size_t>(imageBytes);
  std::uint8_t* table = TableOf(header);
  // Entries past the old table stay 0, so a pixel whose index has no table colour maps to entry 0.
  // The map must be complete before the new table overwrites the old colours.
  std::array<std::uint8_t, 256> to{};
  // Pixels of 8 bits or fewer index only the first 256 entries.
  for (std::uint32_t i = 0; i < std::min<std::uint32_t>(oldCount, 256); ++i) {
    const std::uint8_t* c = table + 4 * i;
    to[i] = static_cast<std::uint8_t>(kelvo::platform::NearestPaletteIndex(palette, c[2], c[1], c[0]));
  }
  std::uint8_t* oldPixels = reinterpret_cast<std::uint8_t*>(header) + pixelsAt;
  std::uint8_t* newPixels = table + 4 * static_cast<std::size_t>(n);
  // The block is never moved: a caller holds its address. It grows only
  // into room it already has (a block from KelvoAllocDIB has room for 256 colours).
  const std::size_t needed = header->size + 4 * static_cast<std::size_t>(n) + image;
  if (newPixels > oldPixels && kelvo::platform::BlockSize(header) < needed) return 0;
  // The ranges can overlap, hence memmove. It must come before the table is written: growing from
  // 16 to 256 colours moves the pixels from 104 to 1064 after a 40-byte header, and the new
  // entries cover the old place.
  std::memmove(newPixels, oldPixels, image);
  header->clrUsed = static_cast<std::uint32_t>(n);

  if (header->compression == KELVO_BI_RGB && header->bitCount == 8) {
    for (std::size_t i = 0; i < image; ++i) newPixels[i] = to[newPixels[i]];
  } else if (header->compression == KELVO_BI_RGB && header->bitCount == 4) {
    for (std::size_t i = 0; i < image; ++i) {
      // Two pixels share a byte: with 3 mapped to 7 and 10 to 12, 0x3A becomes 0x7C.
      newPixels[i] = static_cast<std::uint8_t>((to[newPixels[i] >> 4] << 4) | (to[newPixels[i] & 15] & 15));
    }
  } else if (header->compression == KELVO_BI_RLE8) {
    TranslateRle8(newPixels, image, to);
  }
  std::array<KELVOPALETTEENTRY, 256> entries{};
  kelvo::platform::GetPaletteEntries(palette, 0, n, entries.data());
  for (int i = 0; i < n; ++i) {
    const std::uint8_t colour[4] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    std::memcpy(table + 4 * i, colour, 4);
  }
  return n;
}

}  // extern "C"

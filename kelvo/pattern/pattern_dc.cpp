// The bridge between a pattern and the display's drawing calls: a memory
// device context holding one pattern as a device bitmap, whose pixels go
// back into the pattern's DIB rows, and from them into its runs, when the
// pattern is taken out.
//
// Between calls `bitmap` always names the bitmap selected in `dc`: the
// held pattern's device bitmap, or a 1 x 1 placeholder while none is held.
// So a failed select leaves nothing to write back twice and no deleted
// bitmap named.
#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/display.h"

namespace {

namespace display = kelvo::platform;

constexpr PATDC kEmpty{-1, nullptr, nullptr, nullptr, nullptr};

// A pattern the bridge can carry, with its bitmap header.
struct Carried {
  PATSLOT* slot = nullptr;
  KELVODIBHEADER header{};
};

// Only DIB rows that the pattern's header describes exactly can be handed
// over: a cell's header describes the whole sheet, and a pattern without
// DIB rows has none (its `info` is then not even a header).
bool Carriable(std::int32_t number, Carried& carried) {
  PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr || slot->dib == nullptr) return false;
  // Copied out: a resource's header need not be aligned.
  std::memcpy(&carried.header, slot->info, sizeof carried.header);
  const KELVODIBHEADER& h = carried.header;
  carried.slot = slot;
  return h.width == slot->width && h.height == slot->rows && h.bitCount == 8 &&
         h.compression == KELVO_BI_RGB;
}

// Puts a fresh 1 x 1 8-bit bitmap into the device context, or the bitmap
// the context started with when none can be made. The one taken out is the
// caller's to delete.
void SelectPlaceholder(PATDC& record) {
  KELVOBITMAP placeholder = display::CreateIndexedBitmap(1, 1);
  if (placeholder == nullptr) placeholder = record.oldBitmap;
  display::SelectBitmap(record.dc, placeholder);
  record.bitmap = placeholder;
}

// Selects `bitmap` and deletes the one taken out (never the context's own).
void ReplaceBitmap(PATDC& record, KELVOBITMAP bitmap) {
  KELVOBITMAP out = display::SelectBitmap(record.dc, bitmap);
  if (out != record.oldBitmap) display::DeleteBitmap(out);
  record.bitmap = bitmap;
}

void ReleasePalette(PATDC& record) {
  if (record.palette != nullptr) display::DeletePalette(record.palette);
  record.palette = nullptr;
}

// Takes the held pattern out: the drawing goes back into its DIB rows and
// runs (a bitmap resource is read-only and keeps its pixels), and its device
// bitmap is deleted. The pattern's palette stays selected.
void TakeOut(PATDC& record) {
  const std::int32_t held = record.pattern;
  if (held < 0) return;
  // The drawing is read from a bitmap that no device context holds.
  KELVOBITMAP drawn = record.bitmap;
  SelectPlaceholder(record);
  record.pattern = -1;
  Carried carried;
  if (Carriable(held, carried) && PatSources[carried.slot->source].kind != PatSrcResBitmap) {
    display::ReadBitmapAsDib(drawn, 0, carried.slot->rows, carried.slot->dib, &carried.header,
                             kelvo::pattern::ColourTable(*carried.slot));
    PatRebuildDAR(held);
  }
  display::DeleteBitmap(drawn);
}

// The pattern as a device bitmap in the screen's format, with its palette
// selected and realized; null (and the palette held before selected again)
// when either cannot be made.
KELVOBITMAP MakeDeviceBitmap(PATDC& record, std::int32_t number, const Carried& carried,
                             KELVOPALETTE& palette) {
  palette = PatCreatePalette(number);
  if (palette == nullptr) return nullptr;
  display::SelectPalette(record.dc, palette, true);
  display::RealizePalette(record.dc);
  // Only the size is taken from it: the bitmap has the screen's format.
  KELVODIBHEADER size{};
  size.size = sizeof size;
  size.width = carried.header.width;
  size.height = carried.header.height;
  size.planes = 1;
  size.bitCount = display::DeviceHasPalette(record.dc) ? 8 : 16;
  KELVOBITMAP bitmap = display::CreateDeviceBitmapFromDib(
      &size, carried.slot->dib, &carried.header, kelvo::pattern::ColourTable(*carried.slot));
  if (bitmap != nullptr) return bitmap;
  if (record.palette != nullptr) {
    display::SelectPalette(record.dc, record.palette, true);
    display::RealizePalette(record.dc);
  }
  display::DeletePalette(palette);
  palette = nullptr;
  return nullptr;
}

}  // namespace

extern "C" {

int32_t PatDCOpen(PATDC* record) {
  if (record == nullptr) return 0;
  *record = kEmpty;
  record->dc = display::CreateMemoryDC();
  if (record->dc == nullptr) return 0;
  record->oldBitmap = display::SelectedBitmap(record->dc);
  SelectPlaceholder(*record);
  return 1;
}

int32_t PatDCSelect(PATDC* record, int32_t number) {
  if (record == nullptr || record->dc == nullptr) return -1;
  if (std::int64_t{number} >= std::int64_t{PatCount}) return -1;
  Carried carried;
  if (number >= 0 && !Carriable(number, carried)) return -1;

  const std::int32_t prev = record->pattern;
  TakeOut(*record);
  if (number < 0) {
    ReleasePalette(*record);
    return prev;
  }
  KELVOPALETTE palette = nullptr;
  KELVOBITMAP bitmap = MakeDeviceBitmap(*record, number, carried, palette);
  if (bitmap == nullptr) return -1;
  ReplaceBitmap(*record, bitmap);
  ReleasePalette(*record);
  record->palette = palette;
  record->pattern = number;
  return prev;
}

int32_t PatDCClose(PATDC* record) {
  if (record == nullptr || record->dc == nullptr) return 0;
  TakeOut(*record);
  ReleasePalette(*record);
  ReplaceBitmap(*record, record->oldBitmap);
  const int32_t deleted = display::DeleteDC(record->dc);
  *record = kEmpty;
  return deleted;
}

}  // extern "C"

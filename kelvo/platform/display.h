// The display: device contexts, bitmaps, palettes and the copies between
// them, in memory. The screen is 32 bits per pixel unless a test sets 8,
// which emulates a palette display whose system palette holds the 20
// static colours at 0-9 and 246-255.
//
// Bitmaps are 8-bit DIB sections (indices with a colour table), device
// bitmaps in the screen's format (32-bit 0x00RRGGBB, or 8-bit indices into
// the system palette on an 8-bit screen) and monochrome masks. A copy
// between two 8-bit surfaces copies indices; from 8 bits to true colour it
// converts through the source's colour table; from true colour to 8 bits it
// takes the nearest entry of the destination's colour table. Stretched
// copies take the nearest source pixel (colour on colour), never blend.
// Copies clip to both surfaces.
#pragma once

#include <cstddef>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace kelvo::platform {

// ---- The screen ----------------------------------------------------------

int ScreenBitsPerPixel();
// Test hook: 32 (the default) or 8.
void SetScreenBitsPerPixel(int bits);
// The system palette's 20 static colours: entries 0-9 then 246-255.
const KELVOPALETTEENTRY* StaticColours();

// ---- Device contexts ---------------------------------------------------

KELVODC GetScreenDC();
void ReleaseScreenDC(KELVODC dc);
// A memory device context, holding a 1x1 monochrome bitmap until another is selected.
KELVODC CreateMemoryDC();
// 1 once deleted; 0 for the screen or a handle that is not a device context.
int DeleteDC(KELVODC dc);
// Selects a bitmap, returning the one that comes out (null on failure).
KELVOBITMAP SelectBitmap(KELVODC dc, KELVOBITMAP bitmap);
// The bitmap a device context holds.
KELVOBITMAP SelectedBitmap(KELVODC dc);
int DeviceBitsPerPixel(KELVODC dc);
// True on a palette display, for the screen and every device context
// compatible with it (memory ones answer as the screen does).
bool DeviceHasPalette(KELVODC dc);

inline constexpr int kColorOnColor = 3;
void SetStretchMode(KELVODC dc, int mode);
int StretchModeOf(KELVODC dc);

// Pixel memory that the display may still be writing is settled.
void FlushDisplay();
// Test hook: how many times FlushDisplay ran.
int DisplayFlushCount();

// ---- Bitmaps -------------------------------------------------------------

// A DIB section of the given header (bit count 1, 8, 16 or 32) and colour
// table (read for 1 and 8 bits): its pixel memory is given in *bits, laid
// out as the header says. Null (and *bits null) when the platform refuses.
KELVOBITMAP CreateDibSection(const KELVODIBHEADER* header, const KELVOCOLOR* colors,
                             std::uint8_t** bits);
// A bitmap in the screen's format, zeroed.
KELVOBITMAP CreateDeviceBitmap(int width, int height);
// A 1-bit bitmap, rows padded to 16 bits as the platform's monochrome bitmaps are; zeroed.
KELVOBITMAP CreateMonochromeBitmap(int width, int height);
// An 8-bit bitmap without a colour table, zeroed: its indices name system
// palette entries, as a device bitmap's of an 8-bit screen do.
KELVOBITMAP CreateIndexedBitmap(int width, int height);
// A bitmap in the screen's format, size->width x |size->height|, set from the
// 8-bit uncompressed DIB `bits` that `format` and `colors` describe: pixel
// (x, y) takes the DIB's picture pixel (x, y) through its colour table (to
// the nearest system palette entry on an 8-bit screen); pixels the DIB does
// not cover stay zero. Null when the platform refuses.
KELVOBITMAP CreateDeviceBitmapFromDib(const KELVODIBHEADER* size, const void* bits,
                                      const KELVODIBHEADER* format, const KELVOCOLOR* colors);
// Reads a bitmap of 8 or 32 bits per pixel into the 8-bit uncompressed DIB
// `bits` that `header` and `colors` describe: stored scan lines firstScan ..
// firstScan + scanLines - 1, picture row y taking the bitmap's row y, each
// pixel the nearest entry of `colors` (a colour the table holds finds its
// first index). Columns and rows the bitmap lacks are left alone. Returns
// the scan lines written, or 0.
int ReadBitmapAsDib(KELVOBITMAP bitmap, int firstScan, int scanLines, void* bits,
                    const KELVODIBHEADER* header, const KELVOCOLOR* colors);
// Reads a 1-bit bitmap into the 1-bit uncompressed DIB `bits` that `header`
// describes: stored scan lines firstScan .. firstScan + scanLines - 1, each
// picture row y taking the bitmap's row y. The bits come as the bitmap holds
// them, so a monochrome bitmap's black reads as 0 whatever colour table the
// DIB has. Returns the scan lines written, or 0.
int ReadMonochromeAsDib(KELVOBITMAP bitmap, int firstScan, int scanLines, void* bits,
                        const KELVODIBHEADER* header);
void DeleteBitmap(KELVOBITMAP bitmap);

// Where a bitmap's pixels are: pixel (x, y), y from the top, is at
// top + y * pitch + x * bitsPerPixel / 8 (monochrome: bit 7 - x % 8 of byte x / 8).
struct BitmapPixels {
  int width;
  int height;
  int bitsPerPixel;
  std::uint8_t* top;
  std::ptrdiff_t pitch;
  const KELVOCOLOR* colors;  // the colour table of an 8-bit DIB section, else null
};
BitmapPixels PixelsOf(KELVOBITMAP bitmap);
// Replaces an 8-bit DIB section's colour table.
void SetDibColors(KELVOBITMAP bitmap, const KELVOCOLOR* colors);

// Test hook: the n-th DIB section or device bitmap from now (1 = the next) fails.
void FailNthBitmap(int n);
// Test hook: bitmaps created and not deleted.
int LiveBitmapCount();

// ---- Copies (nonzero on success) --------------------------------------------

int BitBlt(KELVODC dst, int dx, int dy, int w, int h, KELVODC src, int sx, int sy);
int StretchBlt(KELVODC dst, int dx, int dy, int dw, int dh, KELVODC src, int sx, int sy, int sw,
               int sh);
// From DIB pixels in memory. (sx, sy) is the source rectangle's lower-left
// corner counted in stored rows from the first stored row, as the classic
// call counts it; scan lines startScan .. startScan + scanLines - 1 are given.
int SetDibitsToDevice(KELVODC dst, int dx, int dy, int w, int h, int sx, int sy, int startScan,
                      int scanLines, const void* bits, const KELVODIBHEADER* header,
                      const KELVOCOLOR* colors);
// (sx, sy) is the source rectangle's top-left corner in picture rows.
int StretchDibits(KELVODC dst, int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh,
                  const void* bits, const KELVODIBHEADER* header, const KELVOCOLOR* colors);

// ---- Drawing into the bitmap a device context holds, clipped to it ------------
// The colour is entry `index` of the device context's selected palette, as a
// palette-index colour reference names it (an index outside the palette
// names entry 0), written in the bitmap's own format. Nonzero once the
// device context and its bitmap are valid, even when nothing is inside.

// Right and bottom are exclusive.
int FillRectWithPaletteColour(KELVODC dc, const KELVORECT* rect, int index);
// Bresenham from (x0, y0) towards (x1, y1), the end point excluded.
int DrawLineInPaletteColour(KELVODC dc, int x0, int y0, int x1, int y1, int index);
int SetPixelToPaletteColour(KELVODC dc, int x, int y, int index);
// White, whatever the palette: the classic clear of a text mask.
int FillRectWhite(KELVODC dc, const KELVORECT* rect);

// ---- Palettes --------------------------------------------------------------

KELVOPALETTE CreatePalette(const KELVOLOGPALETTE* palette);
void DeletePalette(KELVOPALETTE palette);
// The platform's default palette (20 static colours); never deleted.
KELVOPALETTE DefaultPalette();
KELVOPALETTE SelectPalette(KELVODC dc, KELVOPALETTE palette, bool background);
KELVOPALETTE SelectedPalette(KELVODC dc);
// On a palette display, maps the selected palette into the system palette
// (the static colours stay); returns how many entries changed.
int RealizePalette(KELVODC dc);
int GetSystemPaletteEntries(KELVODC dc, int first, int count, KELVOPALETTEENTRY* out);
int PaletteEntryCount(KELVOPALETTE palette);
int GetPaletteEntries(KELVOPALETTE palette, int first, int count, KELVOPALETTEENTRY* out);
// The entry of the smallest squared distance; ties keep the lower index.
int NearestPaletteIndex(KELVOPALETTE palette, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue);
// Test hook: palettes created and not deleted.
int LivePaletteCount();

}  // namespace kelvo::platform

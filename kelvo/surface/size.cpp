// KelvoSize: a context's palette, and a surface of the asked size on the
// process's back-end.
#include <algorithm>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/pattern/store.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/full_screen.h"
#include "kelvo/surface/palette_source.h"

namespace kelvo::surface {
namespace {

// Rebuilds the shared KelvoLogPalette first and then hands it on, so each later step reads the
// same 256 entries. A null paletteOut means no handle is wanted; above one byte per pixel the
// caller's handle is set to null.
void LoadPalette(KELVO* ctx, std::uint32_t pattern, KELVOPALETTE* paletteOut) {
  const PaletteSource source = PaletteOf(static_cast<std::int32_t>(pattern), ctx);
  KelvoBuildLogPalette(source.colors, source.writable);
  for (int i = 0; i < 256; ++i) {
    const KELVOPALETTEENTRY& e = KelvoLogPalette.entries[i];
    // Colour tables of DIBs hold blue, green, red and a zero byte, so the fields change places
    // here.
    ctx->colors[i] = {e.blue, e.green, e.red, 0};
  }
  if (paletteOut != nullptr) {
    *paletteOut = KelvoBytesPerPixel == 1 ? platform::CreatePalette(&KelvoLogPalette) : nullptr;
  }
  if (KelvoBackend == KELVO_DIRECTDRAW && KelvoBytesPerPixel == 1 && ctx->ddPalette != nullptr) {
    DisplayOps()->setPaletteEntries(ctx->ddPalette, 0, 256, KelvoLogPalette.entries);
  }
  // Reads ctx->colors, so it has to come after the loop that fills them.
  if (KelvoBytesPerPixel > 1 && ctx->colorMap != nullptr) {
    KelvoBuildColorMap(ctx->colorMap, 0, 256, ctx->colors);
  }
}

// A sizeImage already in the header wins. Otherwise rows are rounded up to 32 bits: 5 pixels of 8
// bits give (40 + 31) & ~31 = 64 bits, so 8 bytes. The product is taken in 64 bits so that a large
// width can't overflow, and a top-down header's negative height counts by its absolute value.
std::size_t MemDibBytes(const KELVODIBHEADER& header) {
  if (header.sizeImage != 0) return header.sizeImage;
  const std::int64_t row = ((std::int64_t{header.bitCount} * header.width + 31) & ~std::int64_t{31}) / 8;
  return static_cast<std::size_t>(row * std::abs(header.height));
}

// Describes an uncompressed bottom-up picture. The zero sizeImage makes MemDibBytes work the size
// out from the width and height that SizeHeader fills in later.
void SetPlainHeader(KELVO* ctx) {
  ctx->header.size = sizeof(KELVODIBHEADER);
  ctx->header.planes = 1;
  ctx->header.bitCount = static_cast<std::uint16_t>(8 * KelvoBytesPerPixel);
  ctx->header.compression = KELVO_BI_RGB;
  ctx->header.sizeImage = 0;
  ctx->header.clrUsed = 0;
  ctx->header.clrImportant = 0;
  ctx->orientation = 1;
}

// Of the recommended height only the sign is kept, as the orientation; SizeHeader puts in the real
// size. If the recommendation fails, the plain header is used.
void ChooseHeader(KELVO* ctx) {
  if (KelvoBackend == KELVO_WING && KelvoBytesPerPixel == 1 &&
      Backend.wingRecommendDIBFormat(&ctx->header)) {
    ctx->header.bitCount = 8;
    ctx->header.compression = KELVO_BI_RGB;
    ctx->orientation = ctx->header.height < 0 ? -1 : 1;
  } else {
    SetPlainHeader(ctx);
  }
}

// Needs ctx->orientation to be set already: a height of 8 is stored as 8 for bottom-up rows and as
// -8 for top-down ones.
void SizeHeader(KELVO* ctx, std::int32_t width, std::int32_t height) {
  ctx->header.width = width;
  ctx->header.height = height * ctx->orientation;
}

// Makes the first surface; false (and no surface) when the platform refuses.
bool CreateSurface(KELVO* ctx) {
  switch (KelvoBackend) {
    case KELVO_MEMDIB:
      ctx->bits = static_cast<std::uint8_t*>(platform::AllocateBlock(MemDibBytes(ctx->header)));
      return ctx->bits != nullptr;
    case KELVO_WING: {
      ctx->dc = Backend.wingCreateDC();
      KELVOBITMAP bitmap = Backend.wingCreateBitmap(ctx->dc, &ctx->header, ctx->colors, &ctx->bits);
      if (bitmap == nullptr) {
        platform::DeleteDC(ctx->dc);
        ctx->dc = nullptr;
        // KelvoSize takes non-null bits as the sign of an existing surface, so they must not stay
        // set after a failure.
        ctx->bits = nullptr;
        return false;
      }
      // The DC's first bitmap is remembered here only. ResizeSurface leaves oldBitmap alone and
      // deletes just the surfaces it swaps out.
      ctx->oldBitmap = platform::SelectBitmap(ctx->dc, bitmap);
      return true;
    }
    case KELVO_DIBSECTION:
    case KELVO_DIRECTDRAW: {
      ctx->dibDC = platform::CreateMemoryDC();
      KELVOBITMAP section = Backend.createDibSection(&ctx->header, ctx->colors, &ctx->dibBits);
      if (section == nullptr) {
        platform::DeleteDC(ctx->dibDC);
        ctx->dibDC = nullptr;
        ctx->dibBits = nullptr;
        return false;
      }
      ctx->oldBitmap = platform::SelectBitmap(ctx->dibDC, section);
      if (KelvoBackend == KELVO_DIRECTDRAW) {
        // The DIB section waits for the leave; drawing goes to the display surface.
        MakeDisplaySurface(ctx);
        return true;
      }
      ctx->bits = ctx->dibBits;
      ctx->dc = ctx->dibDC;
      return true;
    }
    // Other back-ends get no pixels here, but the true result lets the new size stand in the
    // context.
    default:
      return true;
  }
}

// Copies the part two bottom-up pictures share, keeping the top-left corner in place.
void CopyCommonPart(const std::uint8_t* from, std::int32_t oldWidth, std::int32_t oldHeight,
                    std::uint8_t* to, std::int32_t newWidth, std::int32_t newHeight) {
  // Row 0 in memory is the bottom line, so any difference in height is skipped at the start of the
  // taller picture. Going from 8 rows to 5, the source moves on 3 rows and the top 5 lines are
  // copied; going from 5 to 8, the target moves on instead. Steps are padded to 4 bytes, so 5
  // one-byte pixels take 8.
  const std::int32_t bpp = KelvoBytesPerPixel;
  const std::int32_t oldStep = (oldWidth * bpp + 3) & ~3;
  const std::int32_t newStep = (newWidth * bpp + 3) & ~3;
  const std::int32_t rows = std::min(oldHeight, newHeight);
  if (oldHeight > newHeight) from += static_cast<std::ptrdiff_t>(oldHeight - newHeight) * oldStep;
  if (newHeight > oldHeight) to += static_cast<std::ptrdiff_t>(newHeight - oldHeight) * newStep;
  CopyBytes(to, newStep, from, oldStep, std::min(oldWidth, newWidth) * bpp, rows);
}

// Replaces an existing surface; false (the old surface kept) when the platform refuses.
bool ResizeSurface(KELVO* ctx, std::int32_t oldWidth, std::int32_t oldHeight,
                   std::uint16_t oldBitCount) {
  switch (KelvoBackend) {
    case KELVO_MEMDIB: {
      auto* bits = static_cast<std::uint8_t*>(platform::AllocateBlock(MemDibBytes(ctx->header)));
      if (bits == nullptr) return false;
      platform::FreeBlock(ctx->bits);
      ctx->bits = bits;
      return true;
    }
    case KELVO_WING: {
      std::uint8_t* bits = nullptr;
      KELVOBITMAP bitmap = Backend.wingCreateBitmap(ctx->dc, &ctx->header, ctx->colors, &bits);
      if (bitmap == nullptr) return false;
      platform::DeleteBitmap(platform::SelectBitmap(ctx->dc, bitmap));
      ctx->bits = bits;
      return true;
    }
    case KELVO_DIRECTDRAW:
    case KELVO_DIBSECTION: {
      ctx->header.bitCount = static_cast<std::uint16_t>(8 * KelvoBytesPerPixel);
      std::uint8_t* bits = nullptr;
      KELVOBITMAP section = Backend.createDibSection(&ctx->header, ctx->colors, &bits);
      if (section == nullptr) return false;
      // On the display device the display surface and the DIB section change
      // together: the old size stays with the old pair.
      if (KelvoBackend == KELVO_DIRECTDRAW && !ResizeDisplaySurface(ctx, oldWidth, oldHeight)) {
        platform::DeleteBitmap(section);
        return false;
      }
      if (oldBitCount == ctx->header.bitCount) {
        CopyCommonPart(ctx->dibBits, oldWidth, oldHeight, bits, ctx->width, ctx->height);
      }
      platform::FlushDisplay();
      ctx->dibBits = bits;
      if (KelvoBackend == KELVO_DIBSECTION) {
        ctx->bits = bits;
        ctx->dc = ctx->dibDC;
      }
      platform::DeleteBitmap(platform::SelectBitmap(ctx->dibDC, section));
      return true;
    }
    default:
      return true;
  }
}

}  // namespace
}  // namespace kelvo::surface

// Loads the palette if needed, then makes, resizes or keeps the surface. The new size and header
// go into the context before CreateSurface or ResizeSurface runs, since both read them there, and
// are taken back if the platform refuses.
extern "C" void KelvoSize(KELVO* ctx, int32_t width, int32_t height, uint32_t pattern,
                          KELVOPALETTE* paletteOut) {
  using namespace kelvo::surface;
  if (!IsInitialised(ctx)) return kelvo::Fail(KELVO_ERR_NOT_INITIALISED, "KelvoSize");
  // Saved before anything changes: the resize needs the old size to copy pixels, and a refused
  // resize writes all of these back.
  const int32_t oldWidth = ctx->width;
  const int32_t oldHeight = ctx->height;
  const KELVODIBHEADER oldHeader = ctx->header;
  const int32_t oldOrientation = ctx->orientation;

  if (KelvoBytesPerPixel != 1) KelvoNoPalette = 1;
  // A last entry without blue counts as a palette not loaded yet, so a palette that really ends
  // that way is loaded again on every call that gets here.
  if (paletteOut != nullptr || ctx->colors[255].blue == 0) LoadPalette(ctx, pattern, paletteOut);

  if (width == 0 || height == 0 || (width == oldWidth && height == oldHeight)) {
    // With no new size asked for, the work ends here if the depth still fits. The DIB section
    // back-end goes on regardless and remakes its section at the old size.
    if (KelvoBackend != KELVO_DIBSECTION && oldHeader.bitCount == 8 * KelvoBytesPerPixel) return;
    width = oldWidth;
    height = oldHeight;
  }
  // A surface is never made of no pixels or fewer.
  if (width <= 0 || height <= 0) return;
  if (ctx == KelvoScreenContext) {
    // The palette is loaded already: the inner call needs no handle of its own.
    const int32_t flags = KelvoScreenFlags;
    // ctx must no longer be KelvoScreenContext after this call, or the inner KelvoSize could come
    // back into this branch. The flags are read beforehand so that the last call can ask for the
    // same mode again.
    KelvoScreenMode(ctx, KSM_KEEPMODE);
    KelvoSize(ctx, width, height, pattern, nullptr);
    KelvoScreenMode(ctx, flags);
    return;
  }
  // On the display device the pixels sit in the display surface; the DIB
  // section shows whether the context has a surface, and its rows' direction.
  const bool onDisplayDevice = KelvoBackend == KELVO_DIRECTDRAW;
  const bool hasSurface = onDisplayDevice ? ctx->dibBits != nullptr : ctx->bits != nullptr;
  if (onDisplayDevice) ctx->orientation = ctx->header.height < 0 ? -1 : 1;

  ctx->width = width;
  ctx->height = height;
  bool made;
  if (!hasSurface) {
    // The format is chosen for a first surface only; a resize keeps the orientation picked then.
    ChooseHeader(ctx);
    SizeHeader(ctx, width, height);
    made = CreateSurface(ctx);
    if (!made) {
      // No surface rather than a half-made one.
      ctx->width = ctx->height = 0;
      // With the stored size back at 0, a repeated call for 16 x 8 is not mistaken for an
      // unchanged size and tries again.
      SizeHeader(ctx, 0, 0);
    }
  } else {
    SizeHeader(ctx, width, height);
    made = ResizeSurface(ctx, oldWidth, oldHeight, oldHeader.bitCount);
    if (!made) {
      // The old surface stays, with the fields that describe it.
      ctx->width = oldWidth;
      ctx->height = oldHeight;
      ctx->header = oldHeader;
      ctx->orientation = oldOrientation;
    }
  }
  // Reached after success and refusal alike, once size, header and orientation have settled.
  KelvoUpdateFields(ctx);
}

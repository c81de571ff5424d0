/**
 * @file kelvo_platform.h
 * @brief Platform objects as the library's records and operations see them.
 *
 * The library leans on a few services of the platform: device contexts,
 * bitmaps and palettes of the display, windows, modules and their embedded
 * resources, fonts and the clipboard. This header names them as opaque
 * handles, declares the small records that travel with them, and offers the
 * calls a program needs to set text and use the clipboard from C:
 *
 * - Handles: what each platform object is; the platform layer owns them.
 * - Bitmap and palette records: the DIB header, logical palettes, rectangles.
 * - Resources: data embedded in the program, named by text or number.
 * - Text: fonts, a device context to draw text through, measuring and
 *   drawing UTF-8 text into a locked surface.
 * - The clipboard: open, empty and close it around KelvoCopyToClipboard.
 *
 * kelvo.h includes this header; a program includes kelvo.h.
 */
#ifndef KELVO_PLATFORM_KELVO_PLATFORM_H
#define KELVO_PLATFORM_KELVO_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every name declared here is exported from the shared library, and only these. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/* ---- Handles ------------------------------------------------------------
 * Every handle is a pointer to an object the platform layer owns; a
 * program never looks inside one. Null is never a valid object.
 */

/** A loaded module: the program itself (KelvoMainModule) or a run-time provider. */
typedef struct KelvoModuleObject *KELVOMODULE;
/** A loaded resource of a module; it lives as long as its module. */
typedef struct KelvoResourceObject *KELVORESOURCE;
/** A surface of the display device (full-screen mode). */
typedef struct KelvoDisplaySurfaceObject *KELVODISPLAYSURFACE;
/** A palette of the display device (full-screen mode). */
typedef struct KelvoDisplayPaletteObject *KELVODISPLAYPALETTE;
/** The display device itself: display modes, exclusive use of the screen,
 *  and the maker of its surfaces, palettes and clippers. */
typedef struct KelvoDisplayDeviceObject *KELVODISPLAYDEVICE;
/** A clipper of the display device, tied to a window. */
typedef struct KelvoDisplayClipperObject *KELVODISPLAYCLIPPER;
/** A device context: something to draw into or copy from (memory, the
 *  screen, a window's canvas), with a selected bitmap, palette, stretch
 *  mode and font. KelvoCreateTextDC makes one to draw text through. */
typedef struct KelvoDeviceContextObject *KELVODC;
/** A bitmap: an 8-bit DIB section, a device bitmap or a monochrome mask. */
typedef struct KelvoBitmapObject *KELVOBITMAP;
/** A logical palette, as KelvoSize hands one out for a window to realise. */
typedef struct KelvoPaletteObject *KELVOPALETTE;
/** An application window, as a front-end (the SDL host, the desktop tool)
 *  provides it. */
typedef struct KelvoWindowObject *KELVOWINDOW;
/** A font: an installed face at a pixel height, weight and slant, drawn in
 *  monochrome (no anti-aliasing). Made by KelvoCreateFont. */
typedef struct KelvoFontObject *KELVOFONT;

/* ---- Bitmap and palette records ----------------------------------------- */

/** The 40-byte header that describes a device-independent bitmap (DIB). */
typedef struct KELVODIBHEADER {
  /** Size of this header in bytes: 40. */
  uint32_t size;
  /** Width in pixels. */
  int32_t width;
  /** Height in pixels; positive: rows stored bottom-up; negative: top-down. */
  int32_t height;
  /** Colour planes: 1. */
  uint16_t planes;
  /** Bits per pixel: 1, 8, 16, 24 or 32; the library's surfaces use 8. */
  uint16_t bitCount;
  /** KELVO_BI_RGB (uncompressed) or another KELVO_BI_ value. */
  uint32_t compression;
  /** Size of the pixel rows in bytes; may be 0 for KELVO_BI_RGB. */
  uint32_t sizeImage;
  /** Horizontal resolution in pixels per metre; 0 when unknown. */
  int32_t xPelsPerMeter;
  /** Vertical resolution in pixels per metre; 0 when unknown. */
  int32_t yPelsPerMeter;
  /** Colour-table entries in use; 0 means all that the bit count allows. */
  uint32_t clrUsed;
  /** Entries needed to show the bitmap; 0 means all. */
  uint32_t clrImportant;
} KELVODIBHEADER;

/** Pixel rows stored uncompressed. */
#define KELVO_BI_RGB 0
/** 8-bit run-length encoded rows. */
#define KELVO_BI_RLE8 1
/** 4-bit run-length encoded rows. */
#define KELVO_BI_RLE4 2
/** Uncompressed rows whose channels are given by bit masks. */
#define KELVO_BI_BITFIELDS 3

/** A logical palette entry, in the display's order. */
typedef struct KELVOPALETTEENTRY {
  uint8_t red;   /**< Red, 0..255. */
  uint8_t green; /**< Green, 0..255. */
  uint8_t blue;  /**< Blue, 0..255. */
  /** KELVO_PC_NOCOLLAPSE for an entry of the program's own, or 0 for a
   *  static colour of the system palette. */
  uint8_t flags;
} KELVOPALETTEENTRY;

/** Palette-entry flag: keep the entry apart even where the system palette
 *  already holds the same colour. */
#define KELVO_PC_NOCOLLAPSE 4

/** A logical palette as the display takes it. */
typedef struct KELVOLOGPALETTE {
  /** 0x300. */
  uint16_t version;
  /** Entries in use, 1..256. */
  uint16_t count;
  /** The entries; those from `count` on are not read. */
  KELVOPALETTEENTRY entries[256];
} KELVOLOGPALETTE;

/** A rectangle in pixels; right and bottom are exclusive, so the width is
 *  right - left. */
typedef struct KELVORECT {
  int32_t left;   /**< First column inside. */
  int32_t top;    /**< First row inside. */
  int32_t right;  /**< First column past the right edge. */
  int32_t bottom; /**< First row past the bottom edge. */
} KELVORECT;

/* ---- Resources ------------------------------------------------------------
 * Data embedded in the program when it is built, found by module, type and
 * name. Types and names are texts (compared without regard to the case of
 * ASCII letters) or 16-bit numeric identifiers.
 */

/** A numeric resource type or name: the identifier travels in the pointer
 *  itself, with the upper bits zero. @param n 0..65535. */
#define KELVO_RESOURCE_ID(n) ((const char *)(uintptr_t)(uint16_t)(n))
/** Nonzero when a resource type or name is a numeric identifier rather
 *  than a text. @param p the type or name. */
#define KELVO_IS_RESOURCE_ID(p) (((uintptr_t)(p) >> 16) == 0)

/** Resource type of a bitmap: a BMP file without its 14-byte file header. */
#define KELVO_RT_BITMAP KELVO_RESOURCE_ID(2)
/** Resource type of raw data, such as a DAR archive or a ROP table. */
#define KELVO_RT_RCDATA KELVO_RESOURCE_ID(10)

/**
 * The program's own module, which holds the resources embedded in it.
 * @return The main module's handle; never null. It is never unloaded.
 */
KELVOMODULE KelvoMainModule(void);

/* ---- Text -------------------------------------------------------------------
 * TextDraw2 (kelvo.h) and KelvoTextDrawUTF8 draw a line of text into a
 * locked 8-bit surface in one palette index, in the font selected into a
 * device context. To draw text: make a font with KelvoCreateFont, a device
 * context with KelvoCreateTextDC, select the font into it with
 * KelvoSelectFont, then draw as often as needed between KelvoLock and
 * KelvoUnlock. At the end delete the device context and the font.
 *
 * Text is a line: (x, y) is the top-left corner of its cell, the extent is
 * the sum of the characters' advances by the font's ascent plus descent,
 * and nothing is drawn outside it. A character the font's face lacks is
 * drawn from another installed face that has it (the closest that
 * fontconfig finds), so Japanese text in a Latin face shows its Japanese
 * characters; a character no installed face has shows as the face's
 * missing-glyph box. Bytes that are not a character of the text's encoding
 * show as the replacement character U+FFFD.
 */

/**
 * Makes a font.
 * @param face The family name in UTF-8, such as "DejaVu Sans". Null, the
 *   empty text or a family that is not installed gives the installed
 *   Japanese Gothic, the library's default face.
 * @param pixelHeight The height of the font's em square in pixels, 1..1024.
 * @param weight 400 for regular, 700 for bold, or another weight of the
 *   same scale (100..900). A weight of 600 or more on a face without a bold
 *   style is drawn emboldened.
 * @param italic Nonzero for italic; a face without an italic style is drawn
 *   slanted.
 * @return The font, owned by the caller until KelvoDeleteFont; null when
 *   the height is out of range or no face can be loaded. Reports nothing.
 */
KELVOFONT KelvoCreateFont(const char *face, int32_t pixelHeight, int32_t weight, int32_t italic);

/**
 * Deletes a font. Device contexts that still have it selected go back to
 * the default font (the Japanese Gothic at 16 pixels).
 * @param font A font from KelvoCreateFont; null or a deleted font does nothing.
 */
void KelvoDeleteFont(KELVOFONT font);

/**
 * Makes a memory device context to give TextDraw2 and KelvoTextDrawUTF8,
 * with the default font selected; it needs no other setting.
 * @return The device context, owned by the caller until KelvoDeleteDC;
 *   null when memory is short.
 */
KELVODC KelvoCreateTextDC(void);

/**
 * Deletes a device context made by KelvoCreateTextDC. The font selected
 * into it is not deleted.
 * @param dc The device context; null, the screen's or a deleted one does
 *   nothing. A window's canvas must not be given.
 */
void KelvoDeleteDC(KELVODC dc);

/**
 * Selects a font into a device context for the text drawn and measured
 * through it from now on.
 * @param dc A device context from KelvoCreateTextDC.
 * @param font A font from KelvoCreateFont, or null for the default font.
 * @return The font selected before, or null when that was the default
 *   font; null also when dc is not a device context or font is not a live
 *   font, and then nothing changes.
 */
KELVOFONT KelvoSelectFont(KELVODC dc, KELVOFONT font);

/**
 * Measures a line of code page 932 text in the font selected into dc,
 * exactly as TextDraw2 measures what it draws.
 * @param dc A device context from KelvoCreateTextDC.
 * @param text Zero-terminated code page 932 (Shift-JIS) text.
 * @param width Receives the width in pixels: the sum of the advances. May
 *   be null.
 * @param height Receives the height in pixels: the font's ascent plus
 *   descent, the same for every text. May be null.
 * @return 1 when measured; 0 when dc is not a device context, text is null
 *   or memory is short, and then nothing is written.
 */
int32_t KelvoTextExtent(KELVODC dc, const char *text, int32_t *width, int32_t *height);

/**
 * Measures a line of UTF-8 text, as KelvoTextExtent measures code page 932
 * text and KelvoTextDrawUTF8 draws it.
 * @param dc A device context from KelvoCreateTextDC.
 * @param text Zero-terminated UTF-8 text.
 * @param width Receives the width in pixels. May be null.
 * @param height Receives the height in pixels. May be null.
 * @return 1 when measured; 0 when dc is not a device context, text is null
 *   or memory is short, and then nothing is written.
 */
int32_t KelvoTextExtentUTF8(KELVODC dc, const char *text, int32_t *width, int32_t *height);

/* The locked surface of kelvo.h. */
struct KELVOSURFACE;

/**
 * Draws a line of UTF-8 text exactly as TextDraw2 draws code page 932
 * text: palette index `colour` at each text pixel that falls inside the
 * target's clip rectangle; every other pixel of the surface stays as it was.
 * @param target A surface description from a KelvoLock still held, of one
 *   byte per pixel; other surfaces are not drawn on.
 * @param dc A device context from KelvoCreateTextDC, with the font to use
 *   selected. Its own bitmap is borrowed for the call and put back.
 * @param x Column of the text cell's left edge in the surface, in pixels;
 *   may be negative or past the edge.
 * @param y Row of the text cell's top edge, in pixels; likewise.
 * @param text Zero-terminated UTF-8 text; null draws nothing.
 * @param colour The palette index to draw in, 0..255.
 * Text entirely outside the clip rectangle is not an error. When memory
 * for the text's mask is short nothing is drawn; on the back-end without
 * DIB sections that is reported as -3 (out of memory) with the subject
 * "TextDraw2".
 */
void KelvoTextDrawUTF8(const struct KELVOSURFACE *target, KELVODC dc, int32_t x, int32_t y,
                       const char *text, int32_t colour);

/* ---- The clipboard ------------------------------------------------------------
 * KelvoCopyToClipboard (kelvo.h) puts a surface on the clipboard as a DIB.
 * Around it a program opens the clipboard, empties it, and closes it:
 *
 *     if (KelvoOpenClipboard(NULL)) {
 *       KelvoEmptyClipboard();
 *       KelvoCopyToClipboard(&ctx);
 *       KelvoCloseClipboard();
 *     }
 *
 * A front-end that reaches the desktop provides the desktop's clipboard
 * (Tintora installs its Qt provider); then what is put there goes to the
 * desktop, for every program to paste. Without one, the clipboard keeps
 * the data inside the process, where KelvoGetClipboardDIB reads it back.
 */

/**
 * Opens the clipboard for this process.
 * @param owner The window the data comes from, or null for none.
 * @return 1 when opened; 0 when it is open already (closed again only by
 *   KelvoCloseClipboard) or owner is not a live window.
 */
int32_t KelvoOpenClipboard(KELVOWINDOW owner);

/**
 * Empties the open clipboard, freeing what it kept.
 * @return 1 when emptied; 0 when the clipboard is not open.
 */
int32_t KelvoEmptyClipboard(void);

/**
 * Closes the clipboard; what was put on it stays there.
 * @return 1 when closed; 0 when it was not open.
 */
int32_t KelvoCloseClipboard(void);

/**
 * Reads the DIB the clipboard keeps inside the process: the 40-byte
 * KELVODIBHEADER, its colour table, then the pixel rows, as
 * KelvoCopyToClipboard put them.
 * @param buffer Receives the first `size` bytes of the DIB; may be null to
 *   ask for the size only.
 * @param size The bytes buffer holds, 0 or more.
 * @return The size of the whole DIB in bytes; 0 when the clipboard is not
 *   open, holds no DIB, a front-end's provider holds the data on the
 *   desktop, or memory is short.
 */
int32_t KelvoGetClipboardDIB(void *buffer, int32_t size);

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif

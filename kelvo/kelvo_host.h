/**
 * \file kelvo_host.h
 * \brief What a front-end implements to host the library: windows, the
 * display device of full-screen mode, the clipboard and message boxes.
 *
 * A game uses kelvo.h and a host's own header (the SDL host's
 * `kelvo/kelvo_sdl.h`). This header is for whoever writes such a host: it
 * declares plain records of function pointers that the host fills, and the
 * calls that register them with the library. Everything runs on the one
 * thread that uses the library. In the order a host meets them:
 *
 * 1. **Windows**: a KELVOHOSTWINDOW record makes a KELVOWINDOW handle
 *    that KelvoInitEx() takes; the window's canvas is a device context over
 *    pixels the host owns (KelvoHostCreatePixelsDC()).
 * 2. **The display device**: a table of operations that full-screen mode
 *    (KelvoScreenMode()) calls; a host offers its maker with
 *    KelvoHostSetDisplayDevice(). Without one the library uses its own
 *    in-memory device, which shows nothing.
 * 3. **The clipboard provider**: where KelvoCopyToClipboard() puts a DIB.
 * 4. **The message-box sink**: where the library's message boxes go.
 * 5. **Pixel helpers**: the library's own fast conversions, for a host's
 *    display device.
 *
 * \code
 *   static const KELVOHOSTWINDOW kMine = {MyCanvas, MyClientSize, ...};
 *   KELVOWINDOW handle = KelvoHostCreateWindow(&kMine, myWindow);
 *   KelvoInitEx(&ctx, handle);
 *   ...
 *   KelvoHostDestroyWindow(handle);
 * \endcode
 */
#ifndef KELVO_KELVO_HOST_H
#define KELVO_KELVO_HOST_H

#include <stddef.h>
#include <stdint.h>

#include "kelvo/kelvo.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every name declared here is exported from the shared library, and only these. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/* ======================================================================== */
/** \name Windows                                                           */
/* ======================================================================== */
/** @{ */

/**
 * The operations of a host's window. Every function takes the context given
 * to KelvoHostCreateWindow(); none may be null. The record is read at each
 * call, so it must live as long as the windows made with it (a `static
 * const` record is the usual way).
 */
typedef struct KELVOHOSTWINDOW {
  /** A device context that draws onto the client area in the screen's
   *  format (32-bit 0x00RRGGBB), usually one from KelvoHostCreatePixelsDC().
   *  It may change when the client size does; the window owns it. */
  KELVODC (*canvas)(void *context);
  /** Writes the client area's size in pixels; neither pointer is null. */
  void (*clientSize)(void *context, int32_t *width, int32_t *height);
  /** Nonzero while the window is shown. */
  int32_t (*isVisible)(void *context);
  /** Shows the window (nonzero) or hides it (0). */
  void (*show)(void *context, int32_t visible);
  /** Marks the client area as needing a repaint. */
  void (*invalidate)(void *context);
  /** Marks the client area as painted. */
  void (*validate)(void *context);
  /** Repaints now what is invalid, and marks it painted. */
  void (*update)(void *context);
  /** Keeps the mouse cursor inside the rectangle, in the pixels of the
   *  client area as clientSize reports it (full screen confines it to the
   *  game's picture), or lets it go with null. */
  void (*confineCursor)(void *context, const KELVORECT *rect);
} KELVOHOSTWINDOW;

/**
 * Makes the library's handle of a host's window.
 *
 * \param record  the window's operations; must outlive the handle.
 * \param context the host's own window, handed to every operation.
 * \returns the handle, to give KelvoInitEx() and to end with
 *          KelvoHostDestroyWindow(); null when record is null or memory is
 *          short.
 */
KELVOWINDOW KelvoHostCreateWindow(const KELVOHOSTWINDOW *record, void *context);

/**
 * Ends a handle from KelvoHostCreateWindow(): the handle is invalid from now
 * on (contexts still holding it stop using it), and it stops being the
 * active window. The host's own window is left alone.
 *
 * \param window the handle; null or an ended one does nothing.
 */
void KelvoHostDestroyWindow(KELVOWINDOW window);

/**
 * The host's own window behind a handle.
 *
 * \param window a handle.
 * \param record the record the handle must have been made with.
 * \returns the context given to KelvoHostCreateWindow(); null when the
 *          handle is not live or was made with another record (so a host
 *          recognises its own windows among everyone's).
 */
void *KelvoHostWindowContext(KELVOWINDOW window, const KELVOHOSTWINDOW *record);

/** The window that has the keyboard, as the host last said; null for none. */
KELVOWINDOW KelvoHostActiveWindow(void);

/**
 * Tells the library which window has the keyboard (full-screen mode
 * leaves when its window is no longer active).
 *
 * \param window a live handle, or null when none of the host's windows has it.
 */
void KelvoHostSetActiveWindow(KELVOWINDOW window);

/**
 * Makes a device context that draws into pixels the caller owns, so that
 * KelvoPresent() and the display device's copies write them in place.
 *
 * \param pixels        pixel (x, y) at pixels + y * pitch + x * bitsPerPixel / 8;
 *                      must outlive the device context.
 * \param width         columns, 1 or more.
 * \param height        rows, 1 or more.
 * \param bitsPerPixel  8 (palette indices), 16 (5-5-5) or 32 (0x00RRGGBB).
 * \param pitch         bytes from one row to the next, at least a row's bytes.
 * \param colours       for 8 bits, the 256 colours of the indices; null takes
 *                      the system palette. Not read for other depths.
 * \returns the device context, to end with KelvoHostDeletePixelsDC(); null
 *          for arguments out of range or when memory is short.
 */
KELVODC KelvoHostCreatePixelsDC(void *pixels, int32_t width, int32_t height, int32_t bitsPerPixel,
                                int32_t pitch, const KELVOCOLOR *colours);

/**
 * Deletes a device context from KelvoHostCreatePixelsDC(); the pixels stay.
 *
 * \param dc the device context; null does nothing.
 */
void KelvoHostDeletePixelsDC(KELVODC dc);

/** @} */

/* ======================================================================== */
/** \name The display device                                                */
/* ======================================================================== */
/** @{ */

/**
 * Full-screen mode takes the screen through a display device: display
 * modes, exclusive use of the screen for one window, and surfaces,
 * palettes and clippers it makes. A device is a table of operations; a
 * host's device object starts with struct KelvoDisplayDeviceObject, whose
 * `operations` points at the host's table.
 *
 * Surfaces take the pixel format of the display mode set when they are
 * made: 8 bits (palette indices), 16 bits (5-5-5) or 32 bits (0x00RRGGBB).
 * Rows run from the top; the pitch is in bytes. A primary surface may flip
 * with one back buffer, which belongs to it. Surfaces in video memory can
 * be lost (a mode change, another program taking the screen): they then
 * answer KELVO_DISPLAY_SURFACE_LOST until restored, and a restored
 * surface's pixels are undefined. Rectangles exclude right and bottom; a
 * null rectangle is the whole surface. Handles a device is given may be
 * stale or another device's: it refuses them with KELVO_DISPLAY_FAILED.
 */

/** What a display operation answers; out-parameters are set only on OK. */
typedef enum KELVODISPLAYRESULT {
  KELVO_DISPLAY_OK = 0,               /**< done */
  KELVO_DISPLAY_SURFACE_LOST,         /**< restore the surface (the primary first), then try again */
  KELVO_DISPLAY_STILL_DRAWING,        /**< the device is busy with the surface; ask again */
  KELVO_DISPLAY_OUT_OF_VIDEO_MEMORY,  /**< a video-memory surface does not fit; system memory may */
  KELVO_DISPLAY_FAILED                /**< anything else: bad arguments, a busy or unknown object */
} KELVODISPLAYRESULT;

/** A display mode. */
typedef struct KELVODISPLAYMODE {
  int32_t width;        /**< pixels */
  int32_t height;       /**< pixels */
  int32_t bitsPerPixel; /**< 8, 16 or 32 */
} KELVODISPLAYMODE;

/** Where an off-screen surface lives: video memory is fast and limited and
 *  can be lost; system memory is neither. */
typedef enum KELVODISPLAYMEMORY {
  KELVO_DISPLAY_VIDEO_MEMORY = 0, /**< fast, limited, can be lost */
  KELVO_DISPLAY_SYSTEM_MEMORY     /**< never lost */
} KELVODISPLAYMEMORY;

/** Whether a copy leaves out the source pixels equal to the source's colour
 *  key. A surface without a key copies every pixel either way. */
typedef enum KELVODISPLAYCOPY {
  KELVO_DISPLAY_COPY_PLAIN = 0, /**< every pixel */
  KELVO_DISPLAY_COPY_SOURCE_KEY /**< all but the source's key */
} KELVODISPLAYCOPY;

/** A locked surface's pixels. */
typedef struct KELVODISPLAYLOCKEDPIXELS {
  uint8_t *pixels;      /**< pixel (x, y) at pixels + y * pitch + x * bitsPerPixel / 8 */
  ptrdiff_t pitch;      /**< bytes from one row to the next */
  int32_t width;        /**< pixels */
  int32_t height;       /**< pixels */
  int32_t bitsPerPixel; /**< 8, 16 or 32 */
} KELVODISPLAYLOCKEDPIXELS;

/** A surface's pixel format. */
typedef struct KELVODISPLAYPIXELFORMAT {
  int32_t bitsPerPixel; /**< 8, 16 or 32 */
  uint32_t redMask;     /**< 0 for palette indices */
  uint32_t greenMask;   /**< 0 for palette indices */
  uint32_t blueMask;    /**< 0 for palette indices */
} KELVODISPLAYPIXELFORMAT;

/** The operations of a display device; none may be null. */
typedef struct KELVODISPLAYOPERATIONS {
  /* ---- The device */
  /** Full-screen exclusive use of the screen for a window, or back to
   *  normal sharing with a null window. Setting a mode needs exclusive use;
   *  going back to normal sharing gives the desktop its mode back. */
  KELVODISPLAYRESULT (*setExclusive)(KELVODISPLAYDEVICE device, KELVOWINDOW window);
  /** Calls report once for each mode the device offers, in its order. */
  KELVODISPLAYRESULT (*listModes)(KELVODISPLAYDEVICE device,
                                  void (*report)(void *context, const KELVODISPLAYMODE *mode),
                                  void *context);
  /** Only a listed mode can be set. Lost: every surface in video memory. */
  KELVODISPLAYRESULT (*setMode)(KELVODISPLAYDEVICE device, const KELVODISPLAYMODE *mode);
  /** Back to the mode the desktop had, exactly as it was. */
  KELVODISPLAYRESULT (*restoreMode)(KELVODISPLAYDEVICE device);
  /** Shows the page the desktop draws on again (after flipping). */
  KELVODISPLAYRESULT (*flipToDesktop)(KELVODISPLAYDEVICE device);
  /** Ends the device: surfaces, palettes and clippers still held are
   *  released with it, and the desktop gets its mode back. */
  KELVODISPLAYRESULT (*releaseDevice)(KELVODISPLAYDEVICE device);

  /* ---- Surfaces */
  /** The visible surface, of the current mode's size, in video memory; one
   *  at a time. With flipping (nonzero) it has one back buffer. */
  KELVODISPLAYRESULT (*createPrimary)(KELVODISPLAYDEVICE device, int32_t flipping,
                                      KELVODISPLAYSURFACE *primary);
  /** The back buffer of a flipping primary. It goes with the primary and is
   *  never released on its own. */
  KELVODISPLAYRESULT (*attachedBackBuffer)(KELVODISPLAYSURFACE primary, KELVODISPLAYSURFACE *back);
  /** An off-screen surface of width x height pixels. */
  KELVODISPLAYRESULT (*createSurface)(KELVODISPLAYDEVICE device, int32_t width, int32_t height,
                                      KELVODISPLAYMEMORY memory, KELVODISPLAYSURFACE *surface);
  /** Frees a surface (a primary takes its back buffer along). */
  KELVODISPLAYRESULT (*releaseSurface)(KELVODISPLAYSURFACE surface);
  /** The surface's pixel format. */
  KELVODISPLAYRESULT (*pixelFormat)(KELVODISPLAYSURFACE surface, KELVODISPLAYPIXELFORMAT *format);
  /** The whole surface. A locked surface or one whose device context is out
   *  takes no other lock, copy, fill, flip or device context until unlocked. */
  KELVODISPLAYRESULT (*lock)(KELVODISPLAYSURFACE surface, KELVODISPLAYLOCKEDPIXELS *locked);
  /** Ends a lock. */
  KELVODISPLAYRESULT (*unlock)(KELVODISPLAYSURFACE surface);
  /** The source colour key: copies with KELVO_DISPLAY_COPY_SOURCE_KEY from
   *  this surface leave out pixels of this value. */
  KELVODISPLAYRESULT (*setColourKey)(KELVODISPLAYSURFACE surface, uint32_t key);
  /** Pixel value (an index at 8 bits), clipped to the surface. */
  KELVODISPLAYRESULT (*fill)(KELVODISPLAYSURFACE surface, const KELVORECT *rect, uint32_t value);
  /** The source rectangle onto the destination rectangle, nearest pixel when
   *  their sizes differ; clipped to the destination (and its clipper), while
   *  a source rectangle outside its surface fails. Both surfaces share one
   *  pixel format. */
  KELVODISPLAYRESULT (*copy)(KELVODISPLAYSURFACE destination, const KELVORECT *to,
                             KELVODISPLAYSURFACE source, const KELVORECT *from,
                             KELVODISPLAYCOPY how);
  /** The unscaled copy of the source rectangle to (x, y). Nothing is
   *  clipped, not even by a clipper: a rectangle that leaves the
   *  destination fails. */
  KELVODISPLAYRESULT (*copyFast)(KELVODISPLAYSURFACE destination, int32_t x, int32_t y,
                                 KELVODISPLAYSURFACE source, const KELVORECT *from,
                                 KELVODISPLAYCOPY how);
  /** Swaps the primary's pixels with its back buffer's. */
  KELVODISPLAYRESULT (*flip)(KELVODISPLAYSURFACE primary);
  /** OK once the copies into and out of the surface are done; STILL_DRAWING before. */
  KELVODISPLAYRESULT (*copyStatus)(KELVODISPLAYSURFACE surface);
  /** Gets a lost surface its memory back (a primary takes its back buffer along). */
  KELVODISPLAYRESULT (*restore)(KELVODISPLAYSURFACE surface);
  /** A device context that draws into the surface's pixels, until released. */
  KELVODISPLAYRESULT (*getDC)(KELVODISPLAYSURFACE surface, KELVODC *dc);
  /** Gives back the device context of getDC. */
  KELVODISPLAYRESULT (*releaseDC)(KELVODISPLAYSURFACE surface, KELVODC dc);

  /* ---- Palettes (256 entries, for 8-bit primaries) and clippers. A surface
   * holds a reference to the palette or clipper set on it, so the maker may
   * release its own at once. */
  /** A palette of the 256 entries given. */
  KELVODISPLAYRESULT (*createPalette)(KELVODISPLAYDEVICE device, const KELVOPALETTEENTRY *entries,
                                      KELVODISPLAYPALETTE *palette);
  /** Sets entries first .. first + count - 1. */
  KELVODISPLAYRESULT (*setPaletteEntries)(KELVODISPLAYPALETTE palette, int32_t first,
                                          int32_t count, const KELVOPALETTEENTRY *entries);
  /** Reads entries first .. first + count - 1. */
  KELVODISPLAYRESULT (*paletteEntries)(KELVODISPLAYPALETTE palette, int32_t first, int32_t count,
                                       KELVOPALETTEENTRY *entries);
  /** Drops the maker's reference. */
  KELVODISPLAYRESULT (*releasePalette)(KELVODISPLAYPALETTE palette);
  /** Only an 8-bit primary takes a palette: the screen shows its colours. */
  KELVODISPLAYRESULT (*setPalette)(KELVODISPLAYSURFACE primary, KELVODISPLAYPALETTE palette);
  /** A clipper keeps copies to the primary inside the window's part of the screen. */
  KELVODISPLAYRESULT (*createClipper)(KELVODISPLAYDEVICE device, KELVOWINDOW window,
                                      KELVODISPLAYCLIPPER *clipper);
  /** Sets a clipper on the primary. */
  KELVODISPLAYRESULT (*setClipper)(KELVODISPLAYSURFACE primary, KELVODISPLAYCLIPPER clipper);
  /** Drops the maker's reference. */
  KELVODISPLAYRESULT (*releaseClipper)(KELVODISPLAYCLIPPER clipper);
} KELVODISPLAYOPERATIONS;

/** Every device object starts with its table, so that a device handed in by
 *  a program (KelvoSetDirectDraw()) brings its operations along. */
struct KelvoDisplayDeviceObject {
  const KELVODISPLAYOPERATIONS *operations; /**< the device's table; never null */
};

/** Makes a device: *device receives it on KELVO_DISPLAY_OK. */
typedef KELVODISPLAYRESULT (*KELVODISPLAYDEVICEMAKER)(KELVODISPLAYDEVICE *device);

/**
 * Offers a host's display device to full-screen mode: KelvoScreenMode()
 * makes its device with `maker` for the contexts made from now on (the
 * library looks for it when the first context chooses its back-end), so a
 * host offers it before any context is made.
 *
 * \param maker the host's maker, or null for the library's in-memory device.
 * \returns 1 on success; 0 when memory is short, and then nothing changed.
 */
int32_t KelvoHostSetDisplayDevice(KELVODISPLAYDEVICEMAKER maker);

/** @} */

/* ======================================================================== */
/** \name The clipboard provider and the message-box sink                  */
/* ======================================================================== */
/** @{ */

/** Reaches the desktop's clipboard. */
typedef struct KELVOCLIPBOARDPROVIDER {
  /** Takes a packed DIB (the 40-byte header, its colour table, then the
   *  rows), lent for the call only; nonzero when the desktop took it. Null
   *  in a record means "no provider". */
  int32_t (*putDib)(void *context, const uint8_t *packedDib, size_t size);
  void *context; /**< handed to putDib */
} KELVOCLIPBOARDPROVIDER;

/**
 * Installs a clipboard provider: what KelvoCopyToClipboard() puts on the
 * clipboard goes to it, and KelvoGetClipboardDIB() reads nothing back.
 *
 * \param provider copied; null, or one whose putDib is null, goes back to
 *                 keeping the data inside the process.
 * \returns the record installed before by this call, or an empty record
 *          when none was.
 */
KELVOCLIPBOARDPROVIDER KelvoHostSetClipboardProvider(const KELVOCLIPBOARDPROVIDER *provider);

/** Where the library's message boxes go. */
typedef struct KELVOMESSAGEBOXSINK {
  /** Shows a modal box with UTF-8 text and caption, and returns once it is
   *  closed; style 0x10 is an error icon with one OK button. Null in a
   *  record means "the default": one line of standard error. */
  void (*show)(void *context, const char *text, const char *caption, uint32_t style);
  void *context; /**< handed to show */
} KELVOMESSAGEBOXSINK;

/**
 * Installs a message-box sink.
 *
 * \param sink copied; null, or one whose show is null, goes back to the default.
 * \returns the record installed before by this call, or an empty record
 *          when none was.
 */
KELVOMESSAGEBOXSINK KelvoHostSetMessageBoxSink(const KELVOMESSAGEBOXSINK *sink);

/** @} */

/* ======================================================================== */
/** \name Pixel helpers                                                     */
/* ======================================================================== */
/** @{ */

/**
 * Converts palette indices to 32-bit pixels, the hot path of showing an
 * 8-bit surface on a true-colour screen, by the fastest means the processor
 * offers.
 *
 * \param destination receives count pixels.
 * \param indices     count indices.
 * \param count       pixels, 0 or more.
 * \param table       the 256 pixels the indices stand for.
 */
void KelvoHostIndicesToPixels(uint32_t *destination, const uint8_t *indices, int32_t count,
                              const uint32_t *table);

/** Pixels of a surface for KelvoHostCopyNearest(). */
typedef struct KELVOHOSTPIXELS {
  uint8_t *pixels; /**< pixel (x, y) at pixels + y * pitch + x * bytes per pixel */
  ptrdiff_t pitch; /**< bytes from one row to the next */
} KELVOHOSTPIXELS;

/**
 * The nearest-pixel copy of a display device between two surfaces of one
 * format: destination pixel (x, y) of `to`, for those inside `written`,
 * takes source pixel (from.left + (x - to.left) * from width / to width,
 * likewise for rows), unless it equals the key.
 *
 * \param destination   the destination's pixels.
 * \param source        the source's pixels.
 * \param bytesPerPixel 1 to 4; values are little-endian.
 * \param to            where the source rectangle goes; may leave the destination.
 * \param written       the part of `to` to write, inside the destination.
 * \param from          the source rectangle, inside the source.
 * \param key           a pixel value to leave out, or null for none.
 */
void KelvoHostCopyNearest(const KELVOHOSTPIXELS *destination, const KELVOHOSTPIXELS *source,
                          int32_t bytesPerPixel, const KELVORECT *to, const KELVORECT *written,
                          const KELVORECT *from, const uint32_t *key);

/** @} */

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif

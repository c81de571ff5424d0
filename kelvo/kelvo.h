/**
 * \file kelvo.h
 * \brief Kelvo: 8-bit paletted sprite graphics, callable from C.
 *
 * Kelvo keeps sprites ("patterns") in a process-wide store, draws them onto
 * 8-bit drawing surfaces ("contexts") copied, mirrored, scaled, waved,
 * translucent or recoloured through 256 x 256 colour tables, and copies
 * the surfaces to windows or to the whole screen.
 *
 * A program meets it in this order, which is the order of this header:
 *
 * 1. **Version, reports and notices**: what the library says when something
 *    fails, and how a program takes it.
 * 2. **Contexts and presenting**: a `KELVO` drawing surface with its
 *    palette, sized with KelvoSize() and copied out with KelvoPresent().
 * 3. **Loading patterns**: DAR archives, PNG and BMP files and embedded
 *    resources into numbered slots; free numbers from PatFindFree().
 * 4. **Colour tables**: ROP tables (translucency, colour changes) and TBLs.
 * 5. **Drawing**: a `PATDRAW` request given to PatDraw(); fills, backups,
 *    drawing into patterns and blank patterns to draw on.
 * 6. **Text, clipboard and snapshots**: TextDraw2(), KelvoCopyToClipboard(),
 *    KelvoSaveBMP(); the fonts and text device contexts they take are in
 *    `kelvo/platform/kelvo_platform.h`, which this header includes.
 * 7. **Full screen**: KelvoScreenMode() and the display device.
 * 8. **For extenders**: the slot and source tables, pixel forms, colour
 *    maps, the back-end's operation table, the span record and the thirty
 *    blitters. A game does not need them.
 *
 * A minimal program:
 *
 * \code
 * KELVO ctx = {0};
 * KelvoInit(&ctx);
 * int32_t first = PatFindFree(64);
 * int32_t count = PatEntryDARFile(first, 64, "sprites.DAR");
 * KelvoSize(&ctx, 320, 240, (uint32_t)first, NULL);   // the archive's palette
 * KelvoClear(&ctx, 0);
 * PATDRAW request = {0};
 * request.pattern = (uint32_t)first;
 * request.x = 160;
 * request.y = 120;
 * PatDraw(&ctx, &request);
 * KelvoSaveBMP(&ctx, NULL, "frame.bmp");
 * KelvoEnd(&ctx);
 * \endcode
 *
 * Conventions, once for the whole header:
 * - Palette indices, and first..last ranges of them, are 0..255 and
 *   inclusive. Rectangles are left, top, right, bottom with right and
 *   bottom exclusive. Scales are 8.8 fixed point: 256 is 1:1.
 * - A failure that a program should know of is *reported*: KelvoError()
 *   shows a message box and writes the debugger output, or hands the
 *   report to the handler of KelvoSetErrorHandler(); the operation then
 *   returns its failure value. Other failures are *quiet* (the operation
 *   only returns its failure value); where a quiet failure has a reason
 *   worth knowing, the notice handler of KelvoSetNoticeHandler() hears it.
 *   Drawing reports nothing: what cannot be drawn is not drawn.
 * - Nothing is thrown. Texts are UTF-8, except pattern names inside
 *   archives and the text given to TextDraw2(), which are code page 932.
 * - Everything runs on one thread; the stores and tables are process-wide.
 */
#ifndef KELVO_KELVO_H
#define KELVO_KELVO_H

#include <stdint.h>

#include "platform/kelvo_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Every name declared here is exported from the shared library, and only these. */
#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif

/* ======================================================================== */
/** \name Version                                                           */
/* ======================================================================== */
/** @{ */

/** Major version of this header: a change here breaks programs. */
#define KELVO_VERSION_MAJOR 1
/** Minor version of this header: additions that keep programs working. */
#define KELVO_VERSION_MINOR 0
/** Patch version of this header: mends only. */
#define KELVO_VERSION_PATCH 0

/**
 * The version of the library the program runs with, which may be newer than
 * the header it was built with.
 *
 * \returns major × 10000 + minor × 100 + patch, as the KELVO_VERSION_*
 *          macros of the library's own header (1.0.0 gives 10000).
 * \sa KelvoGetInfo, whose record carries an older, fixed version word.
 */
int32_t KelvoVersion(void);

/** @} */

/* ======================================================================== */
/** \name Reports and notices
 *
 * A *report* is a failure the user or the program must hear of: a missing
 * table, a bad context, a file or resource that cannot be had, memory that
 * ran out. It has a negative code (below), a subject (as a rule the
 * reporting operation's name; a path for KELVO_ERR_FILE_OPEN, a resource
 * name for KELVO_ERR_RESOURCE_NOT_FOUND) and a composed text
 * "subject: message" in the library's fixed Japanese texts. Without a
 * handler it is shown in a modal message box (in a program without a
 * window front-end: one line on standard error) and then written to the
 * debugger output: the file named by the environment variable
 * KELVO_DEBUG_OUTPUT, or else the system log at debug priority.
 *
 * A *notice* says why an operation failed quietly, in plain English with
 * the system's reason: "'a.DAR' is not a DAR archive (it does not begin
 * with "DAR:8")", "cannot create 'x/y.bmp': No such file or directory".
 * Nothing is noticed while no notice handler is installed.
 */
/* ======================================================================== */
/** @{ */

/** The report codes; every negative code is a failure. */
enum {
  KELVO_ERR_RESOURCE_NOT_FOUND = -1,  /**< a resource could not be found */
  KELVO_ERR_TOO_MANY_PATTERNS = -2,   /**< the pattern store is full */
  KELVO_ERR_OUT_OF_MEMORY = -3,       /**< memory ran out */
  KELVO_ERR_FILE_OPEN = -4,           /**< a file could not be opened, read or created */
  KELVO_ERR_ROP_NOT_CREATED = -5,     /**< a null ROP table was given */
  KELVO_ERR_INVALID_HANDLE = -6,      /**< a null TBL, or a context without a window */
  KELVO_ERR_UNKNOWN_DAR_VERSION = -7, /**< a DAR archive newer than this library */
  KELVO_ERR_NOT_INITIALISED = -8      /**< a KELVO that KelvoInit did not initialise */
};

/**
 * Reports a failure: to the error handler if one is installed, else in the
 * message box and then the debugger output.
 *
 * The library calls it for its own failures; a program may call it too.
 *
 * \param code    a negative code; zero and positive codes do nothing.
 * \param subject zero-terminated UTF-8 text, or null for an empty one;
 *                a composed text longer than 383 bytes has its subject cut.
 */
void KelvoError(int32_t code, const char *subject);

/**
 * A program's receiver of reports.
 *
 * \param code    the report's negative code.
 * \param subject the subject as given to KelvoError (never null).
 * \param text    the composed text "subject: message" (UTF-8, at most 383
 *                bytes, the message in the library's Japanese); valid only
 *                during the call.
 * \param user    the pointer given to KelvoSetErrorHandler.
 */
typedef void (*KelvoErrorHandler)(int32_t code, const char *subject, const char *text,
                                  void *user);

/**
 * Sends every report from now on to `handler` instead of the message box
 * and the debugger output.
 *
 * \param handler the receiver, or null to restore the box and the output.
 * \param user    handed to each call of the handler; not read otherwise.
 * \returns the handler installed before, or null for none.
 * \sa KelvoErrorText, to show a code's meaning in English.
 */
KelvoErrorHandler KelvoSetErrorHandler(KelvoErrorHandler handler, void *user);

/**
 * The message of a report code in English: "resource not found", "too many
 * registered patterns", "out of memory", "cannot open the file", ….
 *
 * \param code any code.
 * \returns a static text: "error" for a negative code outside -8..-1,
 *          "no error" for zero and positive codes. Never null.
 */
const char *KelvoErrorText(int32_t code);

/**
 * A program's receiver of notices.
 *
 * \param operation the library operation that failed quietly, such as
 *                  "PatEntryDARFile" or "KelvoSaveBMP".
 * \param text      why, in plain English (UTF-8, at most 1023 bytes);
 *                  valid only during the call.
 * \param user      the pointer given to KelvoSetNoticeHandler.
 */
typedef void (*KelvoNoticeHandler)(const char *operation, const char *text, void *user);

/**
 * Tells `handler` from now on why an operation failed quietly: a file that
 * is not a DAR archive, is truncated or is of a newer version; a BMP file
 * that is missing or not 8-bit; a snapshot file that cannot be created or
 * written; a draw on a context that was never initialised (or was ended);
 * a full store. A report that the same failure makes still goes its way.
 *
 * \param handler the receiver, or null for no notices (the default).
 * \param user    handed to each call of the handler.
 * \returns the handler installed before, or null for none.
 */
KelvoNoticeHandler KelvoSetNoticeHandler(KelvoNoticeHandler handler, void *user);

/** @} */

/* ======================================================================== */
/** \name Contexts and presenting
 *
 * A `KELVO` is one drawing surface with its 256-colour palette, owned by
 * the program (a zeroed variable or member will do). KelvoInit() makes it
 * live, KelvoSize() gives it a palette and a size, drawing fills it, and
 * KelvoPresent() copies it to a device context: a window's canvas that a
 * front-end gives (kelvo_sdl.h: KelvoSdlCanvas) or any other. KelvoEnd()
 * releases it; ending the last context also frees every pattern.
 */
/* ======================================================================== */
/** @{ */

/** One palette entry, in colour-table order: blue, green, red, reserved. */
typedef struct KELVOCOLOR {
  uint8_t blue;     /**< 0..255 */
  uint8_t green;    /**< 0..255 */
  uint8_t red;      /**< 0..255 */
  uint8_t reserved; /**< not read by the colour builders */
} KELVOCOLOR;

/** A palette index to pixel value map for high-colour surfaces (see the
 *  section for extenders). */
typedef struct KelvoColorMap KelvoColorMap;

/**
 * One drawing surface: an 8-bit (or high-colour) picture with its palette.
 *
 * Pixel (x, y), y counted down from the top line, is at
 * bits + topOffset + y * pitch + x * KelvoBytesPerPixel. A program reads
 * `width`, `height` and `colors`, and sets `clip`, `scrollX`, `scrollY`,
 * `viewWidth`, `viewHeight` and `zoom`; the other fields are the
 * library's.
 */
typedef struct KELVO {
  KELVODIBHEADER header;   /**< with colors, a complete DIB description */
  KELVOCOLOR colors[256];  /**< the palette; blue of entry 255 marks it loaded */
  KELVOBITMAP oldBitmap;   /**< the bitmap dc held before the surface's */
  int32_t width;           /**< in pixels; 0 until the first KelvoSize */
  int32_t height;          /**< in pixels, always positive */
  int32_t orientation;     /**< +1 rows stored bottom-up, -1 top-down */
  int32_t stride;          /**< bytes per stored row */
  int32_t pitch;           /**< step from a line to the one below it */
  uint8_t *bits;           /**< the pixels; null while there are none */
  int32_t topOffset;       /**< byte offset of the top line from bits */
  KELVODC dc;              /**< the device context holding the surface, or null */
  KELVORECT clip;          /**< where drawing may write; the whole surface after KelvoSize */
  int32_t scrollX;         /**< wrap-around offset of the presented view */
  int32_t scrollY;         /**< the same, vertically */
  int32_t viewWidth;       /**< 0: the surface's width */
  int32_t viewHeight;      /**< 0: the surface's height */
  int32_t zoom;            /**< 1 = 1:1, 0 = half size, n >= 2 = n times */
  KELVOWINDOW window;      /**< the window given to KelvoInitEx, or null */
  KELVODISPLAYSURFACE ddSurface;  /**< the display surface in full screen */
  KELVODISPLAYPALETTE ddPalette;  /**< the display palette in full screen */
  uint8_t *dibBits;        /**< the DIB section's pixels */
  KELVODC dibDC;           /**< the memory device context of the DIB section */
  int32_t lockCount;       /**< nesting of display-surface locks */
  KelvoColorMap *colorMap; /**< index to pixel value on high-colour surfaces */
  struct KELVO *self;      /**< the record's own address while initialised */
} KELVO;

/**
 * A locked surface, as KelvoLock() describes it: pixel (x, y) is at
 * bits + topOffset + y * pitch + x * bytesPerPixel, valid while the lock
 * is held.
 */
typedef struct KELVOSURFACE {
  int32_t width;         /**< in pixels */
  int32_t height;        /**< in pixels */
  uint8_t *bits;         /**< the pixel memory */
  int32_t topOffset;     /**< byte offset of the top line from bits */
  int32_t pitch;         /**< signed step from a line to the one below */
  KELVORECT clip;        /**< within the surface */
  int32_t bytesPerPixel; /**< 1 for 8-bit indexed surfaces */
} KELVOSURFACE;

/**
 * Initialises a context without a window (it can present but not go full
 * screen). The same as KelvoInitEx(ctx, NULL).
 *
 * \param ctx a context the program owns; a zeroed record, or one ended.
 */
void KelvoInit(KELVO *ctx);

/**
 * Initialises and registers a context; the first context of the process
 * also chooses the display back-end. For a context already initialised
 * it only fills in a missing window.
 *
 * The surface has no pixels until KelvoSize().
 *
 * \param ctx    a context the program owns; it must stay at this address
 *               until KelvoEnd.
 * \param window the window full-screen mode takes over (from a front-end),
 *               or null.
 */
void KelvoInitEx(KELVO *ctx, KELVOWINDOW window);

/**
 * Releases a context's surface and unregisters it; ending the last context
 * frees every registered pattern and unloads the back-end.
 *
 * \param ctx an initialised context. Reports KELVO_ERR_NOT_INITIALISED
 *            (subject "KelvoEnd") and does nothing else for one that is not.
 */
void KelvoEnd(KELVO *ctx);

/** Pattern number meaning "no pattern" for KelvoSize. */
#define KELVO_NO_PATTERN 0xFFFFFFFFu

/**
 * Loads the palette and gives the surface its size.
 *
 * The palette is loaded when `paletteOut` is given or none was loaded yet:
 * from registered pattern `pattern` (an archive's or a bitmap's colours),
 * or from the context's own `colors` when `pattern` names no registered
 * pattern. On a palette display the system's static colours are kept at
 * indices 0-9 and 246-255.
 *
 * \param ctx        an initialised context. Reports
 *                   KELVO_ERR_NOT_INITIALISED (subject "KelvoSize") otherwise.
 * \param width      the new width in pixels; 0 keeps the size.
 * \param height     the new height in pixels; 0 keeps the size.
 * \param pattern    the pattern whose palette to load, or KELVO_NO_PATTERN.
 * \param paletteOut null, or where a new logical palette of the loaded
 *                   colours is stored (null on a high-colour surface). The
 *                   program owns it: KelvoDeletePalette.
 */
void KelvoSize(KELVO *ctx, int32_t width, int32_t height, uint32_t pattern,
               KELVOPALETTE *paletteOut);

/**
 * A new logical palette from the context's colours, with the static
 * colours written back into `colors`.
 *
 * \param ctx an initialised context (not checked).
 * \returns a palette the program owns (KelvoDeletePalette), or null on a
 *          high-colour surface.
 */
KELVOPALETTE KelvoCreatePalette(KELVO *ctx);

/**
 * A new logical palette from a registered pattern's colours, with the
 * static colours written back into them unless they are a resource's.
 *
 * \param number a registered pattern.
 * \returns a palette the program owns (KelvoDeletePalette), or null when
 *          `number` names no pattern or the surface is high-colour.
 */
KELVOPALETTE PatCreatePalette(int32_t number);

/**
 * Deletes a palette that KelvoSize, KelvoCreatePalette or PatCreatePalette
 * handed out. A device context that has it selected gets the default
 * palette.
 *
 * \param palette the palette; null, one already deleted and the default
 *                palette are ignored.
 */
void KelvoDeletePalette(KELVOPALETTE palette);

/**
 * 1 while a program must not select a logical palette into its own device
 * contexts (high-colour surfaces, full screen); it then only realises them.
 */
extern int32_t KelvoNoPalette;

/**
 * Copies the context's view to a device context.
 *
 * The view is viewWidth x viewHeight (0: the surface's size) from
 * (scrollX, scrollY), wrapping around the surface's edges, scaled by
 * `zoom`. In full screen it flips or copies to the screen instead.
 *
 * \param ctx an initialised, sized context.
 * \param dc  the destination, such as a window's canvas.
 * \param x   left of the destination in surface pixels (the zoom applies).
 * \param y   top of the destination in surface pixels.
 * \returns the result of the last copy: nonzero on success.
 */
int32_t KelvoPresent(KELVO *ctx, KELVODC dc, int32_t x, int32_t y);

/**
 * Copies a rectangle of the context to a device context, without
 * wrapping around.
 *
 * \param dc     the destination.
 * \param dx, dy the destination position, in surface pixels.
 * \param w, h   the size, in surface pixels before the zoom.
 * \param ctx    the source context.
 * \param sx, sy the source position, moved by the context's scroll.
 * \returns nonzero on success.
 */
int32_t KelvoPresentRect(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *ctx,
                         int32_t sx, int32_t sy);

/**
 * Copies a rectangle of one context into another, scaled by the source's
 * zoom.
 *
 * \param dst    the destination context.
 * \param dx, dy the destination position.
 * \param w, h   the size in source pixels.
 * \param src    the source context.
 * \param sx, sy the source position, moved by the source's scroll.
 */
void KelvoCopyRect(KELVO *dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                   int32_t sx, int32_t sy);

/**
 * Locks a context's pixels for direct access and describes them.
 *
 * \param out filled with the description; zero-filled when the lock fails.
 * \param ctx an initialised context.
 * \returns 1, to be matched by KelvoUnlock; 0 for a null `out` or a lock
 *          that failed (nothing to unlock).
 */
int32_t KelvoLock(KELVOSURFACE *out, KELVO *ctx);

/** Ends a successful KelvoLock. \param ctx the context locked. */
void KelvoUnlock(KELVO *ctx);

/**
 * Fills a record of library facts, as far as its size allows.
 *
 * The record's first 32-bit field is its size in bytes. From byte 4 on:
 * a 16-bit fixed version word 0x0C00 (not the package version, see
 * KelvoVersion), the 16-bit number of live contexts, the 16-bit back-end.
 *
 * \param record a record whose first field holds its size.
 * \returns the bytes filled: 0 below a size of 5, else 4, 6, 8 or 10.
 */
int32_t KelvoGetInfo(void *record);

/** Whether the keyboard is a Japanese 106/109-key one. \returns 0 here: no
 *  such keyboard type is known on this platform. */
int32_t KelvoIsJapaneseKbd13(void);
/** Whether the input method's status window is set to show.
 *  \returns 1 shown, 0 hidden, -1 unknown (always here). */
int32_t KelvoGetImeStatusShown(void);
/** Shows or hides the input method's status window of a window; nothing on
 *  this platform. \param window the window. \param show 1 show, 0 hide. */
void KelvoShowImeStatus(KELVOWINDOW window, int32_t show);

/** @} */

/* ======================================================================== */
/** \name Loading patterns
 *
 * Patterns (sprites) live in a process-wide store of PAT_SLOT_CAPACITY
 * numbered slots. A loader registers into the numbers the program gives,
 * replacing whatever was there; PatFindFree() finds numbers that are free,
 * so that a later load does not replace what an earlier one registered.
 * Every operation that takes a pattern number treats a negative number, a
 * number past the registered ones and a free slot as "no pattern" and
 * returns its failure value, unless it says otherwise.
 */
/* ======================================================================== */
/** @{ */

/**
 * The lowest pattern number from which `count` consecutive slots are all
 * free. It registers nothing.
 *
 * \param count how many slots are wanted, 1 or more.
 * \returns the first number of the run, or -1 when there is no such run
 *          (or `count` is 0 or less).
 */
int32_t PatFindFree(int32_t count);

/**
 * Registers the entries of a DAR archive file into slots first, first + 1,
 * …, replacing the patterns there. The file's image stays in memory until
 * the last of its patterns is freed.
 *
 * \param first    the first pattern number (0 up: PatFindFree gives a free
 *                 one); below 0 registers nothing and only counts entries.
 * \param maxCount the most entries to register.
 * \param path     the file's path.
 * \returns the number registered, or 0. With `first` below 0: the
 *          archive's entry count, or -1 when the file cannot be opened, is
 *          shorter than 8 bytes or is no DAR archive.
 * Reports KELVO_ERR_TOO_MANY_PATTERNS (first + maxCount past the store;
 * the entries that fit are registered), KELVO_ERR_FILE_OPEN (subject
 * "path -> error number"), KELVO_ERR_OUT_OF_MEMORY,
 * KELVO_ERR_UNKNOWN_DAR_VERSION. Notices a file that is no DAR archive, is
 * truncated or damaged, is of a newer version, and a full source table.
 */
int32_t PatEntryDARFile(int32_t first, int32_t maxCount, const char *path);

/**
 * Registers the entries of a DAR archive embedded as a resource (see
 * `kelvo_embed_resources` in the CMake package), replacing the patterns in
 * slots first, first + 1, …. The first call also makes `module` the
 * KelvoResourceModule.
 *
 * \param first     the first pattern number (0 up), or below 0 to count.
 * \param maxCount  the most entries to register.
 * \param module    the module holding the resource: KelvoMainModule().
 * \param name      the resource's name (any case) or KELVO_RESOURCE_ID(n).
 * \param type      the resource's type, such as "DAR".
 * \param outHandle null, or receives the resource's handle when entries
 *                  were registered, null otherwise.
 * \returns as PatEntryDARFile.
 * Reports KELVO_ERR_RESOURCE_NOT_FOUND (subject: the name) and as
 * PatEntryDARFile; notices as PatEntryDARFile.
 */
int32_t PatEntryDAR(int32_t first, int32_t maxCount, KELVOMODULE module, const char *name,
                    const char *type, KELVORESOURCE *outHandle);

/**
 * Cuts an 8-bit uncompressed bitmap into cells of cellWidth x cellHeight,
 * numbered row by row from the top, left to right, and registers them into
 * slots first, first + 1, …, replacing the patterns there. Pixels right
 * of or below the last whole cell are not used.
 *
 * \param first        the first pattern number, 0 up.
 * \param maxCount     the most cells to register.
 * \param name         a BMP file's path, or with `fromResource` the name
 *                     (or KELVO_RESOURCE_ID) of a bitmap resource of
 *                     KelvoResourceModule.
 * \param fromResource nonzero for a bitmap resource.
 * \param cellWidth    in pixels; 0 for the bitmap's width.
 * \param cellHeight   in pixels; 0 for the bitmap's height.
 * \param key          the transparent index 0..255; -1 for none; -2 for
 *                     each cell's own bottom-right pixel.
 * \param keyColor     null, or three bytes blue, green, red: the first
 *                     palette index of that colour becomes the key (none
 *                     if the palette lacks it).
 * \returns the cells registered, or 0.
 * Reports KELVO_ERR_TOO_MANY_PATTERNS, KELVO_ERR_RESOURCE_NOT_FOUND,
 * KELVO_ERR_FILE_OPEN and KELVO_ERR_OUT_OF_MEMORY with the subject
 * "PatEntryName('name')" or "PatEntryID(#n)"; notices (from
 * PatLoadBmpFile) a file that is missing or not 8-bit.
 */
int32_t PatEntryBitmap(int32_t first, int32_t maxCount, const char *name, int32_t fromResource,
                       int32_t cellWidth, int32_t cellHeight, int32_t key,
                       const uint8_t *keyColor);

/**
 * Cuts a PNG or BMP file into cells and registers them as PatEntryBitmap
 * does for an 8-bit BMP file: cells of cellWidth x cellHeight numbered row
 * by row from the top, left to right, into slots first, first + 1, …,
 * replacing the patterns there. It reads 8-bit BMP, uncompressed 24- and
 * 32-bit BMP (a 32-bit one with an alpha mask has alpha) and PNG of every
 * colour type: indexed, grey, RGB, with alpha, 16-bit channels, tRNS. The
 * picture becomes an 8-bit bitmap that stays in memory as its cells'
 * source until the last of them is freed.
 *
 * \param first      the first pattern number, 0 up (PatFindFree gives a
 *                   free one).
 * \param maxCount   the most cells to register.
 * \param path       the file's path (UTF-8).
 * \param cellWidth  in pixels; 0 for the picture's width.
 * \param cellHeight in pixels; 0 for the picture's height.
 * \param key        the transparent index 0..255; -1 for none; -2 for each
 *                   cell's own bottom-right pixel (after mapping).
 * \param palette    null, or 256 colours: every pixel is mapped onto them
 *                   with the library's nearest-colour search (an indexed
 *                   picture's own palette too; like every table builder
 *                   it never picks entries 8, 9, 246 and 247, which a
 *                   palette display keeps for itself) and the patterns take them
 *                   as their palette. With a `key` of 0..255, fully
 *                   transparent pixels (alpha 0, or a tRNS entry or colour
 *                   of 0) become `key` and no other pixel does; with another
 *                   key, alpha is not looked at. Null: an indexed picture
 *                   keeps its own palette and indices, and a true-colour
 *                   picture is refused.
 * \returns the cells registered, or 0 (also when no cell fits, without a
 *          report).
 * Reports as PatEntryBitmap: KELVO_ERR_TOO_MANY_PATTERNS, KELVO_ERR_FILE_OPEN
 * (a file that is missing, unreadable, damaged, of a form not read, or
 * true colour without a palette) and KELVO_ERR_OUT_OF_MEMORY, with the
 * subject "PatEntryName('path')". Notices why a file was refused, with the
 * system's reason for one that cannot be opened.
 */
int32_t PatEntryImageFile(int32_t first, int32_t maxCount, const char *path, int32_t cellWidth,
                          int32_t cellHeight, int32_t key, const KELVOCOLOR *palette);

/**
 * Registers the cells of a bitmap resource after every registered pattern
 * (from PatCount on, replacing nothing).
 *
 * \param name       the resource's name or KELVO_RESOURCE_ID.
 * \param cellWidth  in pixels; 0 for the bitmap's width.
 * \param cellHeight in pixels; 0 for the bitmap's height.
 * \param key        as PatEntryBitmap, without a key colour.
 * \returns the number of the first new pattern, or 0 (which is also the
 *          first number when the store was empty: a failure is then told
 *          by its report, none only when no cell fits, or by PatCount
 *          staying 0).
 * Reports as PatEntryBitmap.
 */
int32_t PatEntryCells(const char *name, int32_t cellWidth, int32_t cellHeight, int32_t key);

/**
 * Registers a whole bitmap resource as one pattern after every registered
 * pattern: PatEntryCells(name, 0, 0, key).
 *
 * \param name the resource's name or KELVO_RESOURCE_ID.
 * \param key  as PatEntryBitmap.
 * \returns as PatEntryCells.
 */
int32_t PatEntryImage(const char *name, int32_t key);

/**
 * Frees one pattern; its number becomes free. An archive's or bitmap's
 * image is freed with its last pattern.
 *
 * \param number the pattern; a free or invalid number is ignored.
 */
void PatFree(int32_t number);

/**
 * Frees every pattern numbered `first` or above.
 *
 * \param first the lowest number to free; below 0 counts as 0.
 * \returns PatCount afterwards.
 */
uint32_t PatFreeAll(int32_t first);

/**
 * Finds a pattern by its archive name.
 *
 * \param first, last the range of numbers to search, inclusive.
 * \param name        code page 932 text compared ignoring the case of ASCII
 *                    letters; null finds patterns without a name.
 * \param skip        how many matches to pass over: 0 finds the first.
 * \returns the pattern number, or -1.
 */
int32_t PatFindName(int32_t first, int32_t last, const char *name, int32_t skip);

/**
 * Reads a whole file into a new memory block of this library.
 *
 * \param path    the file's path.
 * \param outSize null, or receives the file's size in bytes.
 * \returns the block (free it with PatFreeFile), or null.
 * Reports KELVO_ERR_FILE_OPEN (subject "path -> error number" when the
 * file cannot be opened, else the path) and KELVO_ERR_OUT_OF_MEMORY.
 */
void *PatLoadFile(const char *path, uint32_t *outSize);

/**
 * Frees a block from PatLoadFile or PatLoadBmpFile.
 *
 * \param block the block, or null.
 */
void PatFreeFile(void *block);

/**
 * Reads an 8-bit uncompressed BMP file into one block: the 40-byte header,
 * a 1024-byte colour table (entries the file lacks are black) and the rows,
 * bottom row first (a top-down file is turned over).
 *
 * \param path the file's path.
 * \returns the block (free it with PatFreeFile), or null.
 * Reports KELVO_ERR_FILE_OPEN (subject: the path) for a file that is
 * short, no BMP file or not 8-bit, and KELVO_ERR_OUT_OF_MEMORY. Notices a
 * file that cannot be opened (with the system's reason) and one that is
 * not 8-bit.
 */
void *PatLoadBmpFile(const char *path);

/**
 * The data of an embedded resource of KelvoResourceModule (of the program
 * itself while that is null).
 *
 * \param type the resource's type, text or KELVO_RESOURCE_ID.
 * \param name the resource's name, text or KELVO_RESOURCE_ID.
 * \returns a pointer to the data, which lives as long as the program, or
 *          null when there is no such resource.
 */
const void *KelvoLockResource(const char *type, const char *name);

/** The module resource patterns are looked up in; set by the first
 *  PatEntryDAR, null (the program itself) before. */
extern KELVOMODULE KelvoResourceModule;

/**
 * The entry count of an archive image.
 *
 * \param image at least the first 8 bytes of an archive.
 * \returns the count, or -1 when the image does not begin with "DAR:8".
 */
int32_t PatCheckDAR(const uint8_t *image);

/**
 * Registers the entries of an archive image already in memory into slots
 * first, first + 1, …, replacing the patterns there.
 *
 * \param first    the first pattern number, 0 up.
 * \param maxCount the most entries to register.
 * \param kind     PatSrcFileDAR for a block of this library (the store
 *                 frees it with its last pattern) or PatSrcResDAR for
 *                 resource data (never freed).
 * \param image    a block from PatLoadFile, or resource data; an image
 *                 whose extent cannot be known is refused.
 * \returns the number registered, or 0.
 * Reports KELVO_ERR_UNKNOWN_DAR_VERSION; notices as PatEntryDARFile.
 */
int32_t PatEntryDARBlock(int32_t first, int32_t maxCount, uint8_t kind, uint8_t *image);

/** One pattern to write into an archive, from rows of 8-bit pixels. */
typedef struct PATDARENTRY {
  const uint8_t *pixels; /**< the top row */
  int32_t stride;        /**< bytes from one row to the one below it (may be negative) */
  int32_t width;         /**< 1..32767 */
  int32_t rows;          /**< 1..32767 */
  int32_t key;           /**< transparent index 0..255, or -1 */
  int32_t hotX;          /**< the hot spot: the pixel placed at a request's x, y */
  int32_t hotY;          /**< the hot spot's row */
  int32_t visibleRows;   /**< rows drawn, 0..rows */
  const char *name;      /**< code page 932 text, or null */
} PATDARENTRY;

/**
 * Writes patterns that share one palette as a version 1 DAR archive. An
 * existing file at `path` is replaced only once the new one is complete.
 *
 * \param path    the file to write.
 * \param colors  the 256-entry palette.
 * \param entries the patterns.
 * \param count   how many, 1..65535.
 * \returns 1, or 0 after reporting KELVO_ERR_FILE_OPEN (subject: the
 *          path) or KELVO_ERR_OUT_OF_MEMORY.
 */
int32_t PatWriteDARFile(const char *path, const KELVOCOLOR *colors, const PATDARENTRY *entries,
                        int32_t count);

/** @} */

/* ======================================================================== */
/** \name Colour tables
 *
 * A ROP table is 65536 bytes: the byte at source × 256 + destination is the
 * palette index written when a pixel of index source is drawn over a pixel
 * of index destination (PD_ROP). It gives translucency, colour changes,
 * greyscale or colours that are never overdrawn, with no arithmetic at draw
 * time. A TBL is 256 bytes: entry i is the index that i becomes (PD_TBL,
 * PD_SHADE). Builders change only the rows (source indices) first..last
 * that they are given. A table may also be any buffer the program owns.
 */
/* ======================================================================== */
/** @{ */

/**
 * A new ROP table, set to the identity (each source shows as itself).
 *
 * \returns the table (free it with DeleteRop), or null after reporting
 *          KELVO_ERR_OUT_OF_MEMORY (subject "CreateRop").
 */
uint8_t *CreateRop(void);

/**
 * Frees a table from CreateRop.
 *
 * \param table the table. Reports KELVO_ERR_ROP_NOT_CREATED for null.
 */
void DeleteRop(uint8_t *table);

/**
 * Sets the identity: every byte of row s becomes s.
 *
 * \param table 65536 bytes. Every ROP operation reports
 *              KELVO_ERR_ROP_NOT_CREATED (subject: its own name) for a
 *              null table and changes nothing.
 */
void RopInit(uint8_t *table);

/**
 * Rows first..last take a TBL: every byte of row s becomes tbl[s].
 *
 * \param table the ROP table.
 * \param tbl   256 bytes. Reports KELVO_ERR_INVALID_HANDLE for null.
 * \param first, last the rows, inclusive; none when first > last.
 */
void RopFromTbl(uint8_t *table, const uint8_t *tbl, uint8_t first, uint8_t last);

/** Source index `index` never shows: the destination stays.
 *  \param table the ROP table. \param index the source index. */
void TransparentRop(uint8_t *table, uint8_t index);

/** Source index `index` always shows as itself.
 *  \param table the ROP table. \param index the source index. */
void VisibleRop(uint8_t *table, uint8_t index);

/** A destination pixel of index `index` is never overdrawn.
 *  \param table the ROP table. \param index the destination index. */
void ForwardBackgroundRop(uint8_t *table, uint8_t index);

/**
 * Sources first..last are drawn in one colour whatever lies below.
 *
 * \param table the ROP table.
 * \param first, last the source rows, inclusive.
 * \param color the index written.
 */
void ChangeColorRop(uint8_t *table, uint8_t first, uint8_t last, uint8_t color);

/**
 * Sources first..last are drawn at an opacity over every destination:
 * each pair's mixed colour is looked up in the palette with the library's
 * nearest-colour search.
 *
 * \param palette the 256 colours of the surface.
 * \param table   the ROP table.
 * \param first, last the source rows, inclusive.
 * \param opacity in percent: 100 opaque, 0 invisible (neither reads the
 *                palette).
 */
void TranslucentRop(const KELVOCOLOR *palette, uint8_t *table, uint8_t first, uint8_t last,
                    int32_t opacity);

/**
 * Sources first..last are drawn as their grey on the ramp from palette
 * entry `dark` to entry `light`.
 *
 * \param palette the 256 colours.
 * \param table   the ROP table.
 * \param first, last the source rows, inclusive.
 * \param dark, light the ends of the ramp, palette indices.
 */
void GrayScaleRop(const KELVOCOLOR *palette, uint8_t *table, uint8_t first, uint8_t last,
                  uint8_t dark, uint8_t light);

/**
 * Writes the table's 65536 bytes as a ROP file (no header).
 *
 * \param table the ROP table.
 * \param path  the file; an existing one is replaced.
 * Reports KELVO_ERR_FILE_OPEN (subject: the path) when it cannot be written.
 */
void WriteRopToFile(const uint8_t *table, const char *path);

/**
 * Copies a 65536-byte ROP resource into the table.
 *
 * \param table  the ROP table.
 * \param module the module, such as KelvoMainModule().
 * \param type   the resource's type.
 * \param name   the resource's name.
 * Reports KELVO_ERR_RESOURCE_NOT_FOUND (subject: the name) for a missing
 * or short resource; the table is then unchanged.
 */
void ReadRopFromResource(uint8_t *table, KELVOMODULE module, const char *type, const char *name);

/** Sets the identity TBL. \param tbl 256 bytes (not checked). */
void TblInit(uint8_t *tbl);

/** A new identity TBL. \returns the TBL (free it with DeleteTbl), or null
 *  when memory ran out (not reported). */
uint8_t *CreateTbl(void);

/** Frees a TBL from CreateTbl. \param tbl the TBL (not checked). */
void DeleteTbl(uint8_t *tbl);

/**
 * TBL entries first..last become the grey of each palette entry on the
 * ramp from entry `dark` to entry `light`. Note the palette comes first.
 *
 * \param palette the 256 colours.
 * \param tbl     the TBL. Reports KELVO_ERR_INVALID_HANDLE for null.
 * \param first, last the entries, inclusive, within 0..255.
 * \param dark, light the ends of the ramp.
 */
void TblGrayScale(const KELVOCOLOR *palette, uint8_t *tbl, int16_t first, int32_t last,
                  uint8_t dark, uint8_t light);

/**
 * Entry i becomes the palette entry nearest to colour i of `colors`: a map
 * from one palette onto another. Note the TBL comes first.
 *
 * \param tbl     the TBL. Reports KELVO_ERR_INVALID_HANDLE for null.
 * \param palette the 256 colours mapped onto.
 * \param colors  the 256 colours mapped from.
 */
void TblColorMatch(uint8_t *tbl, const KELVOCOLOR *palette, const KELVOCOLOR *colors);

/**
 * As TblColorMatch, after blending every colour toward one colour.
 *
 * \param tbl        the TBL.
 * \param palette    the 256 colours mapped onto.
 * \param colors     the 256 colours mapped from.
 * \param blendColor blue in bits 0..7, green 8..15, red 16..23.
 * \param percent    how far toward blendColor, 0..100.
 */
void TblBlendColor(uint8_t *tbl, const KELVOCOLOR *palette, const KELVOCOLOR *colors,
                   uint32_t blendColor, int32_t percent);

/** @} */

/* ======================================================================== */
/** \name Drawing
 *
 * A `PATDRAW` request names a pattern and where its hot spot lands, and
 * asks through its flags for a mirror, a flip, scaling, a wave or ripple of
 * the rows, and one pixel operation. PatDraw() draws it on a context,
 * clipped to the context's clip rectangle. Drawing reports nothing: a
 * request that cannot be drawn (no such pattern, an uninitialised context)
 * draws nothing, and the notice handler hears of an uninitialised context.
 */
/* ======================================================================== */
/** @{ */

/** A draw request. Zero-fill it, then set what is wanted. */
typedef struct PATDRAW {
  uint32_t flags;        /**< PD_ flags */
  uint32_t pattern;      /**< the pattern number */
  int32_t x;             /**< where the hot spot lands */
  int32_t y;             /**< the same, vertically */
  int32_t scaleX;        /**< 8.8 fixed point, with PD_SCALEX; positive */
  int32_t scaleY;        /**< with PD_SCALEY; positive */
  int32_t wavePeriod;    /**< rows per sine period of PD_WAVE / PD_RIPPLE; negative: alternate sides */
  int32_t waveAmplitude; /**< low 8 bits, signed, in pixels; 0: no wave */
  int32_t wavePhase;     /**< added to the sine index, modulo 256 */
  const uint8_t *table;  /**< ROP table for PD_ROP, TBL for PD_TBL and PD_SHADE */
  uint32_t stipple;      /**< four row bytes of a 4 x 8 on/off mask; 0xFFFFFFFF: none */
} PATDRAW;

/**
 * Draw flags. Bits 2..4 (PD_OPERATION_MASK) are one field, the pixel
 * operation: 0 copy, PD_ROP, PD_TBL, PD_STIPPLE (PD_ROP | PD_TBL), PD_SHADE;
 * other values copy. Bits 8..10 are the row mode: 0, PD_SCALEY, PD_WAVE,
 * PD_SCALEY | PD_WAVE, PD_RIPPLE, PD_SCALEY | PD_RIPPLE, or PD_DOTY (all
 * three); PD_WAVE | PD_RIPPLE draws nothing.
 */
enum {
  PD_MIRROR = 0x1,          /**< left-right mirror */
  PD_SCALEX = 0x2,          /**< scale across by scaleX */
  PD_ROP = 0x4,             /**< operation: table[source * 256 + destination] */
  PD_TBL = 0x8,             /**< operation: table[source] */
  PD_STIPPLE = 0xC,         /**< operation: copy where the stipple bit is set */
  PD_OPERATION_MASK = 0x1C, /**< the operation field */
  PD_SHADE = 0x10,          /**< operation: table[destination] under the pattern's shape */
  PD_DOTX = 0x20,           /**< enlarging across draws one dot per source pixel */
  PD_FLIP = 0x80,           /**< upside down */
  PD_SCALEY = 0x100,        /**< row mode: scale down by scaleY */
  PD_WAVE = 0x200,          /**< row mode: rows shifted sideways along a sine */
  PD_RIPPLE = 0x400,        /**< row mode: rows taken from displaced source rows */
  PD_DOTY = 0x700           /**< row mode: enlarging down draws one row per source row */
};

/**
 * Draws a request on a context. It looks the same on every back-end and
 * wherever it is clipped: the display device copies only what it draws
 * exactly as the software does.
 *
 * \param ctx     an initialised context; one that is not draws nothing
 *                and is noticed. NULL draws nothing.
 * \param request the request; not kept after the call. NULL draws nothing.
 */
void PatDraw(KELVO *ctx, const PATDRAW *request);

/**
 * Whether a request's destination rectangle meets a rectangle.
 *
 * \param rect    the rectangle.
 * \param request the request.
 * \param out     null, or receives the intersection.
 * \returns 1 when they meet (with `out`: when the intersection is not
 *          empty), else 0.
 */
int32_t PatBounds(const KELVORECT *rect, const PATDRAW *request, KELVORECT *out);

/**
 * Fills the whole surface with one index, ignoring the clip rectangle.
 *
 * \param ctx   an initialised context; one that is not is noticed.
 * \param index the palette index.
 */
void KelvoClear(KELVO *ctx, uint8_t index);

/**
 * Fills a rectangle, clipped to the context's clip rectangle.
 *
 * \param ctx   an initialised context; one that is not is noticed.
 * \param rect  the rectangle.
 * \param index the palette index.
 * \returns 1 when something was filled, 0 when the rectangle misses the
 *          clip rectangle or the surface cannot be locked.
 */
int32_t KelvoFillRect(KELVO *ctx, const KELVORECT *rect, uint8_t index);

/** A saved rectangle of a surface. */
typedef struct KelvoBackup {
  KELVORECT rect;        /**< the rectangle saved */
  int32_t rowBytes;      /**< bytes per saved row, a multiple of 4 */
  int32_t bytesPerPixel; /**< the surface's bytes per pixel when it was saved */
  uint8_t *buffer;       /**< the saved rows; null when nothing is saved */
} KelvoBackup;

/**
 * Saves a rectangle of the surface, such as what lies under a sprite.
 *
 * \param ctx    the context.
 * \param rect   the rectangle, or null for the whole surface.
 * \param backup a zeroed record, or one restored with flag 1.
 * \returns 1 when saved, else 0.
 */
int32_t KelvoBackupSave(KELVO *ctx, const KELVORECT *rect, KelvoBackup *backup);

/**
 * Puts a saved rectangle back and/or frees the backup.
 *
 * \param ctx    the context saved from.
 * \param backup the record.
 * \param flags  2 copies the rows back, 1 frees them; 3 does both.
 * \returns 0 when the record holds nothing or the surface cannot be
 *          locked, else 1.
 */
int32_t KelvoBackupRestore(KELVO *ctx, KelvoBackup *backup, int32_t flags);

/**
 * A blank pattern in slot `number`, replacing the pattern there, with a
 * surface to draw on. Finish drawing with PatUnlock.
 *
 * \param surface receives the drawing surface, or null.
 * \param number  the pattern number; below 0 for PatCount (after every
 *                registered pattern).
 * \param width, height 1..32767 pixels.
 * \param colours the pattern's 256 colours, or null for those of the
 *                highest registered pattern.
 * \param fill    the index every pixel starts as, or -1 for 0.
 * \param key     the transparent index, or -1 for none.
 * \returns the pattern number, or -1.
 * Reports KELVO_ERR_OUT_OF_MEMORY (subject "PatAlloc2 WxH" for a size out
 * of range, "PatAlloc2:WxH" when memory ran out); notices a full store.
 */
int32_t PatAlloc2(KELVOSURFACE *surface, int32_t number, int32_t width, int32_t height,
                  const KELVOCOLOR *colours, int32_t fill, int32_t key);

/**
 * A blank pattern, ready to draw at once: PatAlloc2 without colours,
 * followed by PatUnlock.
 *
 * \param number, width, height, fill, key as PatAlloc2.
 * \returns the pattern number, or -1. Reports and notices as PatAlloc2.
 */
int32_t PatAlloc(int32_t number, int32_t width, int32_t height, int32_t fill, int32_t key);

/**
 * A new pattern drawn from the request's pattern through the request:
 * copied or through a TBL, scaled, mirrored, flipped. It shares the
 * original's colours and colour map.
 *
 * \param number  the new pattern's number, replacing the pattern there;
 *                below 0 for PatCount.
 * \param request the request; PD_ROP, PD_STIPPLE and PD_SHADE refuse it.
 * \param whole   nonzero keeps the rows outside the original's drawn window.
 * \returns the new number, or -1. Reports as PatAlloc2.
 */
int32_t PatDerive(int32_t number, const PATDRAW *request, int32_t whole);

/**
 * Draws a request into an uncompressed DIB of 8 bits per pixel.
 *
 * \param header the DIB's header.
 * \param bits   its pixel rows.
 * \param request the request.
 * \returns nonzero when drawn, 0 for a DIB that cannot be drawn on.
 */
int32_t PatDrawToDib(const KELVODIBHEADER *header, uint8_t *bits, const PATDRAW *request);

/**
 * Draws a request into a pattern (PatLock, draw, PatUnlock).
 *
 * \param number  the pattern drawn into.
 * \param request the request.
 * \returns PatUnlock's result, or 0 when the pattern cannot be locked.
 */
int32_t PatDrawToPat(int32_t number, const PATDRAW *request);

/**
 * A surface on a pattern's pixels: its plain rows (no key), or its DIB
 * rows, made from its runs when it has none. Draw on it, then PatUnlock.
 *
 * \param surface receives the surface.
 * \param number  the pattern.
 * \returns 1, or 0 when there is no such pattern or no memory (not reported).
 */
int32_t PatLock(KELVOSURFACE *surface, int32_t number);

/**
 * Ends drawing on a surface from PatLock or PatAlloc2, bringing the
 * pattern's other pixel form up to date.
 *
 * \param surface the surface drawn on.
 * \param number  the pattern.
 * \returns 1, or 0 when there is no such pattern or the surface is not on
 *          its pixels.
 */
int32_t PatUnlock(const KELVOSURFACE *surface, int32_t number);

/** @} */

/* ======================================================================== */
/** \name Text, clipboard and snapshots
 *
 * Text is drawn in the font of a memory device context; the calls to make
 * fonts and text device contexts are in kelvo/platform/kelvo_platform.h.
 * The clipboard, too, is opened and emptied through that header.
 */
/* ======================================================================== */
/** @{ */

/**
 * Draws code page 932 text in one palette index.
 *
 * \param target a surface of one byte per pixel from a KelvoLock still held.
 * \param dc     a memory device context with the font selected:
 *               KelvoCreateTextDC() and KelvoSelectFont(). UTF-8 text goes
 *               to KelvoTextDrawUTF8() instead.
 * \param x, y   the text cell's top-left on the surface.
 * \param text   zero-terminated code page 932 text.
 * \param colour the palette index at each text pixel inside the clip
 *               rectangle; the rest of the surface is left as it was.
 * Reports KELVO_ERR_OUT_OF_MEMORY (subject "TextDraw2") when the text's
 * mask cannot be made.
 */
void TextDraw2(KELVOSURFACE *target, KELVODC dc, int32_t x, int32_t y, const char *text,
               int32_t colour);

/**
 * Puts the whole surface on the clipboard as a DIB.
 *
 * \param ctx an initialised context; the caller has opened and emptied the
 *            clipboard (KelvoOpenClipboard(), KelvoEmptyClipboard()) and
 *            closes it afterwards (KelvoCloseClipboard()).
 * \returns 1 when the clipboard accepted the data (it then owns it), else 0.
 */
int32_t KelvoCopyToClipboard(KELVO *ctx);

/**
 * Writes a rectangle of the surface, scaled by its zoom, as a BMP file. An
 * existing file is replaced only once the new one is complete.
 *
 * \param ctx  an initialised context.
 * \param rect the rectangle, cut to the surface; null for all of it.
 * \param path the file to write.
 * \returns 1 when written, 0 when the file cannot be created or written or
 *          the surface cannot be locked. Notices the file that cannot be
 *          created or written, with the system's reason.
 */
int32_t KelvoSaveBMP(KELVO *ctx, const KELVORECT *rect, const char *path);

/** @} */

/* ======================================================================== */
/** \name Full screen
 *
 * KelvoScreenMode() takes the screen for a context that was initialised
 * with a window: it picks a display mode for the context's view, moves
 * every context onto the display device, and gives the screen back when
 * called without KSM_FULLSCREEN. A front-end provides the display device
 * (kelvo_sdl.h); without one an in-memory device stands in.
 */
/* ======================================================================== */
/** @{ */

/** KelvoScreenMode flags (the low 16 bits count). */
enum {
  KSM_FULLSCREEN = 0x0001, /**< enter full screen; without it, leave */
  KSM_CLIPPER = 0x0002,    /**< clip the screen to the window */
  KSM_SYSMEM = 0x0004,     /**< surfaces may be in system memory */
  KSM_VIDMEM = 0x0008,     /**< surfaces are tried in video memory first */
  KSM_FLIP = 0x0010,       /**< page flipping; the zoom becomes 1 */
  KSM_EXACT = 0x0020,      /**< only a mode of exactly the view's size */
  KSM_KEEPMODE = 0x0100,   /**< leaving keeps the display mode (to come back) */
  KSM_QUERY = 0x8000       /**< only answer whether the change is possible */
};

/**
 * Enters or leaves full screen.
 *
 * \param ctx   an initialised context with a window.
 * \param flags KSM_ flags.
 * \returns 1 on success and for every leave, 0 on failure; with KSM_QUERY,
 *          1 when a suitable mode exists.
 * Reports KELVO_ERR_NOT_INITIALISED for a context that is not initialised
 * and, when entering, KELVO_ERR_INVALID_HANDLE for one without a window.
 */
int32_t KelvoScreenMode(KELVO *ctx, int32_t flags);

/** A display mode the display device offers. */
typedef struct KELVOMODE {
  uint16_t width;        /**< in pixels */
  uint16_t height;       /**< in pixels */
  uint32_t bitsPerPixel; /**< 8, 16 or 32 */
} KELVOMODE;

/** How many display modes are kept. */
#define KELVO_MAX_MODES 64
/** The display device: made on the first full-screen request, or handed in. */
extern KELVODISPLAYDEVICE KelvoDirectDraw;
/** 1 when the program handed the device in: the library never releases it. */
extern int32_t KelvoExternalDirectDraw;
/** The screen's surface while full screen. */
extern KELVODISPLAYSURFACE KelvoPrimary;
/** The back buffer of a flipping primary; also the full-screen context's surface. */
extern KELVODISPLAYSURFACE KelvoBackBuffer;
/** The context that is full screen, or null. */
extern KELVO *KelvoScreenContext;
/** The flags KelvoScreenContext entered with. */
extern uint16_t KelvoScreenFlags;
/** The device's modes, listed once per process. */
extern KELVOMODE KelvoModes[KELVO_MAX_MODES];
/** How many of KelvoModes are filled. */
extern int32_t KelvoModeCount;

/** \returns the context that is full screen, or null. */
KELVO *KelvoGetScreenContext(void);

/**
 * The display device and the screen's surface.
 *
 * \param device  null, or receives KelvoDirectDraw.
 * \param primary null, or receives KelvoPrimary.
 */
void KelvoGetDirectDraw(KELVODISPLAYDEVICE *device, KELVODISPLAYSURFACE *primary);

/**
 * Hands in the display device full screen is to use.
 *
 * \param device the device, which the library then never releases; null
 *               lets the library make its own.
 * \returns 1.
 */
int32_t KelvoSetDirectDraw(KELVODISPLAYDEVICE device);

/** Waits until the display device has finished the copies of the
 *  context's surface. \param ctx the context. */
void KelvoWaitBlt(KELVO *ctx);

/**
 * Saves or restores the surfaces in video memory, which the device may lose
 * when the program loses the screen.
 *
 * \param restore 0 saves every surface in video memory that has no backup;
 *                1 restores the screen and puts the backups back.
 * \returns 1.
 */
int32_t KelvoBackupSurfaces(int32_t restore);

/** Makes every context's surface again, leaving and re-entering full
 *  screen around it (after a display change). */
void KelvoRebuildAll(void);

/**
 * A display-device copy of a pattern, which full-screen drawing copies
 * from instead of drawing it in software.
 *
 * \param number the pattern.
 * \returns 1 on success, else 0.
 */
int32_t PatCreateSurface(int32_t number);

/** Releases a pattern's display-device copy. \param number the pattern. */
void PatReleaseSurface(int32_t number);

/** @} */

/* ======================================================================== */
/** \name For extenders
 *
 * What the library's own parts share, exposed for programs that add
 * blitters, read pattern pixels directly or drive a back-end. A game does
 * not need any of it, and must not change these tables while the library
 * uses them.
 *
 * The DAR pixel form of a pattern: rows of runs, bottom row first, rows
 * `pitch` bytes apart, each starting at a multiple of 4. A run is a
 * little-endian word (low 16 bits: pixels skipped, high 16 bits: pixels
 * copied), then the copied pixels, padded to 4 bytes from the row's start.
 * A row's runs cover exactly `width` pixels. The plain form (a pattern
 * without a key) is one run per row that skips 0 and copies the width.
 */
/* ======================================================================== */
/** @{ */

/** What a slot's memory comes from. */
enum {
  PatSrcResBitmap = 0,  /**< a bitmap resource */
  PatSrcFileBitmap = 1, /**< a BMP file image in a memory block */
  PatSrcResDAR = 2,     /**< a DAR archive resource */
  PatSrcFileDAR = 3,    /**< a DAR archive file image in a memory block */
  PatSrcOwn = 4         /**< each slot's own blocks (source 0 only) */
};

/** One slot of the pattern store. */
typedef struct PATSLOT {
  void *info;          /**< bitmap info: first word is the offset to the colour table; null: free */
  uint8_t *runs;       /**< DAR pixel form, or null */
  uint8_t *dib;        /**< first stored row of the DIB rows, or null */
  uint16_t source;     /**< index into PatSources */
  int16_t reserved;    /**< 0; nothing reads it */
  int16_t width;       /**< 1..32767 */
  int16_t visibleRows; /**< rows drawn */
  int16_t topSkip;     /**< stored rows above the drawn window */
  int16_t rows;        /**< rows stored, 1..32767 */
  int16_t hotX;        /**< the pixel placed at a request's x, y */
  int16_t hotY;        /**< the hot spot's row */
  int32_t pitch;       /**< bytes between rows of runs */
  int32_t key;         /**< transparent index, or -1 */
  uint8_t pixelBytes;  /**< 1; an archive entry may give 2..4 (not drawn) */
  uint8_t extra[3];    /**< from a long archive entry header; nothing reads them */
  KELVODISPLAYSURFACE ddSurface; /**< the display-device copy, or null */
  const char *name;    /**< code page 932 text inside an archive image, or null */
  KelvoColorMap *colorMap; /**< one reference, or null */
} PATSLOT;

/** Where a group of slots got its memory, counted per slot. */
typedef struct PATSOURCE {
  int32_t refCount;         /**< the live slots holding it; 0: free */
  uint8_t kind;             /**< PatSrc kind */
  KELVORESOURCE resource;   /**< an archive resource's handle, or null */
  uint8_t *data;            /**< a DAR source's archive image; for a bitmap
                                 resource with a short colour table, the copy of
                                 its header with a whole table that its patterns
                                 use as `info`; else null */
} PATSOURCE;

/** Slots in the store. */
#define PAT_SLOT_CAPACITY 2048
/** Sources, source 0 included. */
#define PAT_SOURCE_CAPACITY 32

/** The slots, indexed by pattern number; a slot is free while `info` is null. */
extern PATSLOT PatSlots[PAT_SLOT_CAPACITY];
/** The limit registration checks against: the slot table's capacity. */
extern int32_t PatMax;
/** Every slot numbered PatCount or above is free. */
extern uint32_t PatCount;
/** Where groups of slots got their memory; source 0 is for slots that own theirs. */
extern PATSOURCE PatSources[PAT_SOURCE_CAPACITY];
/** Every source numbered PatSourceEnd or above is unused. */
extern int32_t PatSourceEnd;

/** A source number 1..31 that a registration may use.
 *  \returns it, or -1 when all 31 are in use. */
int32_t PatFindSource(void);
/** Drops slot `number`'s hold on its source, freeing the source's memory
 *  with its last hold. \param number the slot. */
void PatReleaseSource(int32_t number);

/**
 * Builds a slot's DAR pixel form from its DIB rows, with a new colour map.
 *
 * \param slot a slot whose `info`, `dib`, `width`, `rows` and `key` are set.
 * \returns 1, or 0 after reporting KELVO_ERR_OUT_OF_MEMORY ("PatBuildDAR WxH").
 */
int32_t PatBuildDAR(PATSLOT *slot);

/** Rebuilds a pattern's runs from its DIB rows; an archive pattern then owns
 *  its storage. \param number the pattern. Reports KELVO_ERR_OUT_OF_MEMORY. */
void PatRebuildDAR(int32_t number);

/** Gives a pattern DIB rows drawn from its runs if it has none.
 *  \param number the pattern. \returns 1, or 0. */
int32_t PatUnpack(int32_t number);

/** Discards the DIB rows of an archive or own pattern.
 *  \param number the pattern. \returns 1 when it did, else 0. */
int32_t PatDropDib(int32_t number);

/**
 * Own storage for a slot whose width is set: DIB rows, or the plain form.
 *
 * \param colours a 256-entry colour table to copy, or null for a grey ramp.
 * \param number  the slot, 0 up.
 * \param fill    the byte every pixel starts as, or -1 for zeroed rows.
 * \param rows    the rows.
 * \param plain   nonzero for the plain form.
 * \returns 1, or 0 when memory ran out (not reported).
 */
int32_t PatMakeStorage(const KELVOCOLOR *colours, int32_t number, int32_t fill, int32_t rows,
                       int32_t plain);

/**
 * Describes an uncompressed DIB of 8 bits per pixel or more as a surface.
 *
 * \param surface receives the description.
 * \param header  the DIB's header.
 * \param bits    its pixel rows.
 * \returns 1, or 0 for fewer bits or compression.
 */
int32_t PatDibSurface(KELVOSURFACE *surface, const KELVODIBHEADER *header, uint8_t *bits);

/**
 * Palette index to pixel value for high-colour surfaces, shared by
 * reference count between a context or the patterns of one archive or
 * bitmap. With one byte per pixel it is counted but never read.
 */
struct KelvoColorMap {
  union {
    uint32_t value32[256]; /**< when KelvoBytesPerPixel is 3 or more */
    uint16_t value16[256]; /**< when KelvoBytesPerPixel is 2 */
  };
  int32_t refCount; /**< the owners */
  int32_t state;    /**< 0 stale, 1 built */
};

/** Red, green and blue masks of a high-colour pixel value; 0 until known. */
extern uint32_t KelvoPixelMasks[3];
/** Bytes per surface pixel: 1 indexed, 2 for 16-bit, 3 or more for 32-bit values. */
extern int32_t KelvoBytesPerPixel;

/** \returns a new stale map with one reference, or null (not reported). */
KelvoColorMap *KelvoColorMapNew(void);
/** Takes a reference. \param map the map, or null. \returns map. */
KelvoColorMap *KelvoColorMapAddRef(KelvoColorMap *map);
/** Drops a reference, freeing the map with its last. \param map the map, or null. */
void KelvoColorMapRelease(KelvoColorMap *map);
/**
 * The shift and precision loss of a colour mask.
 *
 * A colour byte goes into the mask's field as (byte >> loss) << shift: a
 * field of 8 bits or fewer takes the byte's top bits, a wider one the byte
 * in its top eight bits.
 *
 * \param mask  a contiguous run of bits; 0 gives 0 and 0.
 * \param shift receives the shift.
 * \param loss  receives the low bits of the byte dropped.
 */
void KelvoMaskShift(uint32_t mask, int32_t *shift, int32_t *loss);
/**
 * Fills entries first..first + count - 1 from a palette and marks the map built.
 *
 * \param map    the map.
 * \param first  the first index.
 * \param count  how many.
 * \param colors the 256-entry palette.
 */
void KelvoBuildColorMap(KelvoColorMap *map, int32_t first, int32_t count, const KELVOCOLOR *colors);
/**
 * Sets KelvoPixelMasks, marking every map stale when they change.
 *
 * \param red, green, blue the bits of each colour in a pixel value.
 */
void KelvoSetPixelMasks(uint32_t red, uint32_t green, uint32_t blue);
/**
 * The pixel value a palette index has on a context's surface.
 *
 * \param ctx   the context; its colour map is built if stale.
 * \param index the palette index.
 * \returns the index itself with one byte per pixel, else the mapped value.
 */
uint32_t KelvoPixelValue(KELVO *ctx, uint8_t index);

/** The logical palette the palette operations build. */
extern KELVOLOGPALETTE KelvoLogPalette;

/**
 * Fills KelvoLogPalette from 256 colours, keeping the static colours on a
 * palette display.
 *
 * \param colors    the 256 colours.
 * \param writeBack nonzero writes the static colours back into `colors`.
 */
void KelvoBuildLogPalette(KELVOCOLOR *colors, int32_t writeBack);

/**
 * The colour table of a packed DIB from a palette.
 *
 * \param header  the DIB's header, followed by its table.
 * \param palette the palette, or null for the default palette.
 * \param use     1 for 16-bit palette indices, else colours.
 * \returns 1, or 0 for a null header.
 */
int32_t KelvoDIBColorsFromPalette(KELVODIBHEADER *header, KELVOPALETTE palette, int32_t use);
/**
 * A zeroed packed DIB: header, colour table and rows in one block.
 *
 * \param bitCount bits per pixel, 1..32.
 * \param width, height in pixels, 0 or more (bottom-up rows).
 * \returns its header (free it with KelvoFreeDIB), or null.
 */
KELVODIBHEADER *KelvoAllocDIB(int32_t bitCount, int32_t width, int32_t height);
/** Frees a packed DIB from KelvoAllocDIB. \param header the DIB, or null. */
void KelvoFreeDIB(KELVODIBHEADER *header);
/**
 * Re-indexes a packed 8-bit DIB onto a palette.
 *
 * \param header  the DIB, from KelvoAllocDIB.
 * \param palette the palette whose indices the pixels take.
 * \returns the palette's entry count, or 0 (nothing done) when either
 *          argument is null.
 */
int32_t KelvoMapDIBToPalette(KELVODIBHEADER *header, KELVOPALETTE palette);

/* ---- The display back-end ------------------------------------------------- */

/** The display back-ends, as KelvoBackend holds them. */
enum { KELVO_MEMDIB = 0, KELVO_WING = 1, KELVO_DIBSECTION = 2, KELVO_DIRECTDRAW = 3 };

/**
 * The back-end's six operations. In BltToDC and BltToSurface (sx, sy, w, h)
 * is a rectangle of the source and (dx, dy) the destination position, in
 * source pixels before the source's zoom applies.
 */
typedef struct KELVOOPS {
  /** Makes `bits` valid; 1 on success, else 0. */
  int32_t (*Lock)(KELVO *ctx);
  /** Ends a Lock. */
  void (*Unlock)(KELVO *ctx);
  /** A device context on the surface, or null. */
  KELVODC (*GetSurfaceDC)(KELVO *ctx);
  /** Gives back the device context of GetSurfaceDC. */
  void (*ReleaseSurfaceDC)(KELVO *ctx);
  /** Copies a rectangle of src to a device context; the platform's result. */
  int32_t (*BltToDC)(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                     int32_t sx, int32_t sy);
  /** Copies a rectangle of src into another context. */
  void (*BltToSurface)(KELVO *dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                       int32_t sx, int32_t sy);
} KELVOOPS;

/** One registered context. */
typedef struct KelvoContextEntry {
  KELVO *context;        /**< null: a free entry */
  KelvoBackup backup;    /**< what is kept of a surface that may be lost */
  int32_t inVideoMemory; /**< 1 while the surface is in video memory */
} KelvoContextEntry;

/** The back-end chosen: KELVO_MEMDIB and friends. */
extern uint8_t KelvoBackend;
/** The back-end's operations. */
extern KELVOOPS KelvoOps;
/** The registered contexts. */
extern KelvoContextEntry *KelvoContexts;
/** How many entries KelvoContexts has. */
extern int32_t KelvoContextCount;
/** How many contexts are initialised. */
extern int32_t KelvoInitCount;

/* ---- The master blitter and the blitters ---------------------------------- */

/** What the master blitter hands a span blitter. */
typedef struct PATSPAN {
  int32_t x;           /**< left edge of the destination rectangle, before clipping */
  int32_t y;           /**< top edge, before clipping */
  uint32_t pattern;    /**< the pattern drawn */
  int32_t scaleX;      /**< 8.8 fixed point */
  int32_t scaleY;      /**< 8.8 fixed point */
  const uint8_t *table; /**< ROP table or TBL */
  int32_t width;       /**< visible destination columns of each row */
  int32_t rows;        /**< rows to draw in this call; counted down to 0 */
  const uint8_t *src;  /**< first run word of the first source row */
  uint8_t *dst;        /**< first visible column of the first destination row */
  int32_t dstStep;     /**< bytes from one destination row to the next drawn */
  int32_t srcStep;     /**< bytes from one source row to the next drawn */
  int32_t clipLeft;    /**< pattern columns cut off at the left */
  int32_t clipRight;   /**< pattern columns cut off at the right */
  int32_t skipRows;    /**< source rows skipped before the first drawn */
  uint32_t stipple;    /**< low byte: the first row's stipple byte */
} PATSPAN;

/**
 * A span blitter: draws `rows` rows of `width` visible columns from `src`
 * (rows `srcStep` apart) to `dst` (rows `dstStep` apart), writing only
 * where the pattern has pixels. On return `dst` has advanced once per row,
 * `rows` is 0 and a stipple blitter has rotated `stipple` right by 8 bits
 * per row.
 */
typedef void (*PATBLITTER)(PATSPAN *span);

/* The thirty blitters: operation (copy, ROP, TBL, stipple, shade) ×
 * mapping (1:1, scaled, scaled with dots) × direction (mirrored or not). */
void BlitCopy(PATSPAN *span); /**< Copies, 1:1. */
void BlitCopyMirror(PATSPAN *span); /**< Copies, 1:1, mirrored. */
void BlitCopyScale(PATSPAN *span); /**< Copies, scaled by scaleX. */
void BlitCopyScaleMirror(PATSPAN *span); /**< Copies, scaled by scaleX, mirrored. */
void BlitCopyScaleDot(PATSPAN *span); /**< Copies, enlarged by scaleX, one dot per source pixel. */
void BlitCopyScaleDotMirror(PATSPAN *span); /**< Copies, enlarged by scaleX, one dot per source pixel, mirrored. */
void BlitRop(PATSPAN *span); /**< Through the ROP table, 1:1. */
void BlitRopMirror(PATSPAN *span); /**< Through the ROP table, 1:1, mirrored. */
void BlitRopScale(PATSPAN *span); /**< Through the ROP table, scaled by scaleX. */
void BlitRopScaleMirror(PATSPAN *span); /**< Through the ROP table, scaled by scaleX, mirrored. */
void BlitRopScaleDot(PATSPAN *span); /**< Through the ROP table, enlarged by scaleX, one dot per source pixel. */
void BlitRopScaleDotMirror(PATSPAN *span); /**< Through the ROP table, enlarged by scaleX, one dot per source pixel, mirrored. */
void BlitTbl(PATSPAN *span); /**< Through the TBL, 1:1. */
void BlitTblMirror(PATSPAN *span); /**< Through the TBL, 1:1, mirrored. */
void BlitTblScale(PATSPAN *span); /**< Through the TBL, scaled by scaleX. */
void BlitTblScaleMirror(PATSPAN *span); /**< Through the TBL, scaled by scaleX, mirrored. */
void BlitTblScaleDot(PATSPAN *span); /**< Through the TBL, enlarged by scaleX, one dot per source pixel. */
void BlitTblScaleDotMirror(PATSPAN *span); /**< Through the TBL, enlarged by scaleX, one dot per source pixel, mirrored. */
void BlitStipple(PATSPAN *span); /**< Copies where the stipple bit is set, 1:1. */
void BlitStippleMirror(PATSPAN *span); /**< Copies where the stipple bit is set, 1:1, mirrored. */
void BlitStippleScale(PATSPAN *span); /**< Copies where the stipple bit is set, scaled by scaleX. */
void BlitStippleScaleMirror(PATSPAN *span); /**< Copies where the stipple bit is set, scaled by scaleX, mirrored. */
void BlitStippleScaleDot(PATSPAN *span); /**< Copies where the stipple bit is set, enlarged by scaleX, one dot per source pixel. */
void BlitStippleScaleDotMirror(PATSPAN *span); /**< Copies where the stipple bit is set, enlarged by scaleX, one dot per source pixel, mirrored. */
void BlitShade(PATSPAN *span); /**< Shades the destination through the TBL, 1:1. */
void BlitShadeMirror(PATSPAN *span); /**< Shades the destination through the TBL, 1:1, mirrored. */
void BlitShadeScale(PATSPAN *span); /**< Shades the destination through the TBL, scaled by scaleX. */
void BlitShadeScaleMirror(PATSPAN *span); /**< Shades the destination through the TBL, scaled by scaleX, mirrored. */
void BlitShadeScaleDot(PATSPAN *span); /**< Shades the destination through the TBL, enlarged by scaleX, one dot per source pixel. */
void BlitShadeScaleDotMirror(PATSPAN *span); /**< Shades the destination through the TBL, enlarged by scaleX, one dot per source pixel, mirrored. */

/** The blitters, indexed by mirror + 2 * scaled + 4 * operation group + 32 * dots. */
extern const PATBLITTER PatBlitTable[64];

/** One period of a sine: entry i is 128 sin(2 pi i / 256), truncated, limited to -127..127. */
extern const int8_t SineTable[256];

/** The master blitter's type. */
typedef void (*KELVODRAWPROC)(KELVOSURFACE *surface, const PATDRAW *request);
/** The master blitter every software drawing of a request goes through. */
extern KELVODRAWPROC KelvoDrawProc;

/**
 * Draws a request on a locked surface of one byte per pixel: clips it,
 * fills a span and runs the blitter the flags select.
 *
 * \param surface a locked surface; only bits, topOffset, pitch and clip are read.
 * \param request the request.
 */
void PatBlit(KELVOSURFACE *surface, const PATDRAW *request);

/**
 * Places and clips a span from its x, y, pattern, scaleX, scaleY (256) and
 * table, and locks the surface.
 *
 * \param ctx  the context; one never initialised is noticed.
 * \param span the span, its placing fields set.
 * \returns 1 with the span filled and the surface locked: run a blitter
 *          that fits scaleX, then KelvoOps.Unlock; 0 with nothing locked.
 */
int32_t PatSpanSetup(KELVO *ctx, PATSPAN *span);

/**
 * Draws a pattern upright with the blitter given; the hot spot is not scaled.
 *
 * \param ctx     the context.
 * \param x, y    where the hot spot lands.
 * \param pattern the pattern.
 * \param scaleX  8.8 fixed point, for a scaled blitter.
 * \param blitter the blitter.
 * \param table   the ROP table or TBL the blitter reads.
 */
void PatDrawSpan(KELVO *ctx, int32_t x, int32_t y, uint32_t pattern, int32_t scaleX,
                 PATBLITTER blitter, const uint8_t *table);

/* ---- Rows and rectangles of locked surfaces ------------------------------- */

/**
 * Fills rows with a byte.
 *
 * \param dst   the first byte of the first row.
 * \param step  signed bytes from one row to the next.
 * \param bytes bytes per row.
 * \param rows  how many rows.
 * \param value the byte.
 */
void FillBytes(uint8_t *dst, int32_t step, int32_t bytes, int32_t rows, uint8_t value);
/**
 * Fills rows with a pixel value.
 *
 * \param dst    the first pixel of the first row.
 * \param step   signed bytes from one row to the next.
 * \param pixels pixels per row.
 * \param rows   how many rows.
 * \param value  the pixel value (its low bytesPerPixel bytes).
 * \param bytesPerPixel 1 to 4.
 */
void FillPixels(uint8_t *dst, int32_t step, int32_t pixels, int32_t rows, uint32_t value,
                int32_t bytesPerPixel);
/**
 * Copies rows.
 *
 * \param dst, dstStep the first destination byte and the signed row step.
 * \param src, srcStep the first source byte and the signed row step.
 * \param bytes        bytes per row.
 * \param rows         how many rows.
 */
void CopyBytes(uint8_t *dst, int32_t dstStep, const uint8_t *src, int32_t srcStep, int32_t bytes,
               int32_t rows);
/**
 * Fills a rectangle of a locked surface, clipped to its clip rectangle.
 *
 * \param surface the locked surface.
 * \param rect    the rectangle.
 * \param value   the pixel value.
 * \returns 1 when filled, 0 when the rectangle misses the clip rectangle.
 */
int32_t SurfaceFillRect(KELVOSURFACE *surface, const KELVORECT *rect, uint32_t value);
/**
 * Copies a rectangle between two locked surfaces (not clipped).
 *
 * \param dst, dx, dy the destination and the rectangle's position on it.
 * \param bytes       bytes per row (width × bytes per pixel).
 * \param rows        how many rows.
 * \param src, sx, sy the source and the position on it.
 */
void SurfaceCopyRect(KELVOSURFACE *dst, int32_t dx, int32_t dy, int32_t bytes, int32_t rows,
                     const KELVOSURFACE *src, int32_t sx, int32_t sy);

/* ---- The GDI bridge -------------------------------------------------------- */

/** One pattern put into a memory device context as a device bitmap, so that
 *  the display's drawing calls work on it; the drawing is written back into
 *  the pattern when it is taken out. */
typedef struct PATDC {
  int32_t pattern;         /**< the pattern held, or -1 */
  KELVODC dc;              /**< the memory device context to draw on */
  KELVOBITMAP bitmap;      /**< the bitmap selected in dc */
  KELVOBITMAP oldBitmap;   /**< the one dc had when it was made */
  KELVOPALETTE palette;    /**< made for the pattern held */
} PATDC;

/** Prepares a record, holding no pattern.
 *  \param record the record. \returns 1, or 0 when no device context could be made. */
int32_t PatDCOpen(PATDC *record);
/**
 * Takes the held pattern out, writing the drawing back into it, then puts
 * in pattern `number`.
 *
 * \param record the record.
 * \param number the pattern to put in, whose bitmap header describes its
 *               own DIB rows; below 0: none.
 * \returns the number held before (-1 for none), or -1 on failure.
 */
int32_t PatDCSelect(PATDC *record, int32_t number);
/** Writes the held pattern back and deletes the device context.
 *  \param record the record. \returns 1, or 0 when the record had none. */
int32_t PatDCClose(PATDC *record);

/** @} */

#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#ifdef __cplusplus
}
#endif

#endif

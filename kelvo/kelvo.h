/*
 * Kelvo: 8-bit paletted sprite graphics.
 *
 * The whole public interface: records, constants and operations, callable
 * from C. Palette indices, rows and ranges are 0..255 and inclusive.
 * Failures are reported through KelvoError and the operation then returns
 * its failure value; nothing is thrown.
 */
#ifndef KELVO_KELVO_H
#define KELVO_KELVO_H

#include <stdint.h>

#include "platform/kelvo_platform.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Error reporting -------------------------------------------------- */

enum {
  KELVO_ERR_RESOURCE_NOT_FOUND = -1,
  KELVO_ERR_TOO_MANY_PATTERNS = -2,
  KELVO_ERR_OUT_OF_MEMORY = -3,
  KELVO_ERR_FILE_OPEN = -4,
  KELVO_ERR_ROP_NOT_CREATED = -5,
  KELVO_ERR_INVALID_HANDLE = -6,
  KELVO_ERR_UNKNOWN_DAR_VERSION = -7,
  KELVO_ERR_NOT_INITIALISED = -8
};

/* Shows "subject: message" in the message box, then writes it to the
 * debugger output. Zero and positive codes do nothing. */
void KelvoError(int32_t code, const char *subject);

#define KELVO_VERSION_MAJOR 1
#define KELVO_VERSION_MINOR 0
#define KELVO_VERSION_PATCH 0
int32_t KelvoVersion(void);

typedef void (*KelvoErrorHandler)(int32_t code, const char *subject, const char *text, void *user);
KelvoErrorHandler KelvoSetErrorHandler(KelvoErrorHandler handler, void *user);
const char *KelvoErrorText(int32_t code);
typedef void (*KelvoNoticeHandler)(const char *operation, const char *text, void *user);
KelvoNoticeHandler KelvoSetNoticeHandler(KelvoNoticeHandler handler, void *user);
int32_t PatFindFree(int32_t count);
void KelvoDeletePalette(KELVOPALETTE palette);

/* ---- Palettes ---------------------------------------------------------- */

/* One palette entry, in colour-table order. */
typedef struct KELVOCOLOR {
  uint8_t blue;
  uint8_t green;
  uint8_t red;
  uint8_t reserved;
} KELVOCOLOR;

/* ---- ROP tables: 65536 bytes, byte source * 256 + destination ---------- */

uint8_t *CreateRop(void);
void DeleteRop(uint8_t *table);
void RopInit(uint8_t *table);
void RopFromTbl(uint8_t *table, const uint8_t *tbl, uint8_t first, uint8_t last);
void TransparentRop(uint8_t *table, uint8_t index);
void VisibleRop(uint8_t *table, uint8_t index);
void ForwardBackgroundRop(uint8_t *table, uint8_t index);
void ChangeColorRop(uint8_t *table, uint8_t first, uint8_t last, uint8_t color);
void TranslucentRop(const KELVOCOLOR *palette, uint8_t *table, uint8_t first, uint8_t last,
                    int32_t opacity);
void GrayScaleRop(const KELVOCOLOR *palette, uint8_t *table, uint8_t first, uint8_t last,
                  uint8_t dark, uint8_t light);
void WriteRopToFile(const uint8_t *table, const char *path);
void ReadRopFromResource(uint8_t *table, KELVOMODULE module, const char *type, const char *name);

/* ---- TBLs: 256 bytes, entry i is the index that i becomes -------------- */

void TblInit(uint8_t *tbl);
uint8_t *CreateTbl(void);
void DeleteTbl(uint8_t *tbl);
void TblGrayScale(const KELVOCOLOR *palette, uint8_t *tbl, int16_t first, int32_t last,
                  uint8_t dark, uint8_t light);
void TblColorMatch(uint8_t *tbl, const KELVOCOLOR *palette, const KELVOCOLOR *colors);
/* blendColor: blue in bits 0..7, green 8..15, red 16..23. */
void TblBlendColor(uint8_t *tbl, const KELVOCOLOR *palette, const KELVOCOLOR *colors,
                   uint32_t blendColor, int32_t percent);

/* ---- Colour maps: palette index to pixel value on high-colour displays -- */

typedef struct KelvoColorMap {
  union {
    uint32_t value32[256];
    uint16_t value16[256]; /* when KelvoBytesPerPixel is 2 */
  };
  int32_t refCount;
  int32_t state; /* 0 stale, 1 built */
} KelvoColorMap;

/* Red, green and blue masks of a high-colour pixel value; 0 until known. */
extern uint32_t KelvoPixelMasks[3];
/* Bytes per surface pixel: 1 indexed, 2 for 16-bit, 3 or more for 32-bit values. */
extern int32_t KelvoBytesPerPixel;

KelvoColorMap *KelvoColorMapNew(void);
KelvoColorMap *KelvoColorMapAddRef(KelvoColorMap *map);
void KelvoColorMapRelease(KelvoColorMap *map);
void KelvoMaskShift(uint32_t mask, int32_t *shift, int32_t *loss);
void KelvoBuildColorMap(KelvoColorMap *map, int32_t first, int32_t count, const KELVOCOLOR *colors);

/* ---- Pattern store ------------------------------------------------------ */

/* DAR pixel form: rows of runs, bottom row first, rows `pitch` bytes apart.
 * A run is a little-endian word (low 16 bits: pixels skipped, high 16 bits:
 * pixels copied), then the copied pixels, padded to 4 bytes from the row's
 * start. A row's runs cover exactly `width` pixels. */

enum {
  PatSrcResBitmap = 0,  /* a bitmap resource */
  PatSrcFileBitmap = 1, /* a BMP file image in a memory block */
  PatSrcResDAR = 2,     /* a DAR archive resource */
  PatSrcFileDAR = 3,    /* a DAR archive file image in a memory block */
  PatSrcOwn = 4         /* each slot's own blocks (source 0 only) */
};

typedef struct PATSLOT {
  void *info;          /* bitmap info: first word is the offset to the colour table; null: free */
  uint8_t *runs;       /* DAR pixel form, or null */
  uint8_t *dib;        /* first stored row of the DIB rows, or null */
  uint16_t source;
  int16_t reserved;
  int16_t width;
  int16_t visibleRows;
  int16_t topSkip;
  int16_t rows;
  int16_t hotX;
  int16_t hotY;
  int32_t pitch;
  int32_t key;         /* transparent index, or -1 */
  uint8_t pixelBytes;
  uint8_t extra[3];
  KELVODISPLAYSURFACE ddSurface;
  const char *name;    /* code page 932 text inside an archive image, or null */
  KelvoColorMap *colorMap;
} PATSLOT;

typedef struct PATSOURCE {
  int32_t refCount;
  uint8_t kind;
  KELVORESOURCE resource;
  uint8_t *data;
} PATSOURCE;

#define PAT_SLOT_CAPACITY 2048
#define PAT_SOURCE_CAPACITY 32

/* The slots, indexed by pattern number; a slot is free while `info` is null. */
extern PATSLOT PatSlots[PAT_SLOT_CAPACITY];
/* The limit registration checks against: the slot table's capacity. */
extern int32_t PatMax;
/* Every slot numbered PatCount or above is free. */
extern uint32_t PatCount;
/* Where groups of slots got their memory; source 0 is for slots that own theirs. */
extern PATSOURCE PatSources[PAT_SOURCE_CAPACITY];
/* Every source numbered PatSourceEnd or above is unused. */
extern int32_t PatSourceEnd;
/* Module in which resource patterns are looked up; set by the first PatEntryDAR. */
extern KELVOMODULE KelvoResourceModule;

void PatFree(int32_t number);
uint32_t PatFreeAll(int32_t first);
int32_t PatFindName(int32_t first, int32_t last, const char *name, int32_t skip);
int32_t PatBuildDAR(PATSLOT *slot);
int32_t PatFindSource(void);
void PatReleaseSource(int32_t number);

/* ---- DAR archives ------------------------------------------------------- */

int32_t PatEntryDARFile(int32_t first, int32_t maxCount, const char *path);
int32_t PatEntryDAR(int32_t first, int32_t maxCount, KELVOMODULE module, const char *name,
                    const char *type, KELVORESOURCE *outHandle);
/* `image` must be a memory block of this library (PatLoadFile) or resource
 * data; an image whose extent cannot be known is refused. */
int32_t PatEntryDARBlock(int32_t first, int32_t maxCount, uint8_t kind, uint8_t *image);
int32_t PatCheckDAR(const uint8_t *image);
void *PatLoadFile(const char *path, uint32_t *outSize);
/* Frees a block from PatLoadFile or PatLoadBmpFile. */
void PatFreeFile(void *block);

/* One pattern to write into an archive, from rows of 8-bit pixels. */
typedef struct PATDARENTRY {
  const uint8_t *pixels; /* the top row */
  int32_t stride;        /* bytes from one row to the one below it (may be negative) */
  int32_t width;         /* 1..32767 */
  int32_t rows;          /* 1..32767 */
  int32_t key;           /* transparent index 0..255, or -1 */
  int32_t hotX;
  int32_t hotY;
  int32_t visibleRows;   /* 0..rows */
  const char *name;      /* code page 932 text, or null */
} PATDARENTRY;

/* Writes `count` patterns sharing one colour table as a version 1 archive,
 * replacing any file at `path` only once the new one is complete. Returns
 * 1, or 0 after reporting (-4 with the path; -3 out of memory). */
int32_t PatWriteDARFile(const char *path, const KELVOCOLOR *colors, const PATDARENTRY *entries,
                        int32_t count);

/* ---- BMP patterns --------------------------------------------------------- */

/* A BMP file image in one block: 40-byte header, 1024-byte colour table
 * (entries the file lacks are black), the rows bottom row first (a top-down
 * file is turned over). Free it with PatFreeFile. */
void *PatLoadBmpFile(const char *path);
/* The data of a resource of KelvoResourceModule (the main module while that is null). */
const void *KelvoLockResource(const char *type, const char *name);
/* Cuts an 8-bit uncompressed bitmap (a bitmap resource with fromResource, else
 * a BMP file) into cells of cellWidth x cellHeight (0: the whole side),
 * numbered row by row from the top, into slots first.. . key: an index,
 * -1 none, -2 each cell's bottom-right pixel; keyColor (blue, green, red)
 * overrides it. Returns the cells registered, or 0. */
int32_t PatEntryBitmap(int32_t first, int32_t maxCount, const char *name, int32_t fromResource,
                       int32_t cellWidth, int32_t cellHeight, int32_t key, const uint8_t *keyColor);
/* The cells of a bitmap resource after every pattern; returns the first new number, or 0. */
int32_t PatEntryCells(const char *name, int32_t cellWidth, int32_t cellHeight, int32_t key);
int32_t PatEntryImage(const char *name, int32_t key);

/* One pattern put into a memory device context as a device bitmap, so that
 * the display's drawing calls work on it; the drawing is written back into
 * the pattern when it is taken out. */
typedef struct PATDC {
  int32_t pattern;         /* the pattern held, or -1 */
  KELVODC dc;
  KELVOBITMAP bitmap;      /* the bitmap selected in dc */
  KELVOBITMAP oldBitmap;   /* the one dc had when it was made */
  KELVOPALETTE palette;    /* made for the pattern held */
} PATDC;

/* Returns 1, or 0 when no device context could be made. */
int32_t PatDCOpen(PATDC *record);
/* Takes the held pattern out, writing the drawing back into it, then puts
 * in pattern `number` (below 0: none). Only a pattern whose bitmap header
 * describes its own DIB rows can be put in. Returns the number held before
 * (-1 for none), or -1 on failure. */
int32_t PatDCSelect(PATDC *record, int32_t number);
/* Writes the held pattern back and deletes the device context; returns 1,
 * or 0 when the record had none. */
int32_t PatDCClose(PATDC *record);

/* ---- Contexts and surfaces ----------------------------------------------- */

/* One drawing surface: an 8-bit (or high-colour) picture with its palette.
 * Pixel (x, y), y counted down from the top line, is at
 * bits + topOffset + y * pitch + x * KelvoBytesPerPixel. */
typedef struct KELVO {
  KELVODIBHEADER header;   /* with colors, a complete DIB description */
  KELVOCOLOR colors[256];  /* the palette; blue of entry 255 marks it loaded */
  KELVOBITMAP oldBitmap;
  int32_t width;
  int32_t height;
  int32_t orientation;     /* +1 rows stored bottom-up, -1 top-down */
  int32_t stride;
  int32_t pitch;           /* step from a line to the one below it */
  uint8_t *bits;
  int32_t topOffset;
  KELVODC dc;
  KELVORECT clip;
  int32_t scrollX;
  int32_t scrollY;
  int32_t viewWidth;       /* 0: the surface's width */
  int32_t viewHeight;
  int32_t zoom;            /* 1 = 1:1, 0 = half size, n >= 2 = n times */
  KELVOWINDOW window;
  KELVODISPLAYSURFACE ddSurface;
  KELVODISPLAYPALETTE ddPalette;
  uint8_t *dibBits;
  KELVODC dibDC;
  int32_t lockCount;
  KelvoColorMap *colorMap;
  struct KELVO *self;      /* the record's own address while initialised */
} KELVO;

/* A locked surface. */
typedef struct KELVOSURFACE {
  int32_t width;
  int32_t height;
  uint8_t *bits;
  int32_t topOffset;
  int32_t pitch;
  KELVORECT clip;
  int32_t bytesPerPixel;
} KELVOSURFACE;

/* A saved rectangle of a surface. */
typedef struct KelvoBackup {
  KELVORECT rect;
  int32_t rowBytes;
  int32_t bytesPerPixel;
  uint8_t *buffer;
} KelvoBackup;

typedef struct KelvoContextEntry {
  KELVO *context; /* null: a free entry */
  KelvoBackup backup;
  int32_t inVideoMemory;
} KelvoContextEntry;

enum { KELVO_MEMDIB = 0, KELVO_WING = 1, KELVO_DIBSECTION = 2, KELVO_DIRECTDRAW = 3 };

/* The back-end's six operations. In BltToDC and BltToSurface (sx, sy, w, h)
 * is a rectangle of the source and (dx, dy) the destination position, in
 * source pixels before the source's zoom applies. */
typedef struct KELVOOPS {
  int32_t (*Lock)(KELVO *ctx);
  void (*Unlock)(KELVO *ctx);
  KELVODC (*GetSurfaceDC)(KELVO *ctx);
  void (*ReleaseSurfaceDC)(KELVO *ctx);
  int32_t (*BltToDC)(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                     int32_t sx, int32_t sy);
  void (*BltToSurface)(KELVO *dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                       int32_t sx, int32_t sy);
} KELVOOPS;

extern uint8_t KelvoBackend;
extern KELVOOPS KelvoOps;
/* 1 while applications must not select a logical palette into their device contexts. */
extern int32_t KelvoNoPalette;
extern KelvoContextEntry *KelvoContexts;
extern int32_t KelvoContextCount;
extern int32_t KelvoInitCount;
extern KELVOLOGPALETTE KelvoLogPalette;

void KelvoInit(KELVO *ctx);
void KelvoInitEx(KELVO *ctx, KELVOWINDOW window);
void KelvoEnd(KELVO *ctx);
int32_t KelvoLock(KELVOSURFACE *out, KELVO *ctx);
void KelvoUnlock(KELVO *ctx);

/* Pattern number meaning "no pattern" for KelvoSize. */
#define KELVO_NO_PATTERN 0xFFFFFFFFu

void KelvoSize(KELVO *ctx, int32_t width, int32_t height, uint32_t pattern,
               KELVOPALETTE *paletteOut);
void KelvoBuildLogPalette(KELVOCOLOR *colors, int32_t writeBack);
KELVOPALETTE KelvoCreatePalette(KELVO *ctx);
KELVOPALETTE PatCreatePalette(int32_t number);
void KelvoSetPixelMasks(uint32_t red, uint32_t green, uint32_t blue);

/* Packed DIBs: a header, its colour table and the pixel rows in one block. */
int32_t KelvoDIBColorsFromPalette(KELVODIBHEADER *header, KELVOPALETTE palette, int32_t use);
KELVODIBHEADER *KelvoAllocDIB(int32_t bitCount, int32_t width, int32_t height);
void KelvoFreeDIB(KELVODIBHEADER *header);
int32_t KelvoMapDIBToPalette(KELVODIBHEADER *header, KELVOPALETTE palette);

int32_t KelvoPresent(KELVO *ctx, KELVODC dc, int32_t x, int32_t y);
int32_t KelvoPresentRect(KELVODC dc, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *ctx,
                         int32_t sx, int32_t sy);
void KelvoCopyRect(KELVO *dst, int32_t dx, int32_t dy, int32_t w, int32_t h, KELVO *src,
                   int32_t sx, int32_t sy);

/* Fills a record whose first 32-bit field is its size; returns the bytes filled. */
int32_t KelvoGetInfo(void *record);
int32_t KelvoIsJapaneseKbd13(void);
int32_t KelvoGetImeStatusShown(void);
void KelvoShowImeStatus(KELVOWINDOW window, int32_t show);

/* Full-screen mode. */
enum {
  KSM_FULLSCREEN = 0x0001,
  KSM_CLIPPER = 0x0002,
  KSM_SYSMEM = 0x0004,
  KSM_VIDMEM = 0x0008,
  KSM_FLIP = 0x0010,
  KSM_EXACT = 0x0020,
  KSM_KEEPMODE = 0x0100,
  KSM_QUERY = 0x8000
};
int32_t KelvoScreenMode(KELVO *ctx, int32_t flags);

/* A display mode the display device offers. */
typedef struct KELVOMODE {
  uint16_t width;
  uint16_t height;
  uint32_t bitsPerPixel;
} KELVOMODE;

#define KELVO_MAX_MODES 64
/* The display device: made on the first full-screen request, or handed in. */
extern KELVODISPLAYDEVICE KelvoDirectDraw;
/* 1 when the application handed the device in: the library never releases it. */
extern int32_t KelvoExternalDirectDraw;
extern KELVODISPLAYSURFACE KelvoPrimary;
/* The back buffer of a flipping primary; also the full-screen context's surface. */
extern KELVODISPLAYSURFACE KelvoBackBuffer;
/* The context that is full screen, or null, and the flags it entered with. */
extern KELVO *KelvoScreenContext;
extern uint16_t KelvoScreenFlags;
/* The device's modes, listed once per process. */
extern KELVOMODE KelvoModes[KELVO_MAX_MODES];
extern int32_t KelvoModeCount;

KELVO *KelvoGetScreenContext(void);
void KelvoGetDirectDraw(KELVODISPLAYDEVICE *device, KELVODISPLAYSURFACE *primary);
int32_t KelvoSetDirectDraw(KELVODISPLAYDEVICE device);
/* Waits until the display device has finished the copies of the context's surface. */
void KelvoWaitBlt(KELVO *ctx);
/* 0: saves every video-memory surface that has no backup; 1: restores the
 * primary and puts the backups back. Always 1. */
int32_t KelvoBackupSurfaces(int32_t restore);
/* Makes every context's surface again, leaving and re-entering full screen around it. */
void KelvoRebuildAll(void);
/* A display-device copy of a pattern, which full-screen drawing copies from. */
int32_t PatCreateSurface(int32_t number);
void PatReleaseSurface(int32_t number);

/* Row copy: `rows` rows of `bytes` bytes, each side stepping by its own row step. */
void CopyBytes(uint8_t *dst, int32_t dstStep, const uint8_t *src, int32_t srcStep, int32_t bytes,
               int32_t rows);

/* ---- Pattern drawing -------------------------------------------------------- */

/* What the master blitter hands a span blitter (see the blitter family). */
typedef struct PATSPAN {
  int32_t x;           /* left edge of the destination rectangle, before clipping */
  int32_t y;
  uint32_t pattern;
  int32_t scaleX;      /* 8.8 fixed point */
  int32_t scaleY;
  const uint8_t *table;
  int32_t width;       /* visible destination columns of each row */
  int32_t rows;        /* rows to draw in this call; counted down to 0 */
  const uint8_t *src;  /* first run word of the first source row */
  uint8_t *dst;        /* first visible column of the first destination row */
  int32_t dstStep;
  int32_t srcStep;
  int32_t clipLeft;
  int32_t clipRight;
  int32_t skipRows;
  uint32_t stipple;    /* low byte: the first row's stipple byte */
} PATSPAN;

typedef void (*PATBLITTER)(PATSPAN *span);

void BlitCopy(PATSPAN *span);
void BlitCopyMirror(PATSPAN *span);
void BlitCopyScale(PATSPAN *span);
void BlitCopyScaleMirror(PATSPAN *span);
void BlitCopyScaleDot(PATSPAN *span);
void BlitCopyScaleDotMirror(PATSPAN *span);
void BlitRop(PATSPAN *span);
void BlitRopMirror(PATSPAN *span);
void BlitRopScale(PATSPAN *span);
void BlitRopScaleMirror(PATSPAN *span);
void BlitRopScaleDot(PATSPAN *span);
void BlitRopScaleDotMirror(PATSPAN *span);
void BlitTbl(PATSPAN *span);
void BlitTblMirror(PATSPAN *span);
void BlitTblScale(PATSPAN *span);
void BlitTblScaleMirror(PATSPAN *span);
void BlitTblScaleDot(PATSPAN *span);
void BlitTblScaleDotMirror(PATSPAN *span);
void BlitStipple(PATSPAN *span);
void BlitStippleMirror(PATSPAN *span);
void BlitStippleScale(PATSPAN *span);
void BlitStippleScaleMirror(PATSPAN *span);
void BlitStippleScaleDot(PATSPAN *span);
void BlitStippleScaleDotMirror(PATSPAN *span);
void BlitShade(PATSPAN *span);
void BlitShadeMirror(PATSPAN *span);
void BlitShadeScale(PATSPAN *span);
void BlitShadeScaleMirror(PATSPAN *span);
void BlitShadeScaleDot(PATSPAN *span);
void BlitShadeScaleDotMirror(PATSPAN *span);

/* Indexed by mirror + 2 * scaled + 4 * operation group + 32 * dots. */
extern const PATBLITTER PatBlitTable[64];

/* A draw request. */
typedef struct PATDRAW {
  uint32_t flags;
  uint32_t pattern;
  int32_t x;             /* where the hot spot lands */
  int32_t y;
  int32_t scaleX;        /* 8.8 fixed point, with PD_SCALEX */
  int32_t scaleY;        /* with PD_SCALEY */
  int32_t wavePeriod;
  int32_t waveAmplitude; /* low 8 bits, signed */
  int32_t wavePhase;
  const uint8_t *table;  /* ROP table for PD_ROP, TBL for PD_TBL and PD_SHADE */
  uint32_t stipple;      /* four row bytes; 0xFFFFFFFF: none */
} PATDRAW;

enum {
  PD_MIRROR = 0x1,
  PD_SCALEX = 0x2,
  PD_ROP = 0x4,
  PD_TBL = 0x8,
  PD_STIPPLE = 0xC,
  PD_OPERATION_MASK = 0x1C,
  PD_SHADE = 0x10,
  PD_DOTX = 0x20,
  PD_FLIP = 0x80,
  PD_SCALEY = 0x100,
  PD_WAVE = 0x200,
  PD_RIPPLE = 0x400,
  PD_DOTY = 0x700
};

/* One period of a sine: entry i is 128 sin(2 pi i / 256), truncated, limited to -127..127. */
extern const int8_t SineTable[256];

typedef void (*KELVODRAWPROC)(KELVOSURFACE *surface, const PATDRAW *request);
/* The master blitter every software drawing of a request goes through. */
extern KELVODRAWPROC KelvoDrawProc;

/* Draws a request on a locked surface of one byte per pixel. */
void PatBlit(KELVOSURFACE *surface, const PATDRAW *request);
/* Draws a request on a context. */
void PatDraw(KELVO *ctx, const PATDRAW *request);
/* 1 when the request's rectangle meets `rect`; with `out`, the intersection is stored there. */
int32_t PatBounds(const KELVORECT *rect, const PATDRAW *request, KELVORECT *out);
/* Places and clips a span from its x, y, pattern, scaleX, scaleY and table and locks the
 * surface; on 1 the caller runs a blitter that fits scaleX, then KelvoOps.Unlock. */
int32_t PatSpanSetup(KELVO *ctx, PATSPAN *span);
/* Draws a pattern upright with the blitter given; the hot spot is not scaled. */
void PatDrawSpan(KELVO *ctx, int32_t x, int32_t y, uint32_t pattern, int32_t scaleX,
                 PATBLITTER blitter, const uint8_t *table);

/* Fills and copies of rows, rectangles and whole surfaces. */
void FillBytes(uint8_t *dst, int32_t step, int32_t bytes, int32_t rows, uint8_t value);
void FillPixels(uint8_t *dst, int32_t step, int32_t pixels, int32_t rows, uint32_t value,
                int32_t bytesPerPixel);
uint32_t KelvoPixelValue(KELVO *ctx, uint8_t index);
void KelvoClear(KELVO *ctx, uint8_t index);
int32_t KelvoFillRect(KELVO *ctx, const KELVORECT *rect, uint8_t index);
int32_t SurfaceFillRect(KELVOSURFACE *surface, const KELVORECT *rect, uint32_t value);
void SurfaceCopyRect(KELVOSURFACE *dst, int32_t dx, int32_t dy, int32_t bytes, int32_t rows,
                     const KELVOSURFACE *src, int32_t sx, int32_t sy);
/* Saves a rectangle of the surface (null: all of it); restores with flags 2 copy back, 1 free. */
int32_t KelvoBackupSave(KELVO *ctx, const KELVORECT *rect, KelvoBackup *backup);
int32_t KelvoBackupRestore(KELVO *ctx, KelvoBackup *backup, int32_t flags);

/* ---- Drawing on patterns ------------------------------------------------------ */

/* Describes an uncompressed DIB of 8 bits per pixel or more as a drawing surface. */
int32_t PatDibSurface(KELVOSURFACE *surface, const KELVODIBHEADER *header, uint8_t *bits);
/* A surface on a pattern's pixels (its plain rows, or its DIB rows, made when
 * it has none); PatUnlock with the same surface brings the other form up to date. */
int32_t PatLock(KELVOSURFACE *surface, int32_t number);
int32_t PatUnlock(const KELVOSURFACE *surface, int32_t number);
void PatRebuildDAR(int32_t number);
int32_t PatUnpack(int32_t number);
int32_t PatDropDib(int32_t number);
/* Own storage for a slot whose width is set: DIB rows, or with `plain` the
 * plain form. `colours` null: a grey ramp; `fill` -1: rows start zeroed. */
int32_t PatMakeStorage(const KELVOCOLOR *colours, int32_t number, int32_t fill, int32_t rows,
                       int32_t plain);
/* A blank pattern in slot `number` (below 0: at PatCount), 1..32767 pixels each
 * way, with `surface` on its pixels; returns its number or -1. */
int32_t PatAlloc2(KELVOSURFACE *surface, int32_t number, int32_t width, int32_t height,
                  const KELVOCOLOR *colours, int32_t fill, int32_t key);
int32_t PatAlloc(int32_t number, int32_t width, int32_t height, int32_t fill, int32_t key);
/* A new pattern drawn from the request's pattern through the request (copy or
 * TBL, scaled, mirrored, flipped); `whole` keeps the rows outside its drawn window. */
int32_t PatDerive(int32_t number, const PATDRAW *request, int32_t whole);
int32_t PatDrawToDib(const KELVODIBHEADER *header, uint8_t *bits, const PATDRAW *request);
int32_t PatDrawToPat(int32_t number, const PATDRAW *request);

/* Writes a rectangle of the surface (null: all of it), scaled by its zoom, as a BMP file. */
int32_t KelvoSaveBMP(KELVO *ctx, const KELVORECT *rect, const char *path);

/* Draws code page 932 text in the font selected into the memory device
 * context dc, its cell's top-left at (x, y), into a locked surface of one
 * byte per pixel: palette index `colour` at each text pixel inside the
 * clip rectangle; the rest of the surface is left as it was. */
void TextDraw2(KELVOSURFACE *target, KELVODC dc, int32_t x, int32_t y, const char *text,
               int32_t colour);
/* Puts the whole surface on the clipboard, which the caller has opened and
 * emptied, as a DIB; 1 when the clipboard accepted it, else 0. */
int32_t KelvoCopyToClipboard(KELVO *ctx);

#ifdef __cplusplus
}
#endif

#endif

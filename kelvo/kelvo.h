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

#ifdef __cplusplus
}
#endif

#endif

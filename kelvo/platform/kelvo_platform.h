/*
 * Platform objects as the library's records and operations see them: opaque
 * handles to things the platform layer owns, plus resource identifiers.
 */
#ifndef KELVO_PLATFORM_KELVO_PLATFORM_H
#define KELVO_PLATFORM_KELVO_PLATFORM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* A loaded module: the program itself or a run-time provider. */
typedef struct KelvoModuleObject *KELVOMODULE;
/* A loaded resource of a module. */
typedef struct KelvoResourceObject *KELVORESOURCE;
/* A surface of the display device (full-screen mode). */
typedef struct KelvoDisplaySurfaceObject *KELVODISPLAYSURFACE;
/* A palette of the display device (full-screen mode). */
typedef struct KelvoDisplayPaletteObject *KELVODISPLAYPALETTE;
/* The display device itself: display modes, exclusive use of the screen,
 * and the maker of its surfaces, palettes and clippers. */
typedef struct KelvoDisplayDeviceObject *KELVODISPLAYDEVICE;
/* A clipper of the display device, tied to a window. */
typedef struct KelvoDisplayClipperObject *KELVODISPLAYCLIPPER;
/* A device context: something to draw into or copy from (memory, screen,
 * a window's canvas), with a selected bitmap, palette and stretch mode. */
typedef struct KelvoDeviceContextObject *KELVODC;
/* A bitmap: an 8-bit DIB section, a device bitmap or a monochrome mask. */
typedef struct KelvoBitmapObject *KELVOBITMAP;
/* A logical palette. */
typedef struct KelvoPaletteObject *KELVOPALETTE;
/* An application window, as a front-end provides it. */
typedef struct KelvoWindowObject *KELVOWINDOW;

/* The 40-byte header that describes a device-independent bitmap (DIB). */
typedef struct KELVODIBHEADER {
  uint32_t size;
  int32_t width;
  int32_t height; /* positive: rows stored bottom-up; negative: top-down */
  uint16_t planes;
  uint16_t bitCount;
  uint32_t compression; /* KELVO_BI_RGB and friends */
  uint32_t sizeImage;
  int32_t xPelsPerMeter;
  int32_t yPelsPerMeter;
  uint32_t clrUsed;
  uint32_t clrImportant;
} KELVODIBHEADER;

#define KELVO_BI_RGB 0
#define KELVO_BI_RLE8 1
#define KELVO_BI_RLE4 2
#define KELVO_BI_BITFIELDS 3

/* A logical palette entry, in the display's order. */
typedef struct KELVOPALETTEENTRY {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t flags; /* KELVO_PC_NOCOLLAPSE, or 0 for a static colour */
} KELVOPALETTEENTRY;

#define KELVO_PC_NOCOLLAPSE 4

typedef struct KELVOLOGPALETTE {
  uint16_t version; /* 0x300 */
  uint16_t count;
  KELVOPALETTEENTRY entries[256];
} KELVOLOGPALETTE;

/* Right and bottom are exclusive. */
typedef struct KELVORECT {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} KELVORECT;

/*
 * Resource types and names are texts or 16-bit numeric identifiers; an
 * identifier travels in the pointer itself, with the upper bits zero.
 */
#define KELVO_RESOURCE_ID(n) ((const char *)(uintptr_t)(uint16_t)(n))
#define KELVO_IS_RESOURCE_ID(p) (((uintptr_t)(p) >> 16) == 0)

/* Resource types with numeric identifiers. */
#define KELVO_RT_BITMAP KELVO_RESOURCE_ID(2)
#define KELVO_RT_RCDATA KELVO_RESOURCE_ID(10)

/* The program's own module, which holds its embedded resources. */
KELVOMODULE KelvoMainModule(void);

#ifdef __cplusplus
}
#endif

#endif

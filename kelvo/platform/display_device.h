// The display device: exclusive full-screen use of the screen, its display
// modes, and the surfaces, palettes and clippers it makes. A device is one
// table of operations; each implementation (the in-memory one here, a real
// screen in a host) fills the table and hands out devices that point at it.
//
// Surfaces take the pixel format of the display mode that is set when they
// are made: 8 bits (palette indices), 16 bits (5-5-5) or 32 bits
// (0x00RRGGBB). Rows run from the top; the pitch is in bytes. A primary
// surface may flip with one back buffer, which belongs to it. Surfaces in
// video memory can be lost (a mode change, another program taking the
// screen): they then answer SurfaceLost until restored, and a restored
// surface's pixels are undefined. Rectangles exclude right and bottom; a
// null rectangle is the whole surface.
#pragma once

#include <cstdint>

#include "kelvo/platform/kelvo_platform.h"

namespace kelvo::platform {

enum class DisplayResult : std::int32_t {
  Ok = 0,
  SurfaceLost,       // restore the surface (the primary first), then try again
  StillDrawing,      // the device is busy with the surface; ask again
  OutOfVideoMemory,  // a video-memory surface does not fit; system memory may
  Failed,            // anything else: bad arguments, a busy or unknown object
};

struct DisplayMode {
  int width;
  int height;
  int bitsPerPixel;

  friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// Where an off-screen surface lives: video memory is fast and limited and
// can be lost; system memory is neither.
enum class DisplayMemory { Video, System };

// Whether a copy leaves out the source pixels equal to the source's colour
// key. A surface without a key copies every pixel either way.
enum class DisplayCopy { Plain, SourceKey };

struct DisplayLockedPixels {
  std::uint8_t* pixels;  // pixel (x, y) at pixels + y * pitch + x * bitsPerPixel / 8
  std::ptrdiff_t pitch;
  int width;
  int height;
  int bitsPerPixel;
};

struct DisplayPixelFormat {
  int bitsPerPixel;
  std::uint32_t redMask;  // the masks are 0 for palette indices
  std::uint32_t greenMask;
  std::uint32_t blueMask;
};

// Each operation answers Ok or why not; out-parameters are set only on Ok.
struct DisplayDeviceOperations {
  // ---- The device
  // Full-screen exclusive use of the screen for a window, or back to normal
  // sharing with a null window. Setting a mode needs exclusive use, and
  // going back to normal sharing gives the desktop its mode back.
  DisplayResult (*setExclusive)(KELVODISPLAYDEVICE device, KELVOWINDOW window);
  // Calls report once for each mode the screen offers, in the device's order.
  DisplayResult (*listModes)(KELVODISPLAYDEVICE device,
                             void (*report)(void* context, const DisplayMode& mode), void* context);
  // Only a listed mode can be set. Lost: every surface in video memory.
  DisplayResult (*setMode)(KELVODISPLAYDEVICE device, const DisplayMode& mode);
  // Back to the mode the desktop had when the device was made.
  DisplayResult (*restoreMode)(KELVODISPLAYDEVICE device);
  // Shows the page the desktop draws on again (after flipping).
  DisplayResult (*flipToDesktop)(KELVODISPLAYDEVICE device);
  // Surfaces, palettes and clippers still held are released with it, and
  // the desktop gets its mode back.
  DisplayResult (*releaseDevice)(KELVODISPLAYDEVICE device);

  // ---- Surfaces
  // The visible surface, of the current mode's size, in video memory; one
  // at a time. With flipping it has one back buffer.
  DisplayResult (*createPrimary)(KELVODISPLAYDEVICE device, bool flipping,
                                 KELVODISPLAYSURFACE* primary);
  // The back buffer of a flipping primary. It goes with the primary and is
  // never released on its own.
  DisplayResult (*attachedBackBuffer)(KELVODISPLAYSURFACE primary, KELVODISPLAYSURFACE* back);
  DisplayResult (*createSurface)(KELVODISPLAYDEVICE device, int width, int height,
                                 DisplayMemory memory, KELVODISPLAYSURFACE* surface);
  DisplayResult (*releaseSurface)(KELVODISPLAYSURFACE surface);
  DisplayResult (*pixelFormat)(KELVODISPLAYSURFACE surface, DisplayPixelFormat* format);
  // The whole surface. A locked surface or one whose device context is out
  // takes no other lock, copy, fill, flip or device context until unlocked.
  DisplayResult (*lock)(KELVODISPLAYSURFACE surface, DisplayLockedPixels* locked);
  DisplayResult (*unlock)(KELVODISPLAYSURFACE surface);
  // The source colour key: copies with DisplayCopy::SourceKey from this
  // surface leave out pixels of this value.
  DisplayResult (*setColourKey)(KELVODISPLAYSURFACE surface, std::uint32_t key);
  // Pixel value (an index at 8 bits), clipped to the surface.
  DisplayResult (*fill)(KELVODISPLAYSURFACE surface, const KELVORECT* rect, std::uint32_t value);
  // The source rectangle onto the destination rectangle, nearest pixel when
  // their sizes differ; clipped to the destination, while a source rectangle
  // outside its surface fails. Both surfaces share one pixel format.
  DisplayResult (*copy)(KELVODISPLAYSURFACE destination, const KELVORECT* to,
                        KELVODISPLAYSURFACE source, const KELVORECT* from, DisplayCopy how);
  // The unscaled copy of the source rectangle to (x, y). Nothing is clipped,
  // not even by a clipper: a rectangle that leaves the destination fails.
  DisplayResult (*copyFast)(KELVODISPLAYSURFACE destination, int x, int y,
                            KELVODISPLAYSURFACE source, const KELVORECT* from, DisplayCopy how);
  // Swaps the primary's pixels with its back buffer's.
  DisplayResult (*flip)(KELVODISPLAYSURFACE primary);
  // Ok once the copies into and out of the surface are done; StillDrawing before.
  DisplayResult (*copyStatus)(KELVODISPLAYSURFACE surface);
  // Gets a lost surface its memory back (a primary takes its back buffer along).
  DisplayResult (*restore)(KELVODISPLAYSURFACE surface);
  // A device context that draws into the surface's pixels, until released.
  DisplayResult (*getDC)(KELVODISPLAYSURFACE surface, KELVODC* dc);
  DisplayResult (*releaseDC)(KELVODISPLAYSURFACE surface, KELVODC dc);

  // ---- Palettes (256 entries, for 8-bit primaries) and clippers
  // A surface holds a reference to the palette or clipper set on it, so the
  // maker may release its own at once.
  DisplayResult (*createPalette)(KELVODISPLAYDEVICE device, const KELVOPALETTEENTRY* entries,
                                 KELVODISPLAYPALETTE* palette);
  DisplayResult (*setPaletteEntries)(KELVODISPLAYPALETTE palette, int first, int count,
                                     const KELVOPALETTEENTRY* entries);
  DisplayResult (*paletteEntries)(KELVODISPLAYPALETTE palette, int first, int count,
                                  KELVOPALETTEENTRY* entries);
  DisplayResult (*releasePalette)(KELVODISPLAYPALETTE palette);
  // Only an 8-bit primary takes a palette: the screen shows its colours.
  DisplayResult (*setPalette)(KELVODISPLAYSURFACE primary, KELVODISPLAYPALETTE palette);
  // A clipper keeps copies to the primary inside the window's part of the screen.
  DisplayResult (*createClipper)(KELVODISPLAYDEVICE device, KELVOWINDOW window,
                                 KELVODISPLAYCLIPPER* clipper);
  DisplayResult (*setClipper)(KELVODISPLAYSURFACE primary, KELVODISPLAYCLIPPER clipper);
  DisplayResult (*releaseClipper)(KELVODISPLAYCLIPPER clipper);
};

}  // namespace kelvo::platform

// Every device starts with its table, so that a device handed in by an
// application brings its operations along.
struct KelvoDisplayDeviceObject {
  const kelvo::platform::DisplayDeviceOperations* operations;
};

namespace kelvo::platform {

// "DirectDrawCreate" of the "DDRAW.DLL" module: makes a device of the
// module's kind.
using DisplayDeviceCreateFunction = DisplayResult (*)(KELVODISPLAYDEVICE* device);

}  // namespace kelvo::platform

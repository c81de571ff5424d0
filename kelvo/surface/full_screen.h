// What full-screen mode shares with the rest of the library: the display
// device's operations, device calls that wait while the device is busy, and
// the steps of entering and leaving.
#pragma once

#include <cstdint>

#include "kelvo/kelvo.h"
#include "kelvo/platform/display_device.h"

namespace kelvo::surface {

// The operations of KelvoDirectDraw, or null without a device.
const platform::DisplayDeviceOperations* DisplayOps();

// Device calls that ask again while the device answers StillDrawing.
platform::DisplayResult WaitingLock(KELVODISPLAYSURFACE surface,
                                    platform::DisplayLockedPixels* locked);
platform::DisplayResult WaitingGetDC(KELVODISPLAYSURFACE surface, KELVODC* dc);
platform::DisplayResult WaitingFill(KELVODISPLAYSURFACE surface, const KELVORECT& rect,
                                    std::uint32_t value);
platform::DisplayResult WaitingCopy(KELVODISPLAYSURFACE destination, const KELVORECT& to,
                                    KELVODISPLAYSURFACE source, const KELVORECT& from,
                                    platform::DisplayCopy how);
platform::DisplayResult WaitingCopyFast(KELVODISPLAYSURFACE destination, int x, int y,
                                        KELVODISPLAYSURFACE source, const KELVORECT& from);
platform::DisplayResult WaitingFlip(KELVODISPLAYSURFACE primary);

// The registry entry of a context, or null.
KelvoContextEntry* EntryOf(const KELVO* ctx);
// KelvoUpdateFields for every registered context, after a change of back-end.
void UpdateEveryContext();

// Copies a context's DIB section into its display surface, or back; false
// when the surface's device context was not had or not given back.
bool CopyDibToDisplaySurface(KELVO* ctx);
bool CopyDisplaySurfaceToDib(KELVO* ctx);

// Before a context ends: full screen is left if it is the full-screen
// context; otherwise its display surface is released and its DIB section
// becomes its surface again, to be released with it.
void LeaveDisplayDevice(KELVO* ctx);

// A context sized while on the display device: a surface of its new size
// (video memory first), keeping the picture's common part on a resize.
// False, the old surface kept, when the device has no room or the common
// part cannot be copied.
bool MakeDisplaySurface(KELVO* ctx);
bool ResizeDisplaySurface(KELVO* ctx, int32_t oldWidth, int32_t oldHeight);

// The operation set of contexts on display-device surfaces.
extern const KELVOOPS DisplayDeviceOps;

}  // namespace kelvo::surface

// The index of the mode that suits a view of w x h at `bits` per pixel
// shown at *zoom (which becomes 1 when a mode of exactly that size exists),
// or -1.
int32_t KelvoChooseMode(uint32_t w, uint32_t h, uint32_t bits, int32_t* zoom, int32_t exact);
// Lists the device's modes into KelvoModes when none are held yet.
void KelvoFillModes();
int32_t KelvoSetDisplayMode(KELVO* ctx, int32_t index, int32_t zoom, int32_t flags);
int32_t KelvoCreatePrimary(KELVO* ctx, int32_t modeWidth, int32_t modeHeight, int32_t flags);
int32_t KelvoSwitchToDirectDraw(KELVO* ctx, int32_t modeWidth, int32_t modeHeight, int32_t flags);
// A display surface of the context's size, in the memory the flags allow.
int32_t KelvoCreateSurface(KELVO* c, int32_t flags);
void KelvoFillScreen(int32_t width, int32_t height, int32_t paletteMode);
void KelvoReleaseSurfaces();
void KelvoReleaseDirectDraw(KELVO* ctx);
void KelvoCopyBackToDIB();

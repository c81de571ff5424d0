// Contexts: initialising, registering and ending them, and locking their surfaces.
#include "kelvo/surface/context.h"

#include <cstdio>
#include <cstring>

#include "kelvo/core/report.h"
#include "kelvo/platform/display.h"
#include "kelvo/platform/memory.h"
#include "kelvo/surface/full_screen.h"
#include "kelvo/surface/memory_lock.h"

using kelvo::surface::IsInitialised;

extern "C" {

KelvoContextEntry* KelvoContexts = nullptr;
int32_t KelvoContextCount = 0;
int32_t KelvoInitCount = 0;

void KelvoInit(KELVO* ctx) { KelvoInitEx(ctx, nullptr); }

void KelvoInitEx(KELVO* ctx, KELVOWINDOW window) {
  if (ctx == nullptr) return;
  kelvo::platform::NamedMutex* mutex = KelvoLockMutex();
  // Zero means a new entry, so the fields are set up once; initialising a registered context again
  // keeps its surface and palette.
  if (KelvoRegister(ctx) == 0) {
    ++KelvoInitCount;
    ctx->orientation = 1;
    ctx->bits = nullptr;
    ctx->dc = nullptr;
    ctx->oldBitmap = nullptr;
    ctx->ddSurface = nullptr;
    ctx->dibBits = nullptr;
    ctx->dibDC = nullptr;
    ctx->topOffset = ctx->stride = ctx->pitch = ctx->width = ctx->height = 0;
    ctx->scrollX = ctx->scrollY = ctx->viewWidth = ctx->viewHeight = ctx->lockCount = 0;
    ctx->zoom = 1;
    ctx->window = window;
    ctx->colors[255].blue = 0;  // no palette loaded yet
    // IsInitialised tests this self pointer. A byte copy of a context fails that test, because its
    // pointer still names the original.
    ctx->self = ctx;
    ctx->colorMap = KelvoColorMapNew();
    std::memset(&ctx->header, 0, sizeof ctx->header);
    ctx->clip = {0, 0, 0, 0};
    KelvoClearSystemPalette();
    // Only the first live context chooses the back-end; later ones share it until KelvoEnd brings
    // the count back to 0.
    if (KelvoInitCount == 1) {
      kelvo::surface::ChooseBackend(ctx);
      KelvoSelectOps();
    }
  } else if (ctx->window == nullptr) {
    // A repeated call can supply a window that was still null, but it does not replace one already
    // set.
    ctx->window = window;
  }
  kelvo::platform::ReleaseNamedMutex(mutex);
}

void KelvoEnd(KELVO* ctx) {
  if (!IsInitialised(ctx)) return kelvo::Fail(KELVO_ERR_NOT_INITIALISED, "KelvoEnd");
  kelvo::platform::NamedMutex* mutex = KelvoLockMutex();
  // Outside a lock a context on the display device has no bits, and once
  // unregistered it would miss the copy back: full screen ends first.
  kelvo::surface::LeaveDisplayDevice(ctx);
  if (KelvoUnregister(ctx)) {
    if (ctx->bits != nullptr) {
      if (ctx->dc != nullptr) {
        if (ctx->oldBitmap != nullptr) {
          // Selecting the old bitmap hands back the context's own, which is deleted only once it
          // is out of the device context.
          kelvo::platform::DeleteBitmap(kelvo::platform::SelectBitmap(ctx->dc, ctx->oldBitmap));
        }
        kelvo::platform::DeleteDC(ctx->dc);
        ctx->dc = nullptr;
        ctx->oldBitmap = nullptr;
      }
      // Only under KELVO_MEMDIB are the bits a block to free here. The test relies on KelvoBackend
      // still naming the back-end in use, so it has to come before the reset below.
      if (KelvoBackend == KELVO_MEMDIB) kelvo::platform::FreeBlock(ctx->bits);
      ctx->bits = nullptr;
    }
    ctx->dibBits = nullptr;
    ctx->dibDC = nullptr;
    // The last context takes the back-end down with it. The display device is released while its
    // module is still loaded, and KelvoOps is selected again to match the reset KelvoBackend.
    if (--KelvoInitCount <= 0) {
      // A device kept over a temporary leave gives the desktop its mode back.
      KelvoReleaseDirectDraw(ctx);
      PatFreeAll(0);
      kelvo::surface::UnloadBackend();
      KelvoBackend = KELVO_MEMDIB;
      KelvoSelectOps();
    }
  }
  // From here IsInitialised is false, so a second KelvoEnd reports KELVO_ERR_NOT_INITIALISED
  // instead of releasing anything twice.
  ctx->self = nullptr;
  kelvo::platform::ReleaseNamedMutex(mutex);
}

int32_t KelvoLock(KELVOSURFACE* out, KELVO* ctx) {
  if (out == nullptr) return 0;
  if (!KelvoOps.Lock(ctx)) {
    // A failed lock leaves a zeroed surface, with null bits and no size, rather than the caller's
    // old contents.
    std::memset(out, 0, sizeof *out);
    return 0;
  }
  *out = kelvo::surface::LockedSurface(*ctx);
  return 1;
}

void KelvoUnlock(KELVO* ctx) { KelvoOps.Unlock(ctx); }

}  // extern "C"

// Scans the whole table before taking a free entry, since the context may be registered further
// on. The last free entry wins: with A, null, null, B, a new context goes to index 2. The table
// grows by one entry only when none is free.
int KelvoRegister(KELVO* ctx) {
  int freeEntry = -1;
  for (int i = 0; i < KelvoContextCount; ++i) {
    if (KelvoContexts[i].context == ctx) return 1;
    if (KelvoContexts[i].context == nullptr) freeEntry = i;
  }
  if (freeEntry < 0) {
    void* grown = KelvoContexts == nullptr
                      ? kelvo::platform::AllocateBlock(sizeof(KelvoContextEntry))
                      : kelvo::platform::ResizeBlock(
                            KelvoContexts, sizeof(KelvoContextEntry) * (KelvoContextCount + 1u));
    if (grown == nullptr) return -1;
    KelvoContexts = static_cast<KelvoContextEntry*>(grown);
    freeEntry = KelvoContextCount++;
    KelvoContexts[freeEntry] = KelvoContextEntry{};
  }
  KelvoContexts[freeEntry].context = ctx;
  return 0;
}

// Clears the context's entry and cuts free entries off the end of the table, while gaps in the
// middle stay for KelvoRegister to reuse. With A, null, B, removing B leaves highest at 0 and a
// table of one entry; removing A as well frees the table.
int KelvoUnregister(KELVO* ctx) {
  if (ctx == nullptr) return 0;
  KelvoColorMapRelease(ctx->colorMap);
  ctx->colorMap = nullptr;
  int found = 0;
  int highest = -1;
  for (int i = 0; i < KelvoContextCount; ++i) {
    KelvoContextEntry& entry = KelvoContexts[i];
    if (entry.context == ctx) {
      // A backup that was never put back is dropped, not restored.
      KelvoBackupRestore(ctx, &entry.backup, 1);
      entry.context = nullptr;
      found = 1;
    } else if (entry.context != nullptr) {
      highest = i;
    }
  }
  if (highest + 1 < KelvoContextCount) {
    if (highest < 0) {
      kelvo::platform::FreeBlock(KelvoContexts);
      KelvoContexts = nullptr;
    } else if (void* shrunk = kelvo::platform::ResizeBlock(
                   KelvoContexts, sizeof(KelvoContextEntry) * (highest + 1u))) {
      // If the resize gives null, the table pointer stays as it was and only the count drops.
      KelvoContexts = static_cast<KelvoContextEntry*>(shrunk);
    }
    KelvoContextCount = highest + 1;
  }
  return found;
}

kelvo::platform::NamedMutex* KelvoLockMutex() {
  char name[64];
  // The process id gives each process a mutex of its own, so contexts in different processes do
  // not wait for each other.
  std::snprintf(name, sizeof name, "Kelvo(%d-%d)", kelvo::platform::CurrentProcessId(), 0);
  return kelvo::platform::AcquireNamedMutex(name);
}

void KelvoClearSystemPalette() {
  static KELVOLOGPALETTE black;
  black.version = 0x300;
  black.count = 256;
  // KELVO_PC_NOCOLLAPSE asks for a system palette entry per colour; without it the 256 equal
  // blacks would be matched to a single one.
  for (KELVOPALETTEENTRY& e : black.entries) e = {0, 0, 0, KELVO_PC_NOCOLLAPSE};
  KELVODC screen = kelvo::platform::GetScreenDC();
  KELVOPALETTE palette = kelvo::platform::CreatePalette(&black);
  KELVOPALETTE previous = kelvo::platform::SelectPalette(screen, palette, false);
  kelvo::platform::RealizePalette(screen);
  // The previous palette goes back first, so that the black one is no longer selected when it is
  // deleted.
  kelvo::platform::SelectPalette(screen, previous, false);
  kelvo::platform::DeletePalette(palette);
  kelvo::platform::ReleaseScreenDC(screen);
}

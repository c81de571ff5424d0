// What the surface subsystem's files share: the back-end's modules and the
// internal context operations.
#pragma once

#include "kelvo/kelvo.h"
#include "kelvo/platform/modules.h"
#include "kelvo/platform/mutex.h"
#include "kelvo/platform/wing.h"

namespace kelvo::surface {

// The modules the back-end loaded and the entry points it found in them.
struct BackendModules {
  KELVOMODULE gdi = nullptr;
  KELVOMODULE second = nullptr;  // "WING32.DLL" or "DDRAW.DLL"
  platform::CreateDibSectionFunction createDibSection = nullptr;
  platform::EntryAddress directDrawCreate = nullptr;
  platform::WinGCreateDCFunction wingCreateDC = nullptr;
  platform::WinGRecommendDIBFormatFunction wingRecommendDIBFormat = nullptr;
  platform::WinGCreateBitmapFunction wingCreateBitmap = nullptr;
  platform::WinGBitBltFunction wingBitBlt = nullptr;
  platform::WinGStretchBltFunction wingStretchBlt = nullptr;
};
extern BackendModules Backend;

// Chooses and loads the back-end for the first context; unloads it after the last.
void ChooseBackend(KELVO* ctx);
void UnloadBackend();

// True when the pointer is a context that KelvoInit has initialised.
inline bool IsInitialised(const KELVO* ctx) { return ctx != nullptr && ctx->self == ctx; }

}  // namespace kelvo::surface

// Refreshes the fields derived from the surface and the back-end.
void KelvoUpdateFields(KELVO* ctx);
// Fills KelvoOps from KelvoBackend.
void KelvoSelectOps();
// 0: newly registered; positive: registered already; -1: the registry cannot grow.
int KelvoRegister(KELVO* ctx);
// 1 if the context was registered, else 0.
int KelvoUnregister(KELVO* ctx);
// Takes the library's mutex; the caller releases it.
kelvo::platform::NamedMutex* KelvoLockMutex();
void KelvoClearSystemPalette();

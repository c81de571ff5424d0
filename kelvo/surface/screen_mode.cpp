// KelvoScreenMode without a display device: the checks and answers that
// hold when full-screen mode cannot be had. Entering it comes with the
// display device.
#include <cstdio>

#include "kelvo/core/report.h"
#include "kelvo/surface/context.h"

extern "C" int32_t KelvoScreenMode(KELVO* ctx, int32_t flags) {
  const int32_t low = flags & 0xFFFF;
  if (!kelvo::surface::IsInitialised(ctx)) {
    char subject[48];
    std::snprintf(subject, sizeof subject, "KelvoScreenMode(%d)", low);
    return kelvo::Fail(KELVO_ERR_NOT_INITIALISED, subject, 0);
  }
  if (ctx->window == nullptr) {
    if (low != 0) KelvoError(KELVO_ERR_INVALID_HANDLE, "KelvoInitExでhwndが指定されていません");
    return 0;
  }
  if (KelvoBytesPerPixel == 1 && (low & KSM_QUERY) == 0) KelvoNoPalette = 0;
  if (KelvoBytesPerPixel != 1) KelvoNoPalette = 1;
  // Leaving: no context is ever full screen here.
  if ((low & KSM_FULLSCREEN) == 0) return 1;
  // Entering: there are no display modes to choose from.
  if ((low & KSM_QUERY) != 0) return 0;
  KelvoSelectOps();
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    if (KelvoContexts[i].context != nullptr) KelvoUpdateFields(KelvoContexts[i].context);
  }
  return 0;
}

// Choosing the display back-end, and the fields that follow from it.
#include <cstdint>

#include "kelvo/platform/display.h"
#include "kelvo/surface/context.h"

namespace kelvo::surface {

// Holds the loaded modules and the entry points found in them; ChooseBackend fills it and
// UnloadBackend empties it, while KelvoBackend records the choice itself.
BackendModules Backend;

namespace {

// The cast is unchecked: Function must match the type the entry point was registered from.
template <class Function>
Function EntryOf(KELVOMODULE module, const char* name) {
  return reinterpret_cast<Function>(platform::FindEntryPoint(module, name));
}

// Nulls the caller's handle, so a repeated call does nothing.
void Unload(KELVOMODULE& module) {
  if (module != nullptr) platform::FreeModule(module);
  module = nullptr;
}

}  // namespace

void ChooseBackend(KELVO* ctx) {
  platform::RegisterDisplayProviders();
  // The plain memory DIB stands unless a provider below yields its deciding entry point.
  KelvoBackend = KELVO_MEMDIB;
  Backend = BackendModules{};
  const std::uint32_t version = platform::PlatformVersion();
  const bool modernFamily = (version & 0x80000000u) == 0;
  // With the high bit set the low byte decides: 0x80000004 tries DIB sections, 0x80000003 tries
  // WinG.
  if (modernFamily || (version & 0xFF) > 3) {
    Backend.gdi = platform::LoadModule("GDI32");
    Backend.createDibSection =
        EntryOf<platform::CreateDibSectionFunction>(Backend.gdi, "CreateDIBSection");
    if (Backend.createDibSection != nullptr) KelvoBackend = KELVO_DIBSECTION;
    if (KelvoBackend == KELVO_DIBSECTION) {
      Backend.second = platform::LoadModule("DDRAW.DLL");
      Backend.directDrawCreate = platform::FindEntryPoint(Backend.second, "DirectDrawCreate");
      // After this, a non-null second module in this branch implies that directDrawCreate was
      // found.
      if (Backend.second != nullptr && Backend.directDrawCreate == nullptr) Unload(Backend.second);
      if (ctx->window != nullptr) KelvoScreenMode(ctx, KSM_QUERY | KSM_FULLSCREEN);
    }
  } else {
    Backend.second = platform::LoadModule("WING32.DLL");
    if (Backend.second != nullptr) {
      Backend.wingCreateDC = EntryOf<platform::WinGCreateDCFunction>(Backend.second, "WinGCreateDC");
      Backend.wingRecommendDIBFormat = EntryOf<platform::WinGRecommendDIBFormatFunction>(
          Backend.second, "WinGRecommendDIBFormat");
      Backend.wingCreateBitmap =
          EntryOf<platform::WinGCreateBitmapFunction>(Backend.second, "WinGCreateBitmap");
      Backend.wingBitBlt = EntryOf<platform::WinGBitBltFunction>(Backend.second, "WinGBitBlt");
      Backend.wingStretchBlt =
          EntryOf<platform::WinGStretchBltFunction>(Backend.second, "WinGStretchBlt");
      if (Backend.wingCreateDC != nullptr) {
        KelvoBackend = KELVO_WING;
      } else {
        Unload(Backend.second);
      }
    }
  }
}

void UnloadBackend() {
  Unload(Backend.second);
  Unload(Backend.gdi);
  // Also drops the entry points, which must not be called once their modules are freed.
  Backend = BackendModules{};
}

}  // namespace kelvo::surface

// Other back-ends keep the dc, bits, size and orientation already in the context; the clip and row
// layout are recomputed for all.
void KelvoUpdateFields(KELVO* ctx) {
  if (KelvoBackend == KELVO_DIBSECTION) {
    ctx->dc = ctx->dibDC;
    ctx->bits = ctx->dibBits;
    ctx->width = ctx->header.width;
    ctx->orientation = ctx->header.height < 0 ? -1 : 1;
    ctx->height = ctx->header.height < 0 ? -ctx->header.height : ctx->header.height;
  } else if (KelvoBackend == KELVO_DIRECTDRAW) {
    ctx->bits = nullptr;
    ctx->dc = nullptr;
    ctx->orientation = -1;
  }
  ctx->clip = {0, 0, ctx->width, ctx->height};
  // Rounds a row up to whole 32-bit units: 10 pixels of 8 bits give (80 + 31) / 32 * 4 = 12 bytes.
  // The 64-bit product keeps wide rows from overflowing.
  ctx->stride = static_cast<int32_t>(
      (static_cast<int64_t>(ctx->header.bitCount) * ctx->header.width + 31) / 32 * 4);
  ctx->pitch = ctx->stride;
  ctx->topOffset = 0;
  // Bottom-up rows start with the picture's last line. With height 100 and stride 12, the top line
  // lies at 1188 and a pitch of -12 steps down the picture.
  if (ctx->orientation > 0) {
    ctx->topOffset = (ctx->height - 1) * ctx->stride;
    ctx->pitch = -ctx->stride;
  }
}

// Logical palettes for the display, with the system's static colours kept
// at both ends on a palette display, and the pixel masks of a true-colour one.
#include <array>
#include <cstring>

#include "kelvo/pattern/store.h"
#include "kelvo/platform/display.h"
#include "kelvo/surface/context.h"
#include "kelvo/surface/palette_source.h"

namespace {

constexpr int kStatic = 10;

// A colour equal to a static colour would be collapsed onto it by the
// display: nudge its blue, a step further for each such twin.
void SeparateTwinsOfStaticColours(KELVOCOLOR* colors, bool writeBack) {
  constexpr int kTwinsOf[] = {8, 9, 246, 247};
  std::array<int, 4> twins{};
  for (int i = kStatic; i <= 255 - kStatic; ++i) {
    for (int k = 0; k < 4; ++k) {
      if (std::memcmp(&colors[i], &colors[kTwinsOf[k]], sizeof(KELVOCOLOR)) != 0) continue;
      const int count = ++twins[static_cast<std::size_t>(k)];
      const int blue = colors[i].blue - count >= 0 ? colors[i].blue - count : colors[i].blue + count;
      KelvoLogPalette.entries[i].blue = static_cast<std::uint8_t>(blue);
      if (writeBack) colors[i].blue = static_cast<std::uint8_t>(blue);
      break;
    }
  }
}

KELVOPALETTE PaletteFromLog() {
  return KelvoBytesPerPixel == 1 ? kelvo::platform::CreatePalette(&KelvoLogPalette) : nullptr;
}

}  // namespace

extern "C" {

KELVOLOGPALETTE KelvoLogPalette;

void KelvoBuildLogPalette(KELVOCOLOR* colors, int32_t writeBack) {
  KelvoLogPalette.version = 0x300;
  KelvoLogPalette.count = 256;
  KELVOPALETTEENTRY* entries = KelvoLogPalette.entries;
  KELVODC screen = kelvo::platform::GetScreenDC();
  // An 8-bit full screen is a palette display whatever the desktop's depth.
  const bool paletteScreen = kelvo::platform::DeviceBitsPerPixel(screen) <= 8 ||
                             (KelvoPrimary != nullptr && KelvoBytesPerPixel == 1);
  const int n = paletteScreen ? kStatic : 0;
  if (n == kStatic) {
    kelvo::platform::GetSystemPaletteEntries(screen, 0, kStatic, entries);
    kelvo::platform::GetSystemPaletteEntries(screen, 256 - kStatic, kStatic, entries + 256 - kStatic);
  }
  kelvo::platform::ReleaseScreenDC(screen);
  for (int i = 0; i < n; ++i) {
    for (int j : {i, 255 - i}) {
      if (writeBack) {
        colors[j].blue = entries[j].blue;
        colors[j].green = entries[j].green;
        colors[j].red = entries[j].red;
      }
      entries[j].flags = 0;
    }
  }
  for (int i = n; i <= 255 - n; ++i) {
    entries[i] = {colors[i].red, colors[i].green, colors[i].blue, KELVO_PC_NOCOLLAPSE};
  }
  if (n == kStatic) SeparateTwinsOfStaticColours(colors, writeBack != 0);
}

KELVOPALETTE KelvoCreatePalette(KELVO* ctx) {
  KelvoBuildLogPalette(ctx->colors, 1);
  return PaletteFromLog();
}

KELVOPALETTE PatCreatePalette(int32_t number) {
  const PATSLOT* slot = kelvo::pattern::LiveSlot(number);
  if (slot == nullptr) return nullptr;
  KelvoBuildLogPalette(kelvo::surface::PatternColors(*slot), kelvo::surface::IsWritable(*slot));
  return PaletteFromLog();
}

// The handles above are the caller's; the platform ignores null, a handle
// it does not know and its own default palette.
void KelvoDeletePalette(KELVOPALETTE palette) { kelvo::platform::DeletePalette(palette); }

void KelvoSetPixelMasks(uint32_t red, uint32_t green, uint32_t blue) {
  if (KelvoPixelMasks[0] == red && KelvoPixelMasks[1] == green && KelvoPixelMasks[2] == blue) return;
  KelvoPixelMasks[0] = red;
  KelvoPixelMasks[1] = green;
  KelvoPixelMasks[2] = blue;
  for (uint32_t i = 0; i < PatCount; ++i) {
    if (PatSlots[i].info != nullptr && PatSlots[i].colorMap != nullptr) PatSlots[i].colorMap->state = 0;
  }
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KELVO* ctx = KelvoContexts[i].context;
    if (ctx != nullptr && ctx->colorMap != nullptr) ctx->colorMap->state = 0;
  }
}

}  // extern "C"

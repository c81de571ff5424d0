// The screen: its depth and, on an 8-bit screen, the system palette that
// realized palettes are mapped into.
#include <algorithm>

#include "kelvo/platform/display_objects.h"

namespace kelvo::platform {
namespace {

constexpr int kStaticPerEnd = 10;
constexpr int kFirstFree = kStaticPerEnd;
constexpr int kLastFree = 255 - kStaticPerEnd;

// The 20 static colours of a palette display: 0-9 then 246-255.
constexpr KELVOPALETTEENTRY kStaticColours[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},
    {0, 0, 128, 0},     {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0},
    {192, 220, 192, 0}, {166, 202, 240, 0}, {255, 251, 240, 0}, {160, 160, 164, 0},
    {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},     {255, 255, 0, 0},
    {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

bool SameColour(const KELVOPALETTEENTRY& a, const KELVOPALETTEENTRY& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}

}  // namespace

namespace display {

void ResetSystemPalette(State& state) {
  state.systemPalette.fill({0, 0, 0, 0});
  std::copy_n(kStaticColours, kStaticPerEnd, state.systemPalette.begin());
  std::copy_n(kStaticColours + kStaticPerEnd, kStaticPerEnd,
              state.systemPalette.begin() + kLastFree + 1);
}

}  // namespace display

using display::State;
using display::TheState;

const KELVOPALETTEENTRY* StaticColours() { return kStaticColours; }

int ScreenBitsPerPixel() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.screenBits;
}

// A new depth gives a fresh screen surface and system palette; bitmaps
// already made keep the format they were made in.
void SetScreenBitsPerPixel(int bits) {
  if (bits != 8 && bits != 32) return;
  State& state = TheState();
  std::lock_guard guard(state.lock);
  state.screenBits = bits;
  display::ResetSystemPalette(state);
  if (state.screenBitmap) {
    state.bitmaps.Remove(state.screenBitmap);
    state.screenBitmap = nullptr;
    if (KelvoDeviceContextObject* screen = state.dcs.Find(state.screenDc)) screen->bitmap = nullptr;
  }
}

// Entries flagged PC_NOCOLLAPSE take the free slots 10-245 in order; others
// share a colour the system palette already shows, or take a slot too.
int RealizePalette(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (!context || state.screenBits > 8) return 0;
  const KelvoPaletteObject* palette = state.palettes.Find(context->palette);
  if (!palette || context->palette == state.defaultPalette) return 0;

  auto& system = state.systemPalette;
  const auto shown = [&](const KELVOPALETTEENTRY& entry, int freeEnd) {
    const auto matches = [&](const KELVOPALETTEENTRY& s) { return SameColour(s, entry); };
    return std::any_of(system.begin(), system.begin() + freeEnd, matches) ||
           std::any_of(system.begin() + kLastFree + 1, system.end(), matches);
  };
  int next = kFirstFree;
  int changed = 0;
  for (int i = 0; i < palette->count && next <= kLastFree; ++i) {
    const KELVOPALETTEENTRY& entry = palette->entries[i];
    if (!(entry.flags & KELVO_PC_NOCOLLAPSE) && shown(entry, next)) continue;
    if (!SameColour(system[next], entry)) ++changed;
    system[next++] = {entry.red, entry.green, entry.blue, 0};
  }
  return changed;
}

// With no output, the system palette's size, as the classic call answers.
int GetSystemPaletteEntries(KELVODC dc, int first, int count, KELVOPALETTEENTRY* out) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (!state.dcs.Find(dc) || state.screenBits > 8) return 0;
  if (!out) return 256;
  if (first < 0 || first >= 256 || count <= 0) return 0;
  const int copied = std::min(count, 256 - first);
  std::copy_n(state.systemPalette.begin() + first, copied, out);
  return copied;
}

}  // namespace kelvo::platform

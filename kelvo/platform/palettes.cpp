// Logical palettes: made from a LOGPALETTE, selected into device contexts,
// read back and searched.
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "kelvo/platform/display_objects.h"

namespace kelvo::platform {

using display::State;
using display::TheState;

KELVOPALETTE CreatePalette(const KELVOLOGPALETTE* logical) {
  // At least one entry lets NearestPaletteIndex always have an index to answer, and at most 256
  // bounds the copy into the palette's entries.
  if (!logical || logical->version != 0x300 || logical->count < 1 || logical->count > 256) {
    return nullptr;
  }
  auto palette = std::unique_ptr<KelvoPaletteObject>(new (std::nothrow) KelvoPaletteObject);
  if (!palette) return nullptr;
  palette->count = logical->count;
  // The entries are copied, so the caller may discard its LOGPALETTE afterwards.
  std::copy_n(logical->entries, logical->count, palette->entries.begin());

  // The lock is taken only now, as no other thread can reach the palette before it is added.
  State& state = TheState();
  std::lock_guard guard(state.lock);
  ++state.livePalettes;
  return state.palettes.Add(std::move(palette));
}

// Device contexts still holding the palette go back to the default one.
void DeletePalette(KELVOPALETTE palette) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // The default palette is never deleted, since contexts fall back on it when theirs goes.
  if (!state.palettes.Find(palette) || palette == state.defaultPalette) return;
  // Done before the removal and under the same lock, so no other call sees a context holding a
  // palette that is gone.
  state.dcs.ForEach([&](KelvoDeviceContextObject& dc) {
    if (dc.palette == palette) dc.palette = state.defaultPalette;
  });
  state.palettes.Remove(palette);
  --state.livePalettes;
}

KELVOPALETTE DefaultPalette() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.defaultPalette;
}

// One application owns the system palette here, so foreground and
// background selection realize alike.
KELVOPALETTE SelectPalette(KELVODC dc, KELVOPALETTE palette, bool) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (!context || !state.palettes.Find(palette)) return nullptr;
  // The context stores just the handle and the previous one is returned, so the caller can select
  // it back when done.
  return std::exchange(context->palette, palette);
}

KELVOPALETTE SelectedPalette(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoDeviceContextObject* context = state.dcs.Find(dc);
  return context ? context->palette : nullptr;
}

int PaletteEntryCount(KELVOPALETTE palette) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoPaletteObject* object = state.palettes.Find(palette);
  // Zero cannot be mistaken for a created palette's count, because CreatePalette refuses empty
  // ones.
  return object ? object->count : 0;
}

// With no output, the entry count, as the classic call answers.
int GetPaletteEntries(KELVOPALETTE palette, int first, int count, KELVOPALETTEENTRY* out) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoPaletteObject* object = state.palettes.Find(palette);
  if (!object) return 0;
  // Tested before the range, so first and count do not matter when only the size is asked for.
  if (!out) return object->count;
  if (first < 0 || first >= object->count || count <= 0) return 0;
  // A request running past the end is cut short: from 16 entries, first 10 and count 20 copy 6.
  const int copied = std::min(count, object->count - first);
  std::copy_n(object->entries.begin() + first, copied, out);
  return copied;
}

// -1 for a palette that is not one.
int NearestPaletteIndex(KELVOPALETTE palette, std::uint8_t red, std::uint8_t green,
                        std::uint8_t blue) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoPaletteObject* object = state.palettes.Find(palette);
  if (!object) return -1;
  int best = 0;
  // Above any possible distance, the largest being 3 * 255 * 255 = 195075, so entry 0 is always
  // taken first.
  int bestDistance = INT32_MAX;
  for (int i = 0; i < object->count; ++i) {
    const KELVOPALETTEENTRY& e = object->entries[i];
    // The subtraction is done in int, so 10 - 200 is -190 and does not wrap; squaring removes the
    // sign.
    const int dr = e.red - red;
    const int dg = e.green - green;
    const int db = e.blue - blue;
    const int distance = dr * dr + dg * dg + db * db;
    // Strictly less, so the lower index wins a tie: for red 10, entries with red 0 and red 20 are
    // both at 100, and the earlier one stays.
    if (distance < bestDistance) {
      bestDistance = distance;
      best = i;
    }
  }
  return best;
}

// CreatePalette raises this count and DeletePalette lowers it only when it really removes a
// palette, so repeated deletes do not upset it.
int LivePaletteCount() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.livePalettes;
}

}  // namespace kelvo::platform

// The display's objects behind the handles, and the one registry that owns
// them. Private to the display stand-in. Every public call takes the
// registry's lock once and then works on the objects directly; handles are
// looked up in the registry first, so a stale or foreign one is refused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

struct KelvoBitmapObject {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  std::uint8_t* memory = nullptr;  // from AllocateBlock; freed with the bitmap
  // Stock surfaces own plain memory instead, outside the allocation-failure hook.
  std::unique_ptr<std::uint8_t[]> stockMemory;
  std::uint8_t* top = nullptr;
  std::ptrdiff_t pitch = 0;
  // An 8-bit DIB section's colour table; colorCount entries are in use.
  bool hasColors = false;
  int colorCount = 0;
  std::array<KELVOCOLOR, 256> colors{};
  KELVODC selectedInto = nullptr;
  // Stock objects (the memory DC's first bitmap, the screen) are never deleted.
  bool stock = false;

  ~KelvoBitmapObject();
};

struct KelvoDeviceContextObject {
  KELVOBITMAP bitmap = nullptr;
  KELVOPALETTE palette = nullptr;
  int stretchMode = 1;  // the classic default, black on white
  bool screen = false;
  KELVOFONT font = nullptr;  // null: the default font
};

struct KelvoPaletteObject {
  int count = 0;
  std::array<KELVOPALETTEENTRY, 256> entries{};
};

namespace kelvo::platform::display {

template <class Object>
class Registry {
 public:
  Object* Find(const void* handle) const {
    auto found = live_.find(handle);
    return found == live_.end() ? nullptr : found->second.get();
  }
  // Null, and the object freed, when there is no memory to register it: a
  // handle that cannot be made is the platform's way of failing.
  Object* Add(std::unique_ptr<Object> object) {
    if (!object) return nullptr;
    Object* raw = object.get();
    try {
      live_.emplace(raw, std::move(object));
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return raw;
  }
  void Remove(const void* handle) { live_.erase(handle); }
  template <class Visit>
  void ForEach(Visit visit) {
    for (auto& [handle, object] : live_) visit(*object);
  }

 private:
  std::unordered_map<const void*, std::unique_ptr<Object>> live_;
};

struct State {
  std::mutex lock;
  Registry<KelvoDeviceContextObject> dcs;
  Registry<KelvoBitmapObject> bitmaps;
  Registry<KelvoPaletteObject> palettes;

  int screenBits = 32;
  // The system palette of an 8-bit screen, as RGB with flags 0.
  std::array<KELVOPALETTEENTRY, 256> systemPalette{};
  KELVODC screenDc = nullptr;
  KELVOBITMAP screenBitmap = nullptr;  // made on first use, in the screen's format
  KELVOBITMAP stockBitmap = nullptr;
  KELVOPALETTE defaultPalette = nullptr;

  int failNthBitmap = 0;
  int liveBitmaps = 0;
  int livePalettes = 0;
};

// The display's state, made on first use and never destroyed, so that the
// handles stay valid however late in the process they are released.
State& TheState();

// With the lock held:
enum class Memory { Block, Stock };
// A zeroed bitmap with rows padded to rowAlignment bytes, registered; null
// when the size is refused or memory is short.
KELVOBITMAP MakeBitmap(State& state, int width, int height, int bitsPerPixel, bool topDown,
                       int rowAlignment, Memory memory);
// True when the failure hook refuses this DIB section or device bitmap.
bool ConsumeBitmapFailure(State& state);
// Counts a bitmap made for a caller among the live ones; passes null through.
KELVOBITMAP CountedBitmap(State& state, KELVOBITMAP bitmap);
// The bitmap a device context draws into (the screen's surface for the screen DC).
KelvoBitmapObject* TargetOf(State& state, KELVODC dc);
void ResetSystemPalette(State& state);

// 0x00RRGGBB, the form every conversion between formats goes through.
inline std::uint32_t Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return (std::uint32_t{red} << 16) | (std::uint32_t{green} << 8) | blue;
}

// The colour of each index of an 8-bit bitmap: its own colour table, or the
// system palette for a device bitmap of an 8-bit screen.
std::array<std::uint32_t, 256> IndexColours(const State& state, const KelvoBitmapObject& bitmap);
// How many of those colours are in use.
int IndexColourCount(const KelvoBitmapObject& bitmap);

}  // namespace kelvo::platform::display

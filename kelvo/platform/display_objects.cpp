// Device contexts and bitmaps: making, selecting, deleting, describing.
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "kelvo/platform/display_objects.h"
#include "kelvo/platform/memory.h"

// Keeps bitmaps and device contexts in one locked state, where a handle is the object's own
// address and counts only while the registry holds it. Public calls that touch this state take its
// lock once and pass the state to helpers that do not lock, because the mutex is not recursive.
// Selection is recorded on both sides, in the context's bitmap and the bitmap's selectedInto, and
// the two must change together. Stock bitmaps are exempt: many contexts may share one, so
// selectedInto is not set for them.
KelvoBitmapObject::~KelvoBitmapObject() { kelvo::platform::FreeBlock(memory); }

namespace kelvo::platform {
namespace display {
namespace {

// Larger sides are refused, as the classic platform refused them; the byte
// limit keeps absurd requests away from the allocator.
constexpr int kMaxSide = 32767;
constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

// The classic memory DC starts with a shared 1x1 monochrome bitmap.
void MakeStockObjects(State& state) {
  // Works on the state passed in: calling TheState() from here would re-enter the static
  // initialiser that is still running.
  ResetSystemPalette(state);
  state.stockBitmap = MakeBitmap(state, 1, 1, 1, true, 2, Memory::Stock);
  state.stockBitmap->stock = true;
  auto palette = std::make_unique<KelvoPaletteObject>();
  palette->count = 20;
  std::copy_n(StaticColours(), 20, palette->entries.begin());
  state.defaultPalette = state.palettes.Add(std::move(palette));
}

}  // namespace

bool ConsumeBitmapFailure(State& state) {
  // Counts down once per request: set to 3, it lets two through, refuses the third and then rests
  // at 0, where nothing is refused.
  if (state.failNthBitmap <= 0) return false;
  return --state.failNthBitmap == 0;
}

KELVOBITMAP CountedBitmap(State& state, KELVOBITMAP bitmap) {
  // The stock bitmap and the screen's surface come straight from MakeBitmap and so stay out of
  // this count; DeleteBitmap takes off what is added here.
  if (bitmap) ++state.liveBitmaps;
  return bitmap;
}

State& TheState() {
  static State& state = [] () -> State& {
    State* made = new State;
    MakeStockObjects(*made);
    return *made;
  }();
  return state;
}

KELVOBITMAP MakeBitmap(State& state, int width, int height, int bitsPerPixel, bool topDown,
                       int rowAlignment, Memory memory) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
  const int alignBits = rowAlignment * 8;
  // Rounds the row up to whole alignment units: 33 one-bit pixels take 8 bytes at alignment 4, but
  // 6 at alignment 2. The sum is done in 64 bits.
  const std::size_t rowBytes = static_cast<std::size_t>(
      (static_cast<std::int64_t>(width) * bitsPerPixel + alignBits - 1) / alignBits * rowAlignment);
  const std::size_t bytes = rowBytes * static_cast<std::size_t>(height);
  if (bytes > kMaxBytes) return nullptr;

  auto bitmap = std::unique_ptr<KelvoBitmapObject>(new (std::nothrow) KelvoBitmapObject);
  if (!bitmap) return nullptr;
  // Just one of memory and stockMemory is filled, and it owns the pixels; top merely points into
  // it.
  if (memory == Memory::Block) {
    bitmap->memory = static_cast<std::uint8_t*>(AllocateBlock(bytes, BlockFill::Zeroed));
  } else {
    bitmap->stockMemory.reset(new (std::nothrow) std::uint8_t[bytes]{});
  }
  std::uint8_t* pixels = memory == Memory::Block ? bitmap->memory : bitmap->stockMemory.get();
  if (!pixels) return nullptr;

  bitmap->width = width;
  bitmap->height = height;
  bitmap->bitsPerPixel = bitsPerPixel;
  const auto pitch = static_cast<std::ptrdiff_t>(rowBytes);
  // Row y is at top + y * pitch in either orientation. Bottom-up, with 3 rows of 4 bytes, top is
  // pixels + 8 and pitch is -4, so row 2 lands on the first byte.
  bitmap->top = topDown ? pixels : pixels + (height - 1) * pitch;
  bitmap->pitch = topDown ? pitch : -pitch;
  return state.bitmaps.Add(std::move(bitmap));
}

KelvoBitmapObject* TargetOf(State& state, KELVODC dc) {
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (!context) return nullptr;
  // The screen's surface is made the first time something asks for it, at the depth screenBits has
  // then. If that fails the handle stays null, the lookup below gives null, and the next call
  // tries again.
  if (context->screen && !state.screenBitmap) {
    constexpr int kScreenWidth = 1024;
    constexpr int kScreenHeight = 768;
    state.screenBitmap = MakeBitmap(state, kScreenWidth, kScreenHeight, state.screenBits, true, 4,
                                    Memory::Stock);
    if (state.screenBitmap) state.screenBitmap->stock = true;
    context->bitmap = state.screenBitmap;
  }
  return state.bitmaps.Find(context->bitmap);
}

int IndexColourCount(const KelvoBitmapObject& bitmap) {
  // A bitmap without its own table is coloured from the system palette, where all 256 indices
  // count.
  return bitmap.hasColors ? bitmap.colorCount : 256;
}

std::array<std::uint32_t, 256> IndexColours(const State& state, const KelvoBitmapObject& bitmap) {
  std::array<std::uint32_t, 256> table{};
  if (bitmap.hasColors) {
    for (int i = 0; i < 256; ++i) {
      const KELVOCOLOR& c = bitmap.colors[i];
      table[i] = Rgb(c.red, c.green, c.blue);
    }
  } else {
    for (int i = 0; i < 256; ++i) {
      const KELVOPALETTEENTRY& e = state.systemPalette[i];
      table[i] = Rgb(e.red, e.green, e.blue);
    }
  }
  return table;
}

}  // namespace display

using display::Memory;
using display::State;
using display::TheState;

namespace {

std::atomic<int> flushCount{0};

void Unselect(State& state, KelvoBitmapObject& bitmap) {
  // A bitmap that is not selected has a null selectedInto, which the registry cannot hold, so the
  // lookup fails and no context changes.
  if (KelvoDeviceContextObject* holder = state.dcs.Find(bitmap.selectedInto)) {
    holder->bitmap = state.stockBitmap;
  }
  bitmap.selectedInto = nullptr;
}

}  // namespace

KELVODC GetScreenDC() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // The context starts with no bitmap, since TargetOf supplies the surface later. If registering
  // fails, screenDc stays null and a later call starts over.
  if (!state.screenDc) {
    auto dc = std::unique_ptr<KelvoDeviceContextObject>(new (std::nothrow) KelvoDeviceContextObject);
    if (!dc) return nullptr;
    dc->screen = true;
    dc->palette = state.defaultPalette;
    state.screenDc = state.dcs.Add(std::move(dc));
  }
  return state.screenDc;
}

// The screen DC is shared and lives for the whole process.
void ReleaseScreenDC(KELVODC) {}

KELVODC CreateMemoryDC() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  auto dc = std::unique_ptr<KelvoDeviceContextObject>(new (std::nothrow) KelvoDeviceContextObject);
  if (!dc) return nullptr;
  dc->bitmap = state.stockBitmap;
  dc->palette = state.defaultPalette;
  return state.dcs.Add(std::move(dc));
}

// A bitmap still selected is freed to be selected elsewhere or deleted.
int DeleteDC(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  if (!context || context->screen) return 0;
  // The link must be cleared before the context goes: SelectBitmap would otherwise go on refusing
  // the bitmap because of a context that no longer exists.
  if (KelvoBitmapObject* bitmap = state.bitmaps.Find(context->bitmap); bitmap && !bitmap->stock) {
    bitmap->selectedInto = nullptr;
  }
  state.dcs.Remove(dc);
  return 1;
}

// A bitmap can be in one device context at a time; the screen takes none.
KELVOBITMAP SelectBitmap(KELVODC dc, KELVOBITMAP bitmap) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  KelvoBitmapObject* incoming = state.bitmaps.Find(bitmap);
  if (!context || context->screen || !incoming) return nullptr;
  // The screen's surface is marked stock, so the ownership test below would let it through; it
  // needs this refusal of its own.
  if (incoming == state.screenBitmap) return nullptr;
  if (!incoming->stock && incoming->selectedInto && incoming->selectedInto != dc) return nullptr;

  KELVOBITMAP previous = context->bitmap;
  // The outgoing bitmap is released before the incoming one is claimed. When a bitmap is selected
  // again into the context that already holds it, both are the same object, and the reverse order
  // would leave it selected but unmarked.
  if (KelvoBitmapObject* outgoing = state.bitmaps.Find(previous); outgoing && !outgoing->stock) {
    outgoing->selectedInto = nullptr;
  }
  if (!incoming->stock) incoming->selectedInto = dc;
  context->bitmap = bitmap;
  return previous;
}

KELVOBITMAP SelectedBitmap(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Going through TargetOf means that asking for the screen's bitmap can also create it.
  KelvoBitmapObject* bitmap = display::TargetOf(state, dc);
  return bitmap;
}

// Every device context is compatible with the screen and reports its depth,
// as the classic capability query did for memory DCs.
int DeviceBitsPerPixel(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.dcs.Find(dc) ? state.screenBits : 0;
}

bool DeviceHasPalette(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.dcs.Find(dc) && state.screenBits <= 8;
}

void SetStretchMode(KELVODC dc, int mode) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (KelvoDeviceContextObject* context = state.dcs.Find(dc)) context->stretchMode = mode;
}

int StretchModeOf(KELVODC dc) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoDeviceContextObject* context = state.dcs.Find(dc);
  return context ? context->stretchMode : 0;
}

// Copies here finish before they return, so there is nothing to wait for.
void FlushDisplay() { flushCount.fetch_add(1); }

int DisplayFlushCount() { return flushCount.load(); }

// On success bits receives the lowest address of the pixels, which is the top row of a top-down
// section and the bottom row of a bottom-up one. The memory belongs to the bitmap and goes with
// it.
KELVOBITMAP CreateDibSection(const KELVODIBHEADER* header, const KELVOCOLOR* colors,
                             std::uint8_t** bits) {
  // Cleared before any check, so that each refusal leaves the caller a null pointer.
  if (bits) *bits = nullptr;
  if (!header || !bits || header->compression != KELVO_BI_RGB) return nullptr;
  const int bitCount = header->bitCount;
  if (bitCount != 1 && bitCount != 8 && bitCount != 16 && bitCount != 32) return nullptr;
  if (bitCount <= 8 && !colors) return nullptr;
  // INT32_MIN has no positive counterpart, so std::abs below could not represent its height.
  if (header->height == INT32_MIN) return nullptr;

  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Asked only after the header has passed, so a malformed request does not use up a place in the
  // failure count; one refused later for its size does.
  if (display::ConsumeBitmapFailure(state)) return nullptr;
  const bool topDown = header->height < 0;
  KELVOBITMAP made = display::MakeBitmap(state, header->width, std::abs(header->height), bitCount,
                                         topDown, 4, Memory::Block);
  if (!made) return nullptr;
  if (bitCount <= 8) {
    const std::uint32_t tableSize = 1u << bitCount;
    made->hasColors = true;
    // A clrUsed of 0 means the full table, 2 or 256 entries, and larger values are cut to that:
    // 300 on an 8-bit section becomes 256. The caller's array must hold as many entries as result.
    made->colorCount = static_cast<int>(
        header->clrUsed == 0 ? tableSize : std::min(header->clrUsed, tableSize));
    std::copy_n(colors, made->colorCount, made->colors.begin());
  }
  *bits = topDown ? made->top : made->top + made->pitch * (made->height - 1);
  return display::CountedBitmap(state, made);
}

KELVOBITMAP CreateDeviceBitmap(int width, int height) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  if (display::ConsumeBitmapFailure(state)) return nullptr;
  return display::CountedBitmap(
      state, display::MakeBitmap(state, width, height, state.screenBits, true, 4, Memory::Block));
}

// Outside the failure hook: only DIB sections and device bitmaps are refused on demand.
KELVOBITMAP CreateIndexedBitmap(int width, int height) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // hasColors stays false, so IndexColours reads this bitmap through the system palette.
  return display::CountedBitmap(
      state, display::MakeBitmap(state, width, height, 8, true, 4, Memory::Block));
}

KELVOBITMAP CreateMonochromeBitmap(int width, int height) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // Rows are padded to 2 bytes here, not to 4 as in a DIB: a width of 17 takes 4 bytes either way,
  // but a width of 1 takes 2.
  return display::CountedBitmap(
      state, display::MakeBitmap(state, width, height, 1, true, 2, Memory::Block));
}

// A bitmap still selected into a device context leaves it holding the stock
// bitmap, so that neither leaks nor dangles.
void DeleteBitmap(KELVOBITMAP bitmap) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoBitmapObject* object = state.bitmaps.Find(bitmap);
  if (!object || object->stock) return;
  // Must come before Remove, which destroys the object that this reads.
  Unselect(state, *object);
  state.bitmaps.Remove(bitmap);
  --state.liveBitmaps;
}

BitmapPixels PixelsOf(KELVOBITMAP bitmap) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  const KelvoBitmapObject* object = state.bitmaps.Find(bitmap);
  if (!object) return {0, 0, 0, nullptr, 0, nullptr};
  // These pointers lead into the bitmap itself and are used after the lock is released, so they
  // hold only until the bitmap is deleted.
  return {object->width,
          object->height,
          object->bitsPerPixel,
          object->top,
          object->pitch,
          object->hasColors ? object->colors.data() : nullptr};
}

void SetDibColors(KELVOBITMAP bitmap, const KELVOCOLOR* colors) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  KelvoBitmapObject* object = state.bitmaps.Find(bitmap);
  if (!object || !object->hasColors || !colors) return;
  // Replaces just the entries in use, so colors must hold at least the colorCount fixed when the
  // section was made.
  std::copy_n(colors, object->colorCount, object->colors.begin());
}

void FailNthBitmap(int n) {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  // 1 refuses the very next counted request; 0 or less cancels a pending refusal.
  state.failNthBitmap = std::max(n, 0);
}

int LiveBitmapCount() {
  State& state = TheState();
  std::lock_guard guard(state.lock);
  return state.liveBitmaps;
}

}  // namespace kelvo::platform

// A new pattern drawn from another through a request: scaled, mirrored,
// flipped or recoloured through a TBL.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/own_storage.h"
#include "kelvo/pattern/store.h"

namespace {

constexpr std::uint32_t kOperationBits = 0x1C;

// The window a whole copy shows: the source's drawn window, scaled as its rows are.
struct Window {
  std::int32_t topSkip;
  std::int32_t visibleRows;
};
Window ScaledWindow(const PATSLOT& p, std::int32_t sy, std::int32_t rows) {
  const auto top = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{p.topSkip} * sy / 256, rows));
  const auto visible = static_cast<std::int32_t>(std::int64_t{p.visibleRows} * sy / 256);
  return {top, std::min(visible, rows - top)};
}

}  // namespace

extern "C" int32_t PatDerive(int32_t number, const PATDRAW* request, int32_t whole) {
  if (request == nullptr) return -1;
  PATDRAW copy = *request;
  const std::uint32_t group = (copy.flags & kOperationBits) >> 2;
  if (group == 1 || group == 3 || group == 4) return -1;
  const std::int32_t sx = (copy.flags & PD_SCALEX) ? copy.scaleX : 256;
  const std::int32_t sy = (copy.flags & PD_SCALEY) ? copy.scaleY : 256;
  if (sx <= 0 || sy <= 0) return -1;
  const auto source = static_cast<std::int32_t>(copy.pattern);
  PATSLOT* p = kelvo::pattern::LiveSlot(source);
  // Deriving a pattern into its own slot would free it before it is drawn.
  if (p == nullptr || source == number) return -1;

  std::int32_t key = p->key;
  if (key >= 0 && group == 2 && copy.table != nullptr) key = copy.table[key & 0xFF];
  // Copied aside: the new pattern's slot may be the one the table lies in.
  std::array<KELVOCOLOR, 256> colours;
  std::memcpy(colours.data(), kelvo::pattern::ColourTable(*p), kelvo::pattern::kColourTableBytes);

  const PATSLOT original = *p;
  std::optional<kelvo::pattern::EveryRowDrawn> everyRow;
  if (whole) everyRow.emplace(*p);
  const std::int64_t rowsToCopy = whole ? p->rows : p->visibleRows;
  KELVOSURFACE surface;
  const std::int32_t r = PatAlloc2(&surface, number, static_cast<std::int32_t>(std::int64_t{p->width} * sx / 256),
                                   static_cast<std::int32_t>(rowsToCopy * sy / 256), colours.data(), key, key);
  if (r >= 0) {
    copy.x = static_cast<std::int32_t>(std::int64_t{p->hotX} * sx / 256);
    copy.y = whole ? 0 : static_cast<std::int32_t>(std::int64_t{p->hotY} * sy / 256);
    KelvoDrawProc(&surface, &copy);
    PatUnlock(&surface, r);
    PATSLOT& made = PatSlots[r];
    made.hotX = static_cast<int16_t>(copy.x);
    made.hotY = static_cast<int16_t>(std::int64_t{original.hotY} * sy / 256);
    if (whole) {
      const Window window = ScaledWindow(original, sy, made.rows);
      made.topSkip = static_cast<int16_t>(window.topSkip);
      made.visibleRows = static_cast<int16_t>(window.visibleRows);
    }
    KelvoColorMapRelease(made.colorMap);
    made.colorMap = KelvoColorMapAddRef(original.colorMap);
  }
  return r;
}

// TBLs: their life, and mapping one colour list onto a palette.
#include <array>
#include <numeric>

#include "kelvo/color/mix.h"
#include "kelvo/color/nearest_color.h"
#include "kelvo/color/rop_index.h"
#include "kelvo/core/report.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"

extern "C" {

void TblInit(uint8_t* tbl) { std::iota(tbl, tbl + 256, std::uint8_t{0}); }

uint8_t* CreateTbl(void) {
  auto* tbl = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(kelvo::color::kTblSize));
  // A failed allocation skips the fill and is handed to the caller as null.
  if (tbl != nullptr) TblInit(tbl);
  return tbl;
}

void DeleteTbl(uint8_t* tbl) { kelvo::platform::FreeBlock(tbl); }

// Each colour i starts its search from palette entry i and keeps i unless a listed entry is
// strictly nearer. So matching a palette against itself gives the identity, even with repeated
// colours, and entry 8, 9, 246 or 247 can only appear at its own position.
void TblColorMatch(uint8_t* tbl, const KELVOCOLOR* palette, const KELVOCOLOR* colors) {
  using namespace kelvo::color;
  if (tbl == nullptr) return kelvo::Fail(KELVO_ERR_INVALID_HANDLE, "TblColorMatch");
  const RedIndex index(palette);
  std::array<Target, 256> targets;
  std::array<std::uint8_t, 256> starts;
  for (int i = 0; i < 256; ++i) {
    // Byte channels keep each target inside 0..255, as the block search requires.
    targets[i] = {colors[i].red, colors[i].green, colors[i].blue};
    starts[i] = static_cast<std::uint8_t>(i);
  }
  FindNearestMany(index, palette, targets, starts, tbl);
}

void TblBlendColor(uint8_t* tbl, const KELVOCOLOR* palette, const KELVOCOLOR* colors,
                   uint32_t blendColor, int32_t percent) {
  using kelvo::color::MixChannel;
  // Blue is the lowest byte: 0x102030 gives red 16, green 32 and blue 48.
  const auto blendBlue = static_cast<std::int32_t>(blendColor & 0xFF);
  const auto blendGreen = static_cast<std::int32_t>((blendColor >> 8) & 0xFF);
  const auto blendRed = static_cast<std::int32_t>((blendColor >> 16) & 0xFF);
  std::array<KELVOCOLOR, 256> blended;
  for (int i = 0; i < 256; ++i) {
    const KELVOCOLOR& c = colors[i];
    blended[i] = {static_cast<std::uint8_t>(MixChannel(c.blue, blendBlue, percent)),
                  static_cast<std::uint8_t>(MixChannel(c.green, blendGreen, percent)),
                  static_cast<std::uint8_t>(MixChannel(c.red, blendRed, percent)), 0};
  }
  // The null check on tbl happens in this call, and the searches still start from entry i,
  // whatever the blend did to colour i.
  TblColorMatch(tbl, palette, blended.data());
}

}  // extern "C"

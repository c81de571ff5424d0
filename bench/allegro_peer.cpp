/*
 * Builds 256 x 256 translucency tables with Allegro's own routines, either by palette search or
 * through an RGB map, and copies them out as plain bytes.
 */
#include "allegro_peer.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace kelvo::bench {
namespace {

// The peer keeps 6-bit channels.
void ToPeerPalette(const Palette& palette, PALETTE out) {
  for (int i = 0; i < 256; ++i) {
    out[i].r = static_cast<unsigned char>(palette[i].red >> 2);
    out[i].g = static_cast<unsigned char>(palette[i].green >> 2);
    out[i].b = static_cast<unsigned char>(palette[i].blue >> 2);
  }
}

void BuildTable(const Palette& palette, int opacity, std::uint8_t* table, RGB_MAP* map) {
  PALETTE peerPalette;
  ToPeerPalette(palette, peerPalette);
  if (map != nullptr) create_rgb_table(map, peerPalette, nullptr);
  // create_trans_table reads this global: null makes it search the palette for each blend. It is
  // reset below so that no later table is matched through this palette's map.
  rgb_map = map;
  // Percent to 0..255, rounded down: 50 gives 127.
  const int level = opacity * 255 / 100;
  COLOR_MAP colours;
  create_trans_table(&colours, peerPalette, level, level, level, nullptr);
  rgb_map = nullptr;
  // Writes 65536 bytes, which the caller's table must have room for.
  std::memcpy(table, colours.data, sizeof colours.data);
}

}  // namespace

bool StartPeer() { return install_allegro(SYSTEM_NONE, &errno, std::atexit) == 0; }

void PeerTransTable(const Palette& palette, int opacity, std::uint8_t* table) {
  BuildTable(palette, opacity, table, nullptr);
}

void PeerTransTableWithRgbMap(const Palette& palette, int opacity, std::uint8_t* table) {
  static RGB_MAP map;
  BuildTable(palette, opacity, table, &map);
}

}  // namespace kelvo::bench

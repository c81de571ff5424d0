/*
 * Copies the tiles into the peer library's own bitmaps once, so that DrawMap does nothing but
 * draw. Whether any run-length sprites were made decides which drawing call the whole map uses.
 */
#include "allegro_tiles.h"

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace kelvo::bench {

struct PeerTiles::State {
  BITMAP* screen;
  std::vector<BITMAP*> bitmaps;
  std::vector<RLE_SPRITE*> sprites;  // empty for opaque tiles
  int width, height;
};

PeerTiles::PeerTiles(const std::vector<Sprite>& tiles) : state_(new State{}) {
  state_->screen = create_bitmap_ex(8, 640, 480);
  clear_to_color(state_->screen, 0);
  // The set must not be empty, and the first tile's size sets the grid step for the whole map.
  state_->width = tiles.front().width;
  state_->height = tiles.front().height;
  for (const Sprite& tile : tiles) {
    BITMAP* bitmap = create_bitmap_ex(8, tile.width, tile.height);
    for (int y = 0; y < tile.height; ++y) {
      for (int x = 0; x < tile.width; ++x) {
        _putpixel(bitmap, x, y, tile.pixels[static_cast<std::size_t>(y * tile.width + x)]);
      }
    }
    state_->bitmaps.push_back(bitmap);
    // DrawMap looks sprites up by tile number, so the tiles must be all keyed or all opaque; a
    // mixture would shift the numbers.
    if (tile.key >= 0) state_->sprites.push_back(get_rle_sprite(bitmap));
  }
}

PeerTiles::~PeerTiles() {
  for (RLE_SPRITE* sprite : state_->sprites) destroy_rle_sprite(sprite);
  for (BITMAP* bitmap : state_->bitmaps) destroy_bitmap(bitmap);
  destroy_bitmap(state_->screen);
  delete state_;
}

void PeerTiles::DrawMap(const std::vector<int>& map, int columns) {
  BITMAP* screen = state_->screen;
  const int w = state_->width, h = state_->height;
  const auto n = static_cast<int>(map.size());
  // Cell i lands at column i % columns, row i / columns: with 20 columns of 32 x 32 tiles, cell 23
  // is drawn at (96, 32). The map's values must be valid tile numbers.
  if (state_->sprites.empty()) {
    for (int i = 0; i < n; ++i) blit(state_->bitmaps[static_cast<std::size_t>(map[static_cast<std::size_t>(i)])], screen, 0, 0, i % columns * w, i / columns * h, w, h);
  } else {
    for (int i = 0; i < n; ++i) draw_rle_sprite(screen, state_->sprites[static_cast<std::size_t>(map[static_cast<std::size_t>(i)])], i % columns * w, i / columns * h);
  }
}

std::vector<std::uint8_t> PeerTiles::Screen() const {
  const BITMAP* screen = state_->screen;
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < screen->h; ++y) pixels.insert(pixels.end(), screen->line[y], screen->line[y] + screen->w);
  return pixels;
}

}  // namespace kelvo::bench

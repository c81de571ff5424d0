/*
 * Holds one sprite in two Allegro forms and draws it on an off-screen 8-bit bitmap that can be
 * read back for comparison. The run-length form serves the plain and translucent draws, the bitmap
 * the stretched ones. Draws add to whatever the screen holds until it is cleared.
 */
#include "allegro_sprites.h"

#define ALLEGRO_NO_MAGIC_MAIN
#include <allegro.h>

namespace kelvo::bench {

struct PeerSprites::State {
  BITMAP* screen;
  BITMAP* picture;
  RLE_SPRITE* sprite;
  COLOR_MAP translucency;
};

PeerSprites::PeerSprites(const Sprite& sprite) : state_(new State{}) {
  state_->screen = create_bitmap_ex(8, 640, 480);
  clear_to_color(state_->screen, 0);
  BITMAP* picture = create_bitmap_ex(8, sprite.width, sprite.height);
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      _putpixel(picture, x, y, sprite.pixels[static_cast<std::size_t>(y * sprite.width + x)]);
    }
  }
  state_->picture = picture;
  // Allegro takes index 0 as transparent in 8-bit sprites, so those pixels become skips here and
  // sprite.key is not consulted.
  state_->sprite = get_rle_sprite(picture);
  PALETTE palette;
  for (int i = 0; i < 256; ++i) {
    // Channels stay within Allegro's 0..63. The colours repeat every 64 entries: 6 and 70 are both
    // (6, 18, 57).
    palette[i].r = static_cast<unsigned char>(i % 64);
    palette[i].g = static_cast<unsigned char>((i * 3) % 64);
    palette[i].b = static_cast<unsigned char>(63 - i % 64);
  }
  create_trans_table(&state_->translucency, palette, 128, 128, 128, nullptr);
}

PeerSprites::~PeerSprites() {
  destroy_rle_sprite(state_->sprite);
  destroy_bitmap(state_->picture);
  destroy_bitmap(state_->screen);
  delete state_;
}

void PeerSprites::Draw(int x, int y) { draw_rle_sprite(state_->screen, state_->sprite, x, y); }

void PeerSprites::DrawTranslucent(int x, int y, const unsigned char* table) {
  static_assert(sizeof(COLOR_MAP) == 65536);
  // Allegro takes the table from this global, which still points at the caller's bytes after the
  // draw; the next call sets it again.
  color_map = reinterpret_cast<COLOR_MAP*>(const_cast<unsigned char*>(table));
  draw_trans_rle_sprite(state_->screen, state_->sprite, x, y);
}

void PeerSprites::Stretch(int x, int y, int width, int height) {
  stretch_sprite(state_->screen, state_->picture, x, y, width, height);
}

const unsigned char* PeerSprites::TranslucencyTable() const {
  static_assert(sizeof(state_->translucency.data) == 65536);
  return &state_->translucency.data[0][0];
}

std::vector<std::uint8_t> PeerSprites::Screen() const {
  const BITMAP* screen = state_->screen;
  std::vector<std::uint8_t> pixels;
  pixels.reserve(static_cast<std::size_t>(screen->w) * static_cast<std::size_t>(screen->h));
  // Rows are reached through the line pointers and appended without gaps, so pixel (x, y) lands at
  // y * w + x.
  for (int y = 0; y < screen->h; ++y) pixels.insert(pixels.end(), screen->line[y], screen->line[y] + screen->w);
  return pixels;
}

void PeerSprites::ClearScreen() { clear_to_color(state_->screen, 0); }

}  // namespace kelvo::bench

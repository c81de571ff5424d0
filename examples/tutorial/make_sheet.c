/*
 * Draws the tutorial's sprite sheet, a true-colour PNG of four 16 x 16
 * cells: a ship facing right, a coin, a block and a ghost, each on fully
 * transparent pixels.
 *
 *   make_sheet OUT.png
 */
#include <png.h>
#include <stdint.h>
#include <stdio.h>

enum { CELL = 16, CELLS = 4, WIDTH = CELL * CELLS };

typedef struct Rgba {
  uint8_t red, green, blue, alpha;
} Rgba;

static const Rgba kShip = {255, 0, 0, 255};
static const Rgba kCoin = {255, 255, 0, 255};
static const Rgba kBlock = {0, 255, 0, 255};
static const Rgba kGhost = {102, 204, 255, 255};
static const Rgba kClear = {0, 0, 0, 0};

static int InDisc(int x, int y, int radius) {
  const int dx = 2 * x + 1 - CELL, dy = 2 * y + 1 - CELL;
  return dx * dx + dy * dy <= 4 * radius * radius;
}

/* Cell `cell`'s pixel x, y: the ship is a body with a nose on its right. */
static Rgba Pixel(int cell, int x, int y) {
  switch (cell) {
    case 0:
      if ((x >= 2 && x < 10 && y >= 4 && y < 12) || (x >= 10 && x < 14 && y >= 6 && y < 10)) {
        return kShip;
      }
      return kClear;
    case 1:
      return InDisc(x, y, 6) ? kCoin : kClear;
    case 2:
      return kBlock;
    default:
      return InDisc(x, y, 7) ? kGhost : kClear;
  }
}

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUT.png\n", argv[0]);
    return 2;
  }
  static Rgba rows[CELL][WIDTH];
  for (int y = 0; y < CELL; ++y) {
    for (int x = 0; x < WIDTH; ++x) rows[y][x] = Pixel(x / CELL, x % CELL, y);
  }
  png_image image = {0};
  image.version = PNG_IMAGE_VERSION;
  image.width = WIDTH;
  image.height = CELL;
  image.format = PNG_FORMAT_RGBA;
  if (!png_image_write_to_file(&image, argv[1], 0, rows, WIDTH * 4, NULL)) {
    fprintf(stderr, "make_sheet: %s\n", image.message);
    return 1;
  }
  return 0;
}

/*
 * The smallest program on the library, in plain C: a sprite made in code,
 * drawn three times on a surface in the sprite's palette, saved as a BMP file.
 *
 *   minimal OUT.bmp
 */
#include <stdint.h>
#include <stdio.h>

#include "kelvo/kelvo.h"

enum { SPRITE_SIZE = 16, WIDTH = 96, HEIGHT = 48 };
enum { TRANSPARENT = 0, RING = 200, GROUND = 64, SKY = 255 };

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUT.bmp\n", argv[0]);
    return 2;
  }

  /* A palette of our own: a ramp from blue to red, and white at 255. */
  KELVOCOLOR palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i].red = (uint8_t)i;
    palette[i].green = (uint8_t)(i / 2);
    palette[i].blue = (uint8_t)(255 - i);
    palette[i].reserved = 0;
  }
  palette[SKY].green = 255;
  palette[SKY].blue = 255;

  /* A square ring whose inside is the transparent index. Pattern pixels are
   * written through a surface, and PatUnlock makes the drawable form. */
  KELVOSURFACE sprite;
  const int32_t number =
      PatAlloc2(&sprite, -1, SPRITE_SIZE, SPRITE_SIZE, palette, TRANSPARENT, TRANSPARENT);
  if (number < 0) return 1;
  const KELVORECT outer = {2, 2, 14, 14};
  const KELVORECT inner = {5, 5, 11, 11};
  SurfaceFillRect(&sprite, &outer, RING);
  SurfaceFillRect(&sprite, &inner, TRANSPARENT);
  if (!PatUnlock(&sprite, number)) return 1;

  /* A context takes its palette from the pattern given to KelvoSize. */
  KELVO ctx = {0};
  KelvoInit(&ctx);
  KelvoSize(&ctx, WIDTH, HEIGHT, (uint32_t)number, NULL);
  KelvoClear(&ctx, SKY);
  const KELVORECT ground = {0, 32, WIDTH, HEIGHT};
  KelvoFillRect(&ctx, &ground, GROUND);

  PATDRAW request = {0};
  request.pattern = (uint32_t)number;
  request.y = 20;
  for (int32_t i = 0; i < 3; ++i) {
    request.x = 12 + i * 28;
    PatDraw(&ctx, &request);
  }

  const int32_t saved = KelvoSaveBMP(&ctx, NULL, argv[1]);
  KelvoEnd(&ctx);
  PatFree(number);
  return saved ? 0 : 1;
}

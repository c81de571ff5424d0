/*
 * Tutorial step 4: translucency through a ROP table, a shadow through a TBL.
 *
 *   step4_translucency [FRAMES [SNAPSHOT.bmp]]
 *
 * A ghost at half opacity over a block and the sky, and the ship over its
 * shadow on the ground.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "kelvo/kelvo_sdl.h"

enum { WIDTH = 320, HEIGHT = 240 };
enum { SKY = 18, GROUND = 40 };
enum { CELL = 16, CELLS = 4, KEY = 0 };
enum { SHIP, COIN, BLOCK, GHOST };

/* 16 greys, a 6 x 6 x 6 colour cube from index 16 (16 + 36 r + 6 g + b),
 * then darker greys. */
static void MakePalette(KELVOCOLOR *colors) {
  for (int i = 0; i < 256; ++i) {
    KELVOCOLOR *c = &colors[i];
    if (i < 16) {
      c->red = c->green = c->blue = (uint8_t)(i * 17);
    } else if (i < 232) {
      c->red = (uint8_t)((i - 16) / 36 * 51);
      c->green = (uint8_t)((i - 16) / 6 % 6 * 51);
      c->blue = (uint8_t)((i - 16) % 6 * 51);
    } else {
      c->red = c->green = c->blue = (uint8_t)((i - 232) * 5);
    }
    c->reserved = 0;
  }
}

int main(int argc, char **argv) {
  const long frames = argc > 1 ? strtol(argv[1], NULL, 10) : 0;
  const char *snapshot = argc > 2 ? argv[2] : NULL;

  if (!KelvoSdlStart()) {
    fprintf(stderr, "no video: %s\n", KelvoSdlError());
    return 1;
  }
  KelvoSdlWindow *window = KelvoSdlOpenWindow("Step 4", WIDTH, HEIGHT, KELVO_SDL_VSYNC);
  if (window == NULL) {
    fprintf(stderr, "no window: %s\n", KelvoSdlError());
    KelvoSdlStop();
    return 1;
  }

  /* The context draws for the window, in the palette set before KelvoSize. */
  KELVO ctx = {0};
  KelvoInitEx(&ctx, KelvoSdlWindowHandle(window));
  MakePalette(ctx.colors);
  KelvoSize(&ctx, WIDTH, HEIGHT, KELVO_NO_PATTERN, NULL);

  /* Every pixel takes the palette's nearest colour; transparent ones the key. */
  const int32_t first = PatFindFree(CELLS);
  if (first < 0 || PatEntryImageFile(first, CELLS, "sheet.png", CELL, CELL, KEY, ctx.colors) != CELLS) {
    fprintf(stderr, "sheet.png did not load\n");
    KelvoEnd(&ctx);
    KelvoSdlCloseWindow(window);
    KelvoSdlStop();
    return 1;
  }

  /* The ROP table gives each source over each destination the palette's
   * nearest colour to their mix; the TBL maps each colour to its darker
   * half, which PD_SHADE applies to what lies under the pattern's shape. */
  uint8_t *halfOpaque = CreateRop();
  uint8_t *darker = CreateTbl();
  if (halfOpaque == NULL || darker == NULL) {
    DeleteRop(halfOpaque);
    DeleteTbl(darker);
    KelvoEnd(&ctx);
    KelvoSdlCloseWindow(window);
    KelvoSdlStop();
    return 1;
  }
  TranslucentRop(ctx.colors, halfOpaque, 0, 255, 50);
  TblBlendColor(darker, ctx.colors, ctx.colors, 0x000000, 50);

  int running = 1;
  for (long frame = 1; running; ++frame) {
    KELVOSDLEVENT event;
    while (KelvoSdlPollEvent(&event)) {
      if (event.type == KELVO_SDL_QUIT) running = 0;
    }
    KelvoClear(&ctx, SKY);
    const KELVORECT ground = {0, 200, WIDTH, HEIGHT};
    KelvoFillRect(&ctx, &ground, GROUND);
    PATDRAW request = {0};
    request.pattern = (uint32_t)(first + BLOCK);
    request.x = 100;
    request.y = 100;
    PatDraw(&ctx, &request);

    request.pattern = (uint32_t)(first + GHOST);
    request.flags = PD_ROP;
    request.table = halfOpaque;
    request.x = 108;
    PatDraw(&ctx, &request);

    request.pattern = (uint32_t)(first + SHIP);
    request.flags = PD_SHADE;
    request.table = darker;
    request.x = 164;
    request.y = 190;
    PatDraw(&ctx, &request);
    request.flags = 0;
    request.x = 160;
    request.y = 182;
    PatDraw(&ctx, &request);
    KelvoPresent(&ctx, KelvoSdlCanvas(window), 0, 0);
    KelvoSdlShow(window);
    if (frame == frames) running = 0;
  }

  const int saved = snapshot == NULL || KelvoSaveBMP(&ctx, NULL, snapshot);
  KelvoEnd(&ctx);
  PatFreeAll(first);
  DeleteRop(halfOpaque);
  DeleteTbl(darker);
  KelvoSdlCloseWindow(window);
  KelvoSdlStop();
  return saved ? 0 : 1;
}

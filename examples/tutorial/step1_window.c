/*
 * Tutorial step 1: a window and a context.
 *
 *   step1_window [FRAMES [SNAPSHOT.bmp]]
 *
 * Shows a 320 x 240 window cleared to the sky until it is closed, or for
 * FRAMES frames; then saves the last frame as SNAPSHOT.bmp.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

#include "kelvo/kelvo_sdl.h"

enum { WIDTH = 320, HEIGHT = 240 };
enum { SKY = 18, GROUND = 40 };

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
  KelvoSdlWindow *window = KelvoSdlOpenWindow("Step 1", WIDTH, HEIGHT, KELVO_SDL_VSYNC);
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

  int running = 1;
  for (long frame = 1; running; ++frame) {
    KELVOSDLEVENT event;
    while (KelvoSdlPollEvent(&event)) {
      if (event.type == KELVO_SDL_QUIT) running = 0;
    }
    KelvoClear(&ctx, SKY);
    const KELVORECT ground = {0, 200, WIDTH, HEIGHT};
    KelvoFillRect(&ctx, &ground, GROUND);
    KelvoPresent(&ctx, KelvoSdlCanvas(window), 0, 0);
    KelvoSdlShow(window);
    if (frame == frames) running = 0;
  }

  const int saved = snapshot == NULL || KelvoSaveBMP(&ctx, NULL, snapshot);
  KelvoEnd(&ctx);
  KelvoSdlCloseWindow(window);
  KelvoSdlStop();
  return saved ? 0 : 1;
}

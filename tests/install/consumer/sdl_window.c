/*
 * Shows a two-colour picture in an SDL window and reads the window back:
 * the installed SDL host and the library it links share one state.
 */
#include <stdint.h>
#include <stdio.h>

#include "kelvo/kelvo_sdl.h"

/* Paints a 32 x 16 surface in two halves, colour 10 on the left and 200 on the right, presents it
   to an SDL window's canvas and compares the window's pixels with the surface's own colour table.
   The exit status is 0 when every pixel matches, and 1 when a step or a comparison fails. */
enum { WIDTH = 32, HEIGHT = 16 };

static uint32_t Rgb(const KELVOCOLOR *c) {
  return ((uint32_t)c->red << 16) | ((uint32_t)c->green << 8) | c->blue;
}

int main(void) {
  if (!KelvoSdlStart()) {
    fprintf(stderr, "KelvoSdlStart: %s\n", KelvoSdlError());
    return 1;
  }
  KelvoSdlWindow *window = KelvoSdlOpenWindow("install", WIDTH, HEIGHT, 0);
  if (window == NULL) {
    fprintf(stderr, "KelvoSdlOpenWindow: %s\n", KelvoSdlError());
    KelvoSdlStop();
    return 1;
  }
  KELVO ctx = {0};
  KelvoInitEx(&ctx, KelvoSdlWindowHandle(window));
  /* Red and blue vary with the index, so the two halves cannot look alike: entry 10 is 0x0AF55F
     and entry 200 is 0xC8379D as Rgb packs them. */
  for (int i = 0; i < 256; ++i) {
    ctx.colors[i].red = (uint8_t)i;
    ctx.colors[i].green = (uint8_t)(255 - i);
    ctx.colors[i].blue = (uint8_t)(i ^ 0x55);
  }
  KelvoSize(&ctx, WIDTH, HEIGHT, KELVO_NO_PATTERN, NULL);
  KelvoClear(&ctx, 10);
  const KELVORECT right = {WIDTH / 2, 0, WIDTH, HEIGHT};
  KelvoFillRect(&ctx, &right, 200);

  static uint32_t pixels[WIDTH * HEIGHT];
  /* The chain stops at the first failure, so pixels are read only after presenting and showing
     succeeded. */
  int failed = !KelvoPresent(&ctx, KelvoSdlCanvas(window), 0, 0) || !KelvoSdlShow(window) ||
               !KelvoSdlReadPixels(window, pixels, WIDTH, HEIGHT, WIDTH * 4);
  if (failed) fprintf(stderr, "presenting failed: %s\n", KelvoSdlError());
  for (int32_t y = 0; y < HEIGHT && !failed; ++y) {
    for (int32_t x = 0; x < WIDTH && !failed; ++x) {
      const uint32_t expected = Rgb(&ctx.colors[x < WIDTH / 2 ? 10 : 200]);
      if ((pixels[y * WIDTH + x] & 0xFFFFFF) != expected) {
        fprintf(stderr, "pixel %d, %d is %06x, not %06x\n", (int)x, (int)y,
                (unsigned)(pixels[y * WIDTH + x] & 0xFFFFFF), (unsigned)expected);
        failed = 1;
      }
    }
  }
  KelvoEnd(&ctx);
  KelvoSdlCloseWindow(window);
  KelvoSdlStop();
  return failed;
}

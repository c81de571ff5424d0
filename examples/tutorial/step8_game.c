/*
 * Tutorial step 8: a small game, with snapshots.
 *
 *   step8_game [FRAMES [SNAPSHOT.bmp [full]]]
 *
 * Fly the ship (arrows, or click where it should go) over the coins to
 * collect them while the ghost drifts by. F11 switches to full screen and
 * back, F12 saves the frame shown as game_FRAME.bmp, Esc quits.
 */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "kelvo/kelvo_sdl.h"

enum { WIDTH = 320, HEIGHT = 240 };
enum { SKY = 18, GROUND = 40 };
enum { CELL = 16, CELLS = 4, KEY = 0 };
enum { SHIP, COIN, BLOCK, GHOST };
enum { WHITE = 15, STEP = 2, FRAME_MS = 16 };
enum { COINS = 5 };

typedef struct Coin {
  int32_t x, y;
  int taken;
} Coin;

/* Whether the ship at x, y covers part of the coin. */
static int Touches(int32_t x, int32_t y, const Coin *coin) {
  return !coin->taken && x < coin->x + CELL && coin->x < x + CELL && y < coin->y + CELL &&
         coin->y < y + CELL;
}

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
  const int startFull = argc > 3 && strcmp(argv[3], "full") == 0;

  if (!KelvoSdlStart()) {
    fprintf(stderr, "no video: %s\n", KelvoSdlError());
    return 1;
  }
  /* The picture keeps its size and is shown at the largest whole multiple
   * that fits the window, with black bars; mouse positions come in its
   * pixels. */
  KelvoSdlWindow *window = KelvoSdlOpenWindow("Kelvo game", 2 * WIDTH, 2 * HEIGHT,
                                              KELVO_SDL_VSYNC | KELVO_SDL_RESIZABLE);
  if (window != NULL && !KelvoSdlSetLogicalSize(window, WIDTH, HEIGHT, 0)) {
    KelvoSdlCloseWindow(window);
    window = NULL;
  }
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

  /* Text is drawn through a device context that holds a font, in one
   * palette index, onto a locked surface. A character the face lacks comes
   * from an installed face that has it. */
  KELVOFONT font = KelvoCreateFont("DejaVu Sans", 16, 700, 0);
  KELVODC text = KelvoCreateTextDC();
  KelvoSelectFont(text, font);

  /* Full screen keeps the desktop's mode and fills it the same way. */
  if (startFull) KelvoScreenMode(&ctx, KSM_FULLSCREEN | KSM_FLIP);

  /* Keys held down, as the events tell them. */
  int left = 0, right = 0, up = 0, down = 0;
  int32_t shipX = 160, shipY = 182;
  Coin coins[COINS];
  for (int i = 0; i < COINS; ++i) {
    coins[i].x = 30 + i * 60;
    coins[i].y = 120 + (i % 2) * 40;
    coins[i].taken = 0;
  }
  int score = 0;
  int running = 1;
  for (long frame = 1; running; ++frame) {
    const uint32_t start = KelvoSdlTicks();
    int snapshotAsked = 0;
    KELVOSDLEVENT event;
    while (KelvoSdlPollEvent(&event)) {
      const int pressed = event.type == KELVO_SDL_KEY_DOWN;
      if (event.type == KELVO_SDL_QUIT) running = 0;
      if (pressed || event.type == KELVO_SDL_KEY_UP) {
        if (event.key == KELVO_SDL_KEY_LEFT) left = pressed;
        if (event.key == KELVO_SDL_KEY_RIGHT) right = pressed;
        if (event.key == KELVO_SDL_KEY_ARROW_UP) up = pressed;
        if (event.key == KELVO_SDL_KEY_ARROW_DOWN) down = pressed;
        if (event.key == KELVO_SDL_KEY_ESCAPE) running = 0;
        if (pressed && event.key == KELVO_SDL_KEY_F12) snapshotAsked = 1;
        if (pressed && event.key == KELVO_SDL_KEY_F11) {
          KelvoScreenMode(&ctx, KelvoGetScreenContext() == &ctx ? 0 : KSM_FULLSCREEN | KSM_FLIP);
        }
      }
      /* Surfaces in video memory are lost while full screen is away. */
      if (event.type == KELVO_SDL_FOCUS_GAINED && KelvoGetScreenContext() == &ctx) {
        KelvoBackupSurfaces(1);
      }
      if (event.type == KELVO_SDL_MOUSE_DOWN && event.button == KELVO_SDL_BUTTON_LEFT) {
        shipX = event.x - CELL / 2;
        shipY = event.y - CELL / 2;
      }
    }
    shipX += (right - left) * STEP;
    shipY += (down - up) * STEP;
    for (int i = 0; i < COINS; ++i) {
      if (Touches(shipX, shipY, &coins[i])) {
        coins[i].taken = 1;
        score += 10;
      }
    }
    KelvoClear(&ctx, SKY);
    const KELVORECT ground = {0, 200, WIDTH, HEIGHT};
    KelvoFillRect(&ctx, &ground, GROUND);
    PATDRAW request = {0};
    request.pattern = (uint32_t)(first + COIN);
    for (int i = 0; i < COINS; ++i) {
      request.x = coins[i].x;
      request.y = coins[i].y;
      if (!coins[i].taken) PatDraw(&ctx, &request);
    }

    request.pattern = (uint32_t)(first + BLOCK);
    request.x = 100;
    request.y = 100;
    PatDraw(&ctx, &request);

    request.pattern = (uint32_t)(first + GHOST);
    request.flags = PD_ROP;
    request.table = halfOpaque;
    request.x = 60 + (int32_t)(frame % 200);
    PatDraw(&ctx, &request);

    request.pattern = (uint32_t)(first + SHIP);
    request.flags = PD_SHADE;
    request.table = darker;
    request.x = shipX + 4;
    request.y = shipY + 8;
    PatDraw(&ctx, &request);
    request.flags = 0;
    request.x = shipX;
    request.y = shipY;
    PatDraw(&ctx, &request);

    KELVOSURFACE surface;
    if (KelvoLock(&surface, &ctx)) {
      char line[32];
      snprintf(line, sizeof line, "Score %d", score);
      KelvoTextDrawUTF8(&surface, text, 8, 8, line, WHITE);
      KelvoUnlock(&ctx);
    }
    if (snapshotAsked) {
      char name[32];
      snprintf(name, sizeof name, "game_%ld.bmp", frame);
      KelvoSaveBMP(&ctx, NULL, name);
    }
    KelvoPresent(&ctx, KelvoSdlCanvas(window), 0, 0);
    KelvoSdlShow(window);
    if (frame == frames) running = 0;

    /* Wait for the rest of the frame's time. */
    const uint32_t spent = KelvoSdlTicks() - start;
    if (running && spent < FRAME_MS) KelvoSdlDelay(FRAME_MS - spent);
  }

  const int saved = snapshot == NULL || KelvoSaveBMP(&ctx, NULL, snapshot);
  if (KelvoGetScreenContext() == &ctx) KelvoScreenMode(&ctx, 0);
  KelvoEnd(&ctx);
  KelvoDeleteDC(text);
  KelvoDeleteFont(font);
  PatFreeAll(first);
  DeleteRop(halfOpaque);
  DeleteTbl(darker);
  KelvoSdlCloseWindow(window);
  KelvoSdlStop();
  return saved ? 0 : 1;
}

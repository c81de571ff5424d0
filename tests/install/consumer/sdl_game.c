/*
 * A game that calls SDL itself beside the host: it includes <SDL.h> and
 * builds with the host's package alone. An event it pushes through SDL
 * comes out of KelvoSdlPollEvent, and both clocks agree.
 */
#include <SDL.h>
#include <stdio.h>

#include "kelvo/kelvo_sdl.h"

int main(void) {
  if (!KelvoSdlStart()) {
    fprintf(stderr, "KelvoSdlStart: %s\n", KelvoSdlError());
    return 1;
  }
  SDL_Event key;
  SDL_zero(key);
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  int failed = SDL_PushEvent(&key) != 1;
  KELVOSDLEVENT event;
  int escape = 0;
  while (KelvoSdlPollEvent(&event)) {
    escape = escape || (event.type == KELVO_SDL_KEY_DOWN && event.key == KELVO_SDL_KEY_ESCAPE);
  }
  if (!escape) fprintf(stderr, "the pushed key did not come out\n");
  if (KelvoSdlTicks() > SDL_GetTicks()) fprintf(stderr, "the clocks disagree\n");
  failed = failed || !escape || KelvoSdlTicks() > SDL_GetTicks();
  KelvoSdlStop();
  return failed;
}

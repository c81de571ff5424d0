/*
 * Turns one keyboard event into arrow state or a request: arrows follow each press and release,
 * and the other keys return an Ask without touching them.
 */
#include "examples/demo/demo_controls.h"

namespace demo {

Ask TakeKey(const KELVOSDLEVENT& event, Arrows& arrows) {
  const bool down = event.type == KELVO_SDL_KEY_DOWN;
  if (!down && event.type != KELVO_SDL_KEY_UP) return Ask::kNothing;
  // A held key sends further key-downs with a repeat count above 0. Switching on those would flip
  // full screen back and forth.
  const bool pressed = down && event.repeat == 0;
  switch (event.key) {
    case KELVO_SDL_KEY_LEFT: arrows.left = down; break;
    case KELVO_SDL_KEY_RIGHT: arrows.right = down; break;
    case KELVO_SDL_KEY_ARROW_UP: arrows.up = down; break;
    case KELVO_SDL_KEY_ARROW_DOWN: arrows.down = down; break;
    case KELVO_SDL_KEY_ESCAPE:
      if (down) return Ask::kQuit;
      break;
    case KELVO_SDL_KEY_F11:
      if (pressed) return Ask::kToggleFullScreen;
      break;
    case KELVO_SDL_KEY_RETURN:
      if (pressed && (event.modifiers & KELVO_SDL_MOD_ALT) != 0) return Ask::kToggleFullScreen;
      break;
    case KELVO_SDL_KEY_F12:
      if (pressed) return Ask::kSnapshot;
      break;
    default:
      break;
  }
  return Ask::kNothing;
}

}  // namespace demo

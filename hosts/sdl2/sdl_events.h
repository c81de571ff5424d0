// SDL's events as a game gets them.
#pragma once

#include <SDL.h>

#include "hosts/sdl2/kelvo_sdl.h"

namespace kelvo::sdl {

// Keeps the windows and controllers up to date with the event and
// translates it; false for one that does not matter to a game.
bool TranslateEvent(const SDL_Event& e, KELVOSDLEVENT* event);
// Closes the controllers opened for their events.
void CloseControllers();

}  // namespace kelvo::sdl

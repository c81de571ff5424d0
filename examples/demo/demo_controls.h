// The demo's keys, the same on every host: arrows steer the rocket while
// held, and a few keys ask the host for something.
#pragma once

#include "examples/demo/demo_scene.h"
#include "hosts/sdl2/kelvo_sdl.h"

namespace demo {

enum class Ask { kNothing, kQuit, kToggleFullScreen, kSnapshot };

// Notes an arrow pressed or released in `arrows`, and says what else the
// event asks for: Esc quits, F11 or Alt+Enter switches full screen, F12
// takes a snapshot (keys held down repeat none of these).
Ask TakeKey(const KELVOSDLEVENT& event, Arrows& arrows);

}  // namespace demo

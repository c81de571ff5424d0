// The page's input as the SDL host's events: keys from the window, the
// mouse and fingers over the canvas's parent, in the picture's pixels.
#include <emscripten.h>

#include <deque>
#include <new>

#include "hosts/web/web_canvas.h"

namespace {

std::deque<KELVOSDLEVENT> waiting;

// Keys are numbered as the SDL host numbers them; arrows, function keys and
// the space do nothing else on the page, so that it neither scrolls nor
// leaves the game.
EM_JS(void, ListenToCanvas, (int id, int width, int height), {
  const element = Module.kelvoCanvases[id];
  const area = element.parentElement;
  const named = {
    Enter : 13, Escape : 27, Backspace : 8, Tab : 9, " " : 32,
    ArrowRight : 0x4000004F, ArrowLeft : 0x40000050, ArrowDown : 0x40000051, ArrowUp : 0x40000052
  };
  const keyOf = function(e) {
    if (named[e.key] !== undefined) return named[e.key];
    const f = e.key.length >= 2 && e.key[0] === "F" ? Number(e.key.slice(1)) : 0;
    if (f >= 1 && f <= 12) return 0x4000003A + (f - 1);
    if (e.key.length === 1) return e.key.toLowerCase().codePointAt(0);
    return 0;
  };
  const modifiersOf = function(e) {
    return (e.shiftKey ? 0x1 : 0) | (e.ctrlKey ? 0x40 : 0) | (e.altKey ? 0x100 : 0);
  };
  const onKey = function(type) {
    return function(e) {
      const key = keyOf(e);
      if (key === 0) return;
      if (key >= 0x40000000 || key === 32) e.preventDefault();
      Module._KelvoWebQueueEvent(type, key, modifiersOf(e), e.repeat ? 1 : 0, 0, 0, 0, 0);
    };
  };
  window.addEventListener("keydown", onKey(6));
  window.addEventListener("keyup", onKey(7));
  const place = function(clientX, clientY) {
    const box = element.getBoundingClientRect();
    return [ Math.floor((clientX - box.left) * width / box.width),
             Math.floor((clientY - box.top) * height / box.height) ];
  };
  let held = 0;
  const onMouse = function(type) {
    return function(e) {
      const button = e.button + 1;
      if (type === 9) held |= 1 << e.button;
      if (type === 10) held &= ~(1 << e.button);
      const at = place(e.clientX, e.clientY);
      Module._KelvoWebQueueEvent(type, 0, 0, 0, type === 8 ? 0 : button, at[0], at[1], held);
    };
  };
  area.addEventListener("mousemove", onMouse(8));
  area.addEventListener("mousedown", onMouse(9));
  area.addEventListener("mouseup", onMouse(10));
  area.addEventListener("contextmenu", function(e) { e.preventDefault(); });
  // The first finger is the left button, as touch is on the desktop.
  const onTouch = function(type) {
    return function(e) {
      e.preventDefault();
      const touch = e.changedTouches[0];
      const at = place(touch.clientX, touch.clientY);
      const buttons = type === 10 ? 0 : 1;
      Module._KelvoWebQueueEvent(type, 0, 0, 0, type === 8 ? 0 : 1, at[0], at[1], buttons);
    };
  };
  area.addEventListener("touchstart", onTouch(9), {passive : false});
  area.addEventListener("touchmove", onTouch(8), {passive : false});
  area.addEventListener("touchend", onTouch(10), {passive : false});
  area.addEventListener("touchcancel", onTouch(10), {passive : false});
});

}  // namespace

namespace kelvo::web {

void ListenTo(const KelvoWebCanvas& canvas) { ListenToCanvas(canvas.id, canvas.width, canvas.height); }

}  // namespace kelvo::web

extern "C" {

// Called by the page's listeners.
EMSCRIPTEN_KEEPALIVE void KelvoWebQueueEvent(int type, int key, int modifiers, int repeat, int button,
                                             int x, int y, int buttons) {
  KELVOSDLEVENT event{};
  event.type = type;
  event.key = key;
  event.modifiers = static_cast<std::uint16_t>(modifiers);
  event.repeat = static_cast<std::uint8_t>(repeat);
  event.button = static_cast<std::uint8_t>(button);
  event.x = x;
  event.y = y;
  event.buttons = static_cast<std::uint32_t>(buttons);
  try {
    waiting.push_back(event);
  } catch (const std::bad_alloc&) {
    // An event lost when memory is short, as a busy desktop may lose one.
  }
}

std::int32_t KelvoWebPollEvent(KELVOSDLEVENT* event) {
  if (event == nullptr || waiting.empty()) return 0;
  *event = waiting.front();
  waiting.pop_front();
  return 1;
}

}  // extern "C"

// The canvas object behind KelvoWebCanvas: the picture's pixels, the device
// context the game presents to, and the library's handle of it.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/web/kelvo_web.h"
#include "kelvo/kelvo_host.h"

struct KelvoWebCanvas {
  int id = 0;  // how the page's script names the element
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB, as presented
  std::vector<std::uint32_t> rgba;    // the same in the canvas's byte order
  KELVODC dc = nullptr;
  KELVOWINDOW handle = nullptr;
  bool visible = true;
};

namespace kelvo::web {

// Hooks the page's input for the canvas up to the event queue.
void ListenTo(const KelvoWebCanvas& canvas);

}  // namespace kelvo::web

// The page's side of a game: its animation frames, downloads of the game's
// files, and files the user picks.
#include <emscripten.h>

#include <new>
#include <vector>

#include "hosts/web/kelvo_web.h"

namespace {

// A callback with the context it is given back; its position in pickers is the slot number that
// the page's listener holds.
struct ChosenFile {
  void (*chosen)(void* context);
  void* context;
};

// Entries stay in place once a listener is attached, since removing one would shift the slots that
// later listeners carry.
std::vector<ChosenFile> pickers;

EM_JS(int, OfferDownloadJs, (const char* path, const char* name), {
  let bytes;
  try {
    // readFile throws when the path cannot be read, which becomes the 0 returned to the caller.
    bytes = FS.readFile(UTF8ToString(path));
  } catch (e) {
    return 0;
  }
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([bytes], {type : "application/octet-stream"}));
  link.download = UTF8ToString(name);
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(function() { URL.revokeObjectURL(link.href); }, 60000);
  Module.kelvoLastDownload = link.download;
  return 1;
});

EM_JS(int, WatchFileInput, (const char* selector, const char* path, int slot), {
  const input = document.querySelector(UTF8ToString(selector));
  if (!input) return 0;
  const where = UTF8ToString(path);
  input.addEventListener("change", function() {
    const file = input.files[0];
    if (!file) return;
    // The read finishes later, so the file is written before the slot is reported and the callback
    // finds it at the path.
    file.arrayBuffer().then(function(buffer) {
      FS.writeFile(where, new Uint8Array(buffer));
      Module._KelvoWebFileArrived(slot);
    });
  });
  return 1;
});

}  // namespace

extern "C" {

// Called by the page once a picked file is in place.
EMSCRIPTEN_KEEPALIVE void KelvoWebFileArrived(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= pickers.size()) return;
  pickers[static_cast<std::size_t>(slot)].chosen(pickers[static_cast<std::size_t>(slot)].context);
}

void KelvoWebRunFrames(void (*frame)(void* context), void* context) {
  // A rate of 0 follows the browser's animation frames; the last 0 lets this call return instead
  // of unwinding the caller's stack, so context must outlive the call.
  emscripten_set_main_loop_arg(frame, context, 0, 0);
}

void KelvoWebStopFrames(void) { emscripten_cancel_main_loop(); }

std::int32_t KelvoWebOfferDownload(const char* path, const char* name) {
  if (path == nullptr || name == nullptr) return 0;
  return OfferDownloadJs(path, name);
}

std::int32_t KelvoWebOnFileChosen(const char* selector, const char* path, void (*chosen)(void* context),
                                  void* context) {
  if (selector == nullptr || path == nullptr || chosen == nullptr) return 0;
  try {
    // Stored first because the listener needs its slot: with two entries already there, the new
    // one is slot 2.
    pickers.push_back({chosen, context});
  } catch (const std::bad_alloc&) {
    return 0;
  }
  const int slot = static_cast<int>(pickers.size() - 1);
  if (WatchFileInput(selector, path, slot) != 0) return 1;
  // No listener took this slot, so the entry can go and the number be reused.
  pickers.pop_back();
  return 0;
}

}  // extern "C"

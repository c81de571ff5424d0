/*
 * Keeps one process-wide clipboard behind a mutex: an open flag, an optional provider and a held
 * block. Callers open, empty, set a DIB and close; emptying and setting are refused while it is
 * closed. A block that is set goes to the provider if one is installed, and otherwise replaces the
 * held block, which ClipboardDib copies out.
 */
#include "kelvo/platform/clipboard.h"

#include <mutex>
#include <new>
#include <utility>

namespace kelvo::platform {
namespace {

struct Clipboard {
  std::mutex lock;
  ClipboardProvider* provider = nullptr;
  bool open = false;
  MovableHandle held = nullptr;  // owned; only without a provider
};

Clipboard& TheClipboard() {
  // Allocated once and never destroyed, so calls made while the program exits still find a live
  // mutex.
  static Clipboard* clipboard = new Clipboard;
  return *clipboard;
}

void Drop(Clipboard& clipboard) {
  FreeMovable(clipboard.held);
  clipboard.held = nullptr;
}

// The desktop keeps its own copy, so the block is done with once it is taken.
bool HandToProvider(ClipboardProvider& provider, MovableHandle block) {
  const auto* bytes = static_cast<const std::uint8_t*>(LockMovable(block));
  if (bytes == nullptr) return false;
  const bool taken = provider.PutDib({bytes, MovableSize(block)});
  UnlockMovable(block);
  if (taken) FreeMovable(block);
  return taken;
}

}  // namespace

ClipboardProvider* SetClipboardProvider(ClipboardProvider* provider) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  return std::exchange(clipboard.provider, provider);
}

bool OpenClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (clipboard.open) return false;
  clipboard.open = true;
  return true;
}

bool ClipboardIsOpen() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  return clipboard.open;
}

bool CloseClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  // The held block stays after closing.
  return std::exchange(clipboard.open, false);
}

bool EmptyClipboard() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  if (!clipboard.open) return false;
  Drop(clipboard);
  return true;
}

bool SetClipboardDib(MovableHandle block) {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  // Refused before anything is dropped, so an earlier held block survives an empty one.
  if (!clipboard.open || MovableSize(block) == 0) return false;
  // The provider runs with the lock held, so PutDib must not call back into these functions.
  if (clipboard.provider != nullptr) return HandToProvider(*clipboard.provider, block);
  Drop(clipboard);
  clipboard.held = block;
  return true;
}

std::vector<std::uint8_t> ClipboardDib() {
  Clipboard& clipboard = TheClipboard();
  std::lock_guard guard(clipboard.lock);
  const auto* bytes = static_cast<const std::uint8_t*>(LockMovable(clipboard.held));
  if (bytes == nullptr) return {};
  std::vector<std::uint8_t> copy;
  try {
    copy.assign(bytes, bytes + MovableSize(clipboard.held));
  } catch (const std::bad_alloc&) {
    // Caught here so that the unlock below still runs.
    copy.clear();
  }
  UnlockMovable(clipboard.held);
  return copy;
}

}  // namespace kelvo::platform

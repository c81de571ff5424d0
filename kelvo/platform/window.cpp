// Window handles: a handle is the window's address, valid from HandleOf
// until the window is destroyed, so that a stale handle finds no window.
#include "kelvo/platform/window.h"

#include <mutex>
#include <unordered_set>

#include "kelvo/platform/display.h"

namespace kelvo::platform {
namespace {

// A window's address is in `live` from its first HandleOf call until ~Window erases it. WindowOf
// only tests membership, so checking a stale handle never dereferences it; the mutex guards the
// set across threads.
struct WindowRegistry {
  std::mutex lock;
  std::unordered_set<const Window*> live;
};

// Never destroyed: windows may outlive the registry's static destruction.
WindowRegistry& Registry() {
  static WindowRegistry& registry = *new WindowRegistry;
  return registry;
}

// May hold a stale handle, since destroying a window does not reset it; ActiveWindow checks it
// against the registry on each call.
thread_local KELVOWINDOW activeWindow = nullptr;

}  // namespace

Window::~Window() {
  WindowRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  registry.live.erase(this);
}

KELVOWINDOW HandleOf(Window* window) {
  if (!window) return nullptr;
  WindowRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  registry.live.insert(window);
  return reinterpret_cast<KELVOWINDOW>(window);
}

// The lock covers only the lookup, so the caller must keep the window alive while using the
// returned pointer.
Window* WindowOf(KELVOWINDOW handle) {
  auto* window = reinterpret_cast<Window*>(handle);
  WindowRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  return registry.live.count(window) != 0 ? window : nullptr;
}

KELVOWINDOW ActiveWindow() { return WindowOf(activeWindow) ? activeWindow : nullptr; }

void SetActiveWindow(KELVOWINDOW window) { activeWindow = window; }

// Members initialise in declaration order: canvas_ and bitmap_ must precede oldBitmap_, whose
// initialiser selects one into the other.
HeadlessWindow::HeadlessWindow(int width, int height)
    : width_(width),
      height_(height),
      canvas_(CreateMemoryDC()),
      bitmap_(CreateDeviceBitmap(width, height)),
      oldBitmap_(bitmap_ ? SelectBitmap(canvas_, bitmap_) : nullptr) {}

HeadlessWindow::~HeadlessWindow() {
  // Puts the original bitmap back first, so that bitmap_ is no longer selected in canvas_ when it
  // is deleted.
  if (oldBitmap_) SelectBitmap(canvas_, oldBitmap_);
  DeleteBitmap(bitmap_);
  DeleteDC(canvas_);
}

void HeadlessWindow::ClientSize(int* width, int* height) const {
  if (width) *width = width_;
  if (height) *height = height_;
}

void HeadlessWindow::ConfineCursor(const KELVORECT* rect) {
  confined_ = rect != nullptr;
  if (rect) confinement_ = *rect;
}

}  // namespace kelvo::platform

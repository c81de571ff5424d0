// Windows of a host, through the public record: a Window that forwards each
// operation to the host's function with the host's context.
#include <cstdint>
#include <new>

#include "kelvo/kelvo_host.h"
#include "kelvo/platform/window.h"

namespace kelvo::platform {
namespace {

// Keeps the record's address, not a copy, so the record has to stay in place, with its functions
// set, for as long as the window lives.
class HostWindow : public Window {
 public:
  HostWindow(const KELVOHOSTWINDOW* record, void* context) : record_(record), context_(context) {}

  KELVODC CanvasDC() override { return record_->canvas(context_); }
  void ClientSize(int* width, int* height) const override {
    // The host gets valid pointers even when the caller wants only one of the two, and a host that
    // writes nothing yields 0 by 0.
    std::int32_t w = 0;
    std::int32_t h = 0;
    record_->clientSize(context_, &w, &h);
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
  }
  bool IsVisible() const override { return record_->isVisible(context_) != 0; }
  void Show(bool visible) override { record_->show(context_, visible ? 1 : 0); }
  void Invalidate() override { record_->invalidate(context_); }
  void Validate() override { record_->validate(context_); }
  void Update() override { record_->update(context_); }
  void ConfineCursor(const KELVORECT* rect) override { record_->confineCursor(context_, rect); }

  // The record's address serves as a tag for the context's type: a caller gets the context only by
  // naming the very record the window was made with. An equal copy at another address gives null.
  void* ContextFor(const KELVOHOSTWINDOW* record) const {
    return record == record_ ? context_ : nullptr;
  }

 private:
  const KELVOHOSTWINDOW* record_;
  void* context_;
};

// The cast gives null for a window of another kind, which keeps the functions below from touching
// windows they did not make.
HostWindow* HostWindowOf(KELVOWINDOW handle) { return dynamic_cast<HostWindow*>(WindowOf(handle)); }

}  // namespace
}  // namespace kelvo::platform

extern "C" {

KELVOWINDOW KelvoHostCreateWindow(const KELVOHOSTWINDOW* record, void* context) {
  if (record == nullptr) return nullptr;
  auto* window = new (std::nothrow) kelvo::platform::HostWindow(record, context);
  return kelvo::platform::HandleOf(window);
}

void KelvoHostDestroyWindow(KELVOWINDOW window) {
  kelvo::platform::HostWindow* host = kelvo::platform::HostWindowOf(window);
  if (host == nullptr) return;
  // Cleared before the delete, or the active window would still name a destroyed object.
  if (kelvo::platform::ActiveWindow() == window) kelvo::platform::SetActiveWindow(nullptr);
  delete host;
}

void* KelvoHostWindowContext(KELVOWINDOW window, const KELVOHOSTWINDOW* record) {
  const kelvo::platform::HostWindow* host = kelvo::platform::HostWindowOf(window);
  // Null can also be the context itself, if the window was created with a null one.
  return host != nullptr ? host->ContextFor(record) : nullptr;
}

KELVOWINDOW KelvoHostActiveWindow(void) { return kelvo::platform::ActiveWindow(); }

void KelvoHostSetActiveWindow(KELVOWINDOW window) { kelvo::platform::SetActiveWindow(window); }

}  // extern "C"

// Application windows as the library sees them. A front-end (the Qt tool,
// an SDL2 host, a test) implements Window and hands the library its handle.
#pragma once

#include "kelvo/kelvo.h"

namespace kelvo::platform {

class Window {
 public:
  // Makes the window's handle stale.
  virtual ~Window();
  // A device context drawing onto the window's client area, in the screen's format.
  virtual KELVODC CanvasDC() = 0;
  virtual void ClientSize(int* width, int* height) const = 0;
  virtual bool IsVisible() const = 0;
  virtual void Show(bool visible) = 0;
  // Marks the client area for repainting, or as painted; Update repaints now.
  virtual void Invalidate() = 0;
  virtual void Validate() = 0;
  virtual void Update() = 0;
  // Keeps the mouse cursor inside the rectangle (screen coordinates), or frees it with null.
  virtual void ConfineCursor(const KELVORECT* rect) = 0;
};

KELVOWINDOW HandleOf(Window* window);
// The window of a handle, or null.
Window* WindowOf(KELVOWINDOW handle);

// The window active in this thread, or null.
KELVOWINDOW ActiveWindow();
void SetActiveWindow(KELVOWINDOW window);

// A window without a screen, for tests and off-screen use: its canvas is a
// device bitmap of its client size that can be read back.
class HeadlessWindow : public Window {
 public:
  HeadlessWindow(int width, int height);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  KELVODC CanvasDC() override { return canvas_; }
  void ClientSize(int* width, int* height) const override;
  bool IsVisible() const override { return visible_; }
  void Show(bool visible) override { visible_ = visible; }
  void Invalidate() override { invalid_ = true; }
  void Validate() override { invalid_ = false; }
  void Update() override { invalid_ = false; }
  void ConfineCursor(const KELVORECT* rect) override;

  bool IsInvalid() const { return invalid_; }
  const KELVORECT* CursorConfinement() const { return confined_ ? &confinement_ : nullptr; }

 private:
  int width_;
  int height_;
  KELVODC canvas_;
  KELVOBITMAP bitmap_;
  KELVOBITMAP oldBitmap_;
  bool visible_ = false;
  bool invalid_ = false;
  bool confined_ = false;
  KELVORECT confinement_{};
};

}  // namespace kelvo::platform

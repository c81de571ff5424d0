// The form's client area as the library sees a window: its canvas is a
// device bitmap of the client size in the screen's format. Each paint erases
// the canvas to the window's colour, lets the paint handler draw on it, then
// shows it as the form's background; the controls paint on top.
#pragma once

#include <QWidget>
#include <functional>

#include "app/qt/bitmap_dc.h"
#include "kelvo/platform/window.h"

namespace tintora::qt {

class FormCanvas : public QWidget, public kelvo::platform::Window {
 public:
  explicit FormCanvas(QWidget* parent);

  void SetPaintHandler(std::function<void()> handler) { onPaint_ = std::move(handler); }
  void SetResizeHandler(std::function<void()> handler) { onResize_ = std::move(handler); }

  KELVODC CanvasDC() override { return canvas_.dc(); }
  void ClientSize(int* width, int* height) const override;
  bool IsVisible() const override { return isVisible(); }
  void Show(bool visible) override { setVisible(visible); }
  void Invalidate() override { update(); }
  // Qt cannot take back a pending repaint; an extra one does no harm.
  void Validate() override {}
  void Update() override { repaint(); }
  // The tool never confines the cursor, and Qt offers no way to.
  void ConfineCursor(const KELVORECT*) override {}

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Erase(const QRect& area);

  BitmapDC canvas_;
  std::function<void()> onPaint_;
  std::function<void()> onResize_;
};

}  // namespace tintora::qt

// The form's client area as the library sees a window: its canvas is a
// device bitmap of the client size in the screen's format. Each paint erases
// the canvas to the window's colour, lets the paint handler draw on it, then
// shows it as the form's background; the controls paint on top. The library
// reaches it through the public window record, by Handle().
#pragma once

#include <QWidget>
#include <functional>

#include "app/qt/bitmap_dc.h"
#include "kelvo/kelvo_host.h"

namespace tintora::qt {

class FormCanvas : public QWidget {
 public:
  explicit FormCanvas(QWidget* parent);
  ~FormCanvas() override;
  FormCanvas(const FormCanvas&) = delete;
  FormCanvas& operator=(const FormCanvas&) = delete;

  KELVOWINDOW Handle() const { return handle_; }

  void SetPaintHandler(std::function<void()> handler) { onPaint_ = std::move(handler); }
  void SetResizeHandler(std::function<void()> handler) { onResize_ = std::move(handler); }

  KELVODC CanvasDC() { return canvas_.dc(); }
  void ClientSize(int* width, int* height) const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Erase(const QRect& area);

  static const KELVOHOSTWINDOW kRecord;

  BitmapDC canvas_;
  KELVOWINDOW handle_;
  std::function<void()> onPaint_;
  std::function<void()> onResize_;
};

}  // namespace tintora::qt

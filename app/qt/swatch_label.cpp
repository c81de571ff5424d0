#include "app/qt/swatch_label.h"

#include <QPainter>

namespace tintora::qt {
namespace {

QColor SystemColor(std::uint32_t value) {
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// Right and bottom are exclusive.
QRect ToQRect(const KELVORECT& rect) {
  return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

}  // namespace

SwatchLabel::SwatchLabel(QWidget* parent) : QLabel(parent) {}

void SwatchLabel::FillRect(const KELVORECT& rect) {
  QPainter painter(&Canvas());
  painter.fillRect(ToQRect(rect), SystemColor(brush_));
}

void SwatchLabel::Rectangle(const KELVORECT& rect) {
  const QRect area = ToQRect(rect);
  if (area.isEmpty()) return;
  QPainter painter(&Canvas());
  painter.fillRect(area, SystemColor(brush_));
  painter.setPen(SystemColor(pen_));
  painter.setBrush(Qt::NoBrush);
  // A one-pixel pen outlines the pixels from the top left to the bottom right one.
  painter.drawRect(area.adjusted(0, 0, -1, -1));
}

// A new canvas starts in the window's colour and keeps what the old one held.
QImage& SwatchLabel::Canvas() {
  if (canvas_.size() != size()) {
    QImage canvas(size(), QImage::Format_RGB32);
    canvas.fill(palette().color(QPalette::Window));
    QPainter(&canvas).drawImage(0, 0, canvas_);
    canvas_ = canvas;
  }
  return canvas_;
}

void SwatchLabel::paintEvent(QPaintEvent*) { QPainter(this).drawImage(0, 0, Canvas()); }

}  // namespace tintora::qt

// The palette swatch: a label with a canvas that keeps what is drawn on it.
// Colours are system colour values, red + green * 256 + blue * 65536.
#pragma once

#include <QImage>
#include <QLabel>
#include <cstdint>

#include "kelvo/kelvo.h"

namespace tintora::qt {

class SwatchLabel : public QLabel {
 public:
  explicit SwatchLabel(QWidget* parent);

  std::uint32_t BrushColor() const { return brush_; }
  void SetBrushColor(std::uint32_t color) { brush_ = color; }
  std::uint32_t PenColor() const { return pen_; }
  void SetPenColor(std::uint32_t color) { pen_ = color; }
  // Fills with the brush, no outline.
  void FillRect(const KELVORECT& rect);
  // Outlines with the pen (inside the rectangle) and fills the rest with the brush.
  void Rectangle(const KELVORECT& rect);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The canvas covers the label, made or grown when first drawn on after a
  // resize: a label on a page never shown gets no resize event.
  QImage& Canvas();

  // A canvas starts with a white brush and a black pen.
  std::uint32_t brush_ = 0xFFFFFF;
  std::uint32_t pen_ = 0x000000;
  QImage canvas_;
};

}  // namespace tintora::qt

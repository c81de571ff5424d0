#include "app/qt/picture_box.h"

#include <QPainter>
#include <algorithm>

#include "app/qt/bitmap_image.h"

namespace tintora::qt {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::SetBitmapWidth(int width) { bitmap_.Resize(std::max(width, 1), BitmapHeight()); }

void PictureBox::SetBitmapHeight(int height) { bitmap_.Resize(BitmapWidth(), std::max(height, 1)); }

// Outside the bitmap the form shows through, as it does around a classic picture.
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, BitmapImage(bitmap_.bitmap()));
}

}  // namespace tintora::qt

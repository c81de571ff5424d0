// A picture control: an 8-bit DIB section with a colour table, held in a
// memory device context that the controller draws into, shown unscaled at
// the control's top left corner.
#pragma once

#include <QWidget>

#include "app/picture_bitmap.h"
#include "kelvo/kelvo.h"

namespace tintora::qt {

class PictureBox : public QWidget {
 public:
  explicit PictureBox(QWidget* parent);

  KELVODC CanvasDC() const { return bitmap_.dc(); }
  int BitmapWidth() const { return bitmap_.width(); }
  int BitmapHeight() const { return bitmap_.height(); }
  // Each makes a fresh zeroed bitmap with the same colour table; sizes below
  // 1 become 1, since the platform has no empty bitmaps. Should the platform
  // refuse the new bitmap, the old one stays.
  void SetBitmapWidth(int width);
  void SetBitmapHeight(int height);
  // Copies the logical palette's entries into the colour table.
  void SetBitmapPalette(KELVOPALETTE palette) { bitmap_.SetPalette(palette); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureBitmap bitmap_{1, 1};
};

}  // namespace tintora::qt

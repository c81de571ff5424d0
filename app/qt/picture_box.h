// A picture control: an 8-bit DIB section with a colour table, held in a
// memory device context that the controller draws into, shown unscaled at
// the control's top left corner. Scroll bars along its right and bottom
// edges, over the bitmap, show while they have a range. The mouse wheel
// scrolls down and up (with Shift, or a sideways wheel, across); with Ctrl
// it zooms.
#pragma once

#include <QWidget>
#include <functional>

#include "app/picture_bitmap.h"
#include "kelvo/kelvo.h"

class QScrollBar;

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

  // The largest position across and down; 0 hides that bar.
  void SetScrollRange(int maximumX, int maximumY);
  int ScrollX() const;
  int ScrollY() const;
  // Moves the bars without running the scroll handler.
  void SetScroll(int x, int y);
  // Runs when the user moves either bar.
  void SetScrollHandler(std::function<void()> handler) { onScroll_ = std::move(handler); }
  // Runs for Ctrl and the wheel: true to zoom in, false to zoom out.
  void SetZoomHandler(std::function<void(bool in)> handler) { onZoom_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void PlaceScrollBars();

  PictureBitmap bitmap_{1, 1};
  QScrollBar* horizontal_;
  QScrollBar* vertical_;
  std::function<void()> onScroll_;
  std::function<void(bool)> onZoom_;
};

}  // namespace tintora::qt

#include "app/qt/picture_box.h"

#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QApplication>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "app/qt/bitmap_image.h"

namespace tintora::qt {

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent),
      horizontal_(new QScrollBar(Qt::Horizontal, this)),
      vertical_(new QScrollBar(Qt::Vertical, this)) {
  for (QScrollBar* bar : {horizontal_, vertical_}) {
    bar->setObjectName(bar == horizontal_ ? QStringLiteral("horizontal")
                                          : QStringLiteral("vertical"));
    bar->setRange(0, 0);
    bar->hide();
    // SetScrollRange and SetScroll block it, so only the user's moves run the handler.
    connect(bar, &QScrollBar::valueChanged, this, [this] {
      if (onScroll_) onScroll_();
    });
  }
}

// Setting both sizes takes two calls, each replacing the bitmap, so drawing belongs after the
// second.
void PictureBox::SetBitmapWidth(int width) { bitmap_.Resize(std::max(width, 1), BitmapHeight()); }

void PictureBox::SetBitmapHeight(int height) { bitmap_.Resize(BitmapWidth(), std::max(height, 1)); }

void PictureBox::SetScrollRange(int maximumX, int maximumY) {
  // A smaller range can pull the current value down with it, and that change would otherwise run
  // the scroll handler.
  const QSignalBlocker quietX(horizontal_);
  const QSignalBlocker quietY(vertical_);
  horizontal_->setRange(0, std::max(maximumX, 0));
  vertical_->setRange(0, std::max(maximumY, 0));
  horizontal_->setVisible(maximumX > 0);
  vertical_->setVisible(maximumY > 0);
  PlaceScrollBars();
}

int PictureBox::ScrollX() const { return horizontal_->value(); }

int PictureBox::ScrollY() const { return vertical_->value(); }

void PictureBox::SetScroll(int x, int y) {
  const QSignalBlocker quietX(horizontal_);
  const QSignalBlocker quietY(vertical_);
  // Qt clamps the value to the bar's range, so a new range has to be set first.
  horizontal_->setValue(x);
  vertical_->setValue(y);
}

// Outside the bitmap the form shows through, as it does around a classic
// picture; so does the corner between two scroll bars.
void PictureBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, BitmapImage(bitmap_.bitmap()));
  if (horizontal_->isVisibleTo(this) && vertical_->isVisibleTo(this)) {
    painter.fillRect(QRect(vertical_->x(), horizontal_->y(), vertical_->width(),
                           horizontal_->height()),
                     palette().window());
  }
}

void PictureBox::resizeEvent(QResizeEvent*) { PlaceScrollBars(); }

namespace {

// One notch of a wheel, in the units of QWheelEvent::angleDelta.
constexpr int kNotch = 120;
// Surface pixels a wheel line scrolls.
constexpr int kPixelsPerLine = 8;

}  // namespace

// Moving a bar runs the scroll handler, as the user's drag does.
void PictureBox::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (event->modifiers() & Qt::ControlModifier) {
    if (onZoom_ && delta.y() != 0) onZoom_(delta.y() > 0);
    event->accept();
    return;
  }
  const bool sideways = (event->modifiers() & Qt::ShiftModifier) || delta.x() != 0;
  QScrollBar* bar = sideways ? horizontal_ : vertical_;
  const int turned = delta.x() != 0 ? delta.x() : delta.y();
  const int step = QApplication::wheelScrollLines() * kPixelsPerLine;
  bar->setValue(bar->value() - turned * step / kNotch);
  event->accept();
}

// Each bar leaves the corner to the other when both show.
void PictureBox::PlaceScrollBars() {
  const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  // Unlike isVisible, isVisibleTo(this) also counts a shown bar while the picture itself is
  // hidden. In a 200 x 100 control with an extent of 16 and both bars shown, the horizontal bar is
  // 184 wide at y 84 and the vertical one 84 high at x 184.
  const int right = vertical_->isVisibleTo(this) ? extent : 0;
  const int bottom = horizontal_->isVisibleTo(this) ? extent : 0;
  horizontal_->setGeometry(0, height() - extent, width() - right, extent);
  vertical_->setGeometry(width() - extent, 0, extent, height() - bottom);
}

}  // namespace tintora::qt

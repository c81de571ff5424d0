#include "app/qt/form_canvas.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cstdint>

#include "app/qt/bitmap_image.h"
#include "kelvo/platform/display.h"

namespace tintora::qt {

namespace platform = kelvo::platform;

namespace {

FormCanvas* Of(void* context) { return static_cast<FormCanvas*>(context); }

}  // namespace

const KELVOHOSTWINDOW FormCanvas::kRecord = {
    [](void* context) { return Of(context)->CanvasDC(); },
    [](void* context, std::int32_t* width, std::int32_t* height) {
      *width = Of(context)->width();
      *height = Of(context)->height();
    },
    [](void* context) -> std::int32_t { return Of(context)->isVisible() ? 1 : 0; },
    [](void* context, std::int32_t visible) { Of(context)->setVisible(visible != 0); },
    [](void* context) { Of(context)->update(); },
    // Qt cannot take back a pending repaint; an extra one does no harm.
    [](void*) {},
    [](void* context) { Of(context)->repaint(); },
    // The tool never confines the cursor, and Qt offers no way to.
    [](void*, const KELVORECT*) {},
};

FormCanvas::FormCanvas(QWidget* parent)
    : QWidget(parent), handle_(KelvoHostCreateWindow(&kRecord, this)) {
  canvas_.Replace(platform::CreateDeviceBitmap(1, 1));
}

FormCanvas::~FormCanvas() { KelvoHostDestroyWindow(handle_); }

void FormCanvas::ClientSize(int* width, int* height) const {
  if (width) *width = this->width();
  if (height) *height = this->height();
}

void FormCanvas::paintEvent(QPaintEvent* event) {
  Erase(event->rect());
  if (onPaint_) onPaint_();
  QPainter painter(this);
  painter.drawImage(event->rect(), BitmapImage(canvas_.bitmap()), event->rect());
}

// The canvas is a fresh bitmap at every size, before the resize handler runs.
void FormCanvas::resizeEvent(QResizeEvent*) {
  canvas_.Replace(platform::CreateDeviceBitmap(std::max(width(), 1), std::max(height(), 1)));
  if (onResize_) onResize_();
}

// Only a true-colour canvas is erased; a palette screen is a test setting
// the tool never runs with.
void FormCanvas::Erase(const QRect& area) {
  const platform::BitmapPixels pixels = platform::PixelsOf(canvas_.bitmap());
  if (pixels.bitsPerPixel != 32) return;
  const QRect clipped = area & QRect(0, 0, pixels.width, pixels.height);
  const std::uint32_t colour = palette().color(QPalette::Window).rgb() & 0xFFFFFF;
  for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels.top + y * pixels.pitch);
    std::fill(row + clipped.left(), row + clipped.right() + 1, colour);
  }
}

}  // namespace tintora::qt

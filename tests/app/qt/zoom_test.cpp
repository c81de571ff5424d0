// 表示(V) on the real window: a zoomed screenshot shows each pixel of the 1x
// screenshot as a square, the shortcuts step the zoom, pictures too large
// for their frames scroll (at any zoom, by the bars or the wheel) and
// Ctrl+wheel zooms.
#include <QAction>
#include <QImage>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <string>

#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

using ZoomTest = QtFormTest;

// The part of a window screenshot a control covers.
QImage Part(const QImage& window, QWidget* control, QWidget* form) {
  // mapTo gives the control's corner in the form's coordinates however deeply it is nested. Widget
  // coordinates are used as image pixels here, which needs a screenshot with a device pixel ratio
  // of 1.
  return window.copy(QRect(control->mapTo(form, QPoint(0, 0)), control->size()));
}

::testing::AssertionResult Repeats(const QImage& zoomed, const QImage& one, int zoom) {
  // Integer division maps a square of zoom x zoom pixels to one pixel: at zoom 4, x = 4 to 7 all
  // compare with x = 1. Only the top left part of the 1x picture is therefore looked at.
  for (int y = 0; y < zoomed.height(); ++y) {
    for (int x = 0; x < zoomed.width(); ++x) {
      if (zoomed.pixel(x, y) != one.pixel(x / zoom, y / zoom)) {
        // Stops at the first mismatch. The coordinates are written before std::hex, which then
        // holds for both colours.
        return ::testing::AssertionFailure()
               << "pixel (" << x << ", " << y << ") is " << std::hex << zoomed.pixel(x, y)
               << ", the 1x pixel " << one.pixel(x / zoom, y / zoom);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(ZoomTest, AZoomedScreenshotRepeatsEachOneTimesPixel) {
  form_.OpenArchive(ArchivePath().string());
  // Half opacity over black turns kColour0 (200, 100, 40) into kColour0OverBlack (100, 50, 20),
  // the colour expected around the hole below.
  Control<QSlider>("TB1")->setValue(50);
  Control<QPushButton>("Button1")->click();
  // The reference has to be taken before the first zoom action; the loop then goes from zoom to
  // zoom without returning to 1x.
  const QImage one = form_.grab().toImage();
  for (int zoom : {2, 4, 8}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    Control<QAction>(("Zoom" + std::to_string(zoom)).c_str())->trigger();
    EXPECT_TRUE(Control<QAction>(("Zoom" + std::to_string(zoom)).c_str())->isChecked());
    const QImage zoomed = form_.grab().toImage();
    for (const char* picture : {"Image1", "Image2"}) {
      QWidget* control = Control<QWidget>(picture);
      EXPECT_TRUE(Repeats(Part(zoomed, control, &form_), Part(one, control, &form_), zoom))
          << picture;
    }
  }
  // The pattern's hole at 8x: a column 8 pixels wide, from x = 40.
  EXPECT_EQ(ControlPixel("Image2", kHole * 8 - 1, 4), kColour0OverBlack.name().toStdString());
  // x = 40 and 47 are the first and last screen columns of the hole; 39 and 48 belong to pattern
  // columns 4 and 6, so both edges are pinned.
  EXPECT_EQ(ControlPixel("Image2", kHole * 8, 4), "#000000");
  EXPECT_EQ(ControlPixel("Image2", kHole * 8 + 7, 4), "#000000");
  EXPECT_EQ(ControlPixel("Image2", kHole * 8 + 8, 4), kColour0OverBlack.name().toStdString());
}

TEST_F(ZoomTest, ShortcutsStepTheZoomAndCtrlZeroGoesBackToOneTimes) {
  form_.activateWindow();
  // Shortcuts go to the active window, so keys sent before the form is active could be lost.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  form_.OpenArchive(ArchivePath().string());
  // Each step starts from the zoom the one before left. Plus at 8x and minus at 1x stay where they
  // are, and the equals key zooms in like plus.
  const struct {
    Qt::Key key;
    const char* checked;
  } steps[] = {{Qt::Key_Plus, "Zoom2"}, {Qt::Key_Equal, "Zoom4"}, {Qt::Key_Plus, "Zoom8"},
               {Qt::Key_Plus, "Zoom8"}, {Qt::Key_Minus, "Zoom4"}, {Qt::Key_0, "Zoom1"},
               {Qt::Key_Minus, "Zoom1"}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.checked);
    QTest::keyClick(&form_, step.key, Qt::ControlModifier);
    EXPECT_TRUE(Control<QAction>(step.checked)->isChecked());
  }
  // At 2x, x = 13 would fall in pattern column 13 / 2 = 6, which is opaque, so black shows the
  // picture itself is back at 1x and not just the menu.
  EXPECT_EQ(ControlPixel("Image1", kWidth0 + 1, 2), "#000000") << "back at 1x the pattern ends";
}

// An indexed image of that size whose pixel (x, y) is entry (x + 3y) % 256,
// saved in the test's folder and opened.
QImage OpenImage(MainForm& form, const std::filesystem::path& folder, int width, int height) {
  QImage image(width, height, QImage::Format_Indexed8);
  QList<QRgb> colours;
  // Red alone differs for each i, so a colour identifies its entry. The mask keeps blue within a
  // byte: i = 100 gives 700, stored as 188.
  for (int i = 0; i < 256; ++i) colours << qRgb(i, 255 - i, (i * 7) & 0xFF);
  image.setColorTable(colours);
  // The entry changes by 1 from column to column and by 3 from row to row, so a view that is one
  // pixel off along either axis shows another colour.
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      image.setPixel(x, y, static_cast<uint>((x + 3 * y) % 256));
  }
  const std::filesystem::path path = folder / "image.png";
  EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
  form.OpenArchive(path.string());
  return image;
}

void Wheel(QWidget* target, QPoint angle, Qt::KeyboardModifiers modifiers) {
  const QPointF inside(10, 10);
  // The angle is in eighths of a degree, so 120 is one notch of a usual wheel. The pixel delta
  // stays empty, leaving the angle as the only measure of the movement.
  QWheelEvent event(inside, target->mapToGlobal(inside), QPoint(), angle, Qt::NoButton, modifiers,
                    Qt::NoScrollPhase, false);
  // sendEvent delivers before it returns and does not take ownership, so the event may live on the
  // stack and the bars can be checked straight after.
  QApplication::sendEvent(target, &event);
}

// A 200 x 100 image at 8x outgrows both pictures: scroll bars show, and
// moving one picture's bar moves both pictures' views.
TEST_F(ZoomTest, ZoomedPicturesScrollTogether) {
  const QImage image = OpenImage(form_, folder_.path(), 200, 100);
  Control<QAction>("Zoom8")->trigger();

  // Both pictures use the same object names for their bars, so the search starts from the picture
  // and not from the form.
  auto* across1 = Control<QWidget>("Image1")->findChild<QScrollBar*>("horizontal");
  auto* across2 = Control<QWidget>("Image2")->findChild<QScrollBar*>("horizontal");
  auto* down2 = Control<QWidget>("Image2")->findChild<QScrollBar*>("vertical");
  ASSERT_TRUE(across1 && across2 && down2);
  EXPECT_TRUE(across1->isVisible());
  EXPECT_TRUE(down2->isVisible());
  // The bars count image pixels, and a partly shown column counts as shown, hence the rounding up:
  // a width of 300 would give 307 / 8 = 38 columns and a maximum of 162.
  const int viewWidth = (Control<QWidget>("Image1")->width() + 7) / 8;
  EXPECT_EQ(across1->maximum(), 200 - viewWidth);

  across2->setValue(40);
  down2->setValue(6);
  EXPECT_EQ(across1->value(), 40);
  for (const char* picture : {"Image1", "Image2"}) {
    SCOPED_TRACE(picture);
    // With the view starting at (40, 6), screen pixel (3, 3) lies in the first square. Below, (47,
    // 16) is 47 / 8 = 5 columns and 16 / 8 = 2 rows further on, image pixel (45, 8).
    EXPECT_EQ(ControlPixel(picture, 3, 3), QColor(image.pixel(40, 6)).name().toStdString());
    EXPECT_EQ(ControlPixel(picture, 8 * 5 + 7, 8 * 2),
              QColor(image.pixel(45, 8)).name().toStdString());
  }

  // At 1x the image fits its frames, so the bars hide and the view has to return to the top left
  // corner, or (3, 3) would show a scrolled pixel.
  Control<QAction>("Zoom1")->trigger();
  EXPECT_FALSE(across1->isVisible());
  EXPECT_FALSE(down2->isVisible());
  EXPECT_EQ(ControlPixel("Image1", 3, 3), QColor(image.pixel(3, 3)).name().toStdString());
}

// 800 x 600 outgrows the frames at 1x already.
TEST_F(ZoomTest, ALargeImageScrollsAtOneTimesByTheBarsAndTheWheel) {
  const QImage image = OpenImage(form_, folder_.path(), 800, 600);
  QWidget* image1 = Control<QWidget>("Image1");
  auto* across = image1->findChild<QScrollBar*>("horizontal");
  auto* down = image1->findChild<QScrollBar*>("vertical");
  ASSERT_TRUE(across && down);
  EXPECT_TRUE(across->isVisible());
  EXPECT_TRUE(down->isVisible());
  // One image pixel is one screen pixel here, so the range needs no rounding.
  EXPECT_EQ(across->maximum(), 800 - image1->width());
  EXPECT_EQ(down->maximum(), 600 - image1->height());

  // One notch moves the system's number of wheel lines at 8 pixels each: 3 lines make 24 pixels.
  const int line = QApplication::wheelScrollLines() * 8;
  Wheel(image1, {0, -120}, Qt::NoModifier);
  EXPECT_EQ(down->value(), line);
  // Shift turns the vertical wheel sideways; two notches move twice the distance and leave the
  // vertical bar alone.
  Wheel(image1, {0, -240}, Qt::ShiftModifier);
  EXPECT_EQ(across->value(), 2 * line);
  Wheel(Control<QWidget>("Image2"), {0, 120}, Qt::NoModifier);
  EXPECT_EQ(down->value(), 0) << "the other picture's wheel scrolls both";
  // The view now starts 2 * line across and 0 down, so screen pixel (3, 3) is image pixel (2 *
  // line + 3, 3).
  const std::string seen = QColor(image.pixel(2 * line + 3, 3)).name().toStdString();
  EXPECT_EQ(ControlPixel("Image1", 3, 3), seen);
  EXPECT_EQ(ControlPixel("Image2", 3, 3), seen);

  Wheel(image1, {0, 120}, Qt::ControlModifier);
  EXPECT_TRUE(Control<QAction>("Zoom2")->isChecked());
  Wheel(image1, {0, -120}, Qt::ControlModifier);
  EXPECT_TRUE(Control<QAction>("Zoom1")->isChecked());
}

}  // namespace
}  // namespace tintora::qt::testing

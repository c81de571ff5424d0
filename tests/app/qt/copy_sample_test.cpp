// 編集(E) → 見本をコピー(C) through the desktop clipboard: the ROP sample comes
// back from QClipboard at one pixel per surface pixel, also when zoomed.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/qt/desktop_clipboard.h"
#include "app/qt/picture_box.h"
#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

using CopySampleTest = QtFormTest;

TEST_F(CopySampleTest, TheSampleComesBackFromTheDesktopClipboard) {
  const DesktopClipboard installed;
  QGuiApplication::clipboard()->clear();
  form_.OpenArchive(ArchivePath().string());
  Control<QSlider>("TB1")->setValue(50);
  Control<QPushButton>("Button1")->click();
  Control<QAction>("Zoom4")->trigger();

  Control<QAction>("CopySample1")->trigger();
  const QImage copied = QGuiApplication::clipboard()->image();
  auto* sample = Control<PictureBox>("Image2");
  EXPECT_EQ(copied.size(),
            QSize((sample->BitmapWidth() + 3) / 4, (sample->BitmapHeight() + 3) / 4));
  EXPECT_EQ(copied.pixelColor(2, 2), kColour0OverBlack);
  EXPECT_EQ(copied.pixelColor(kHole, 2), QColor(Qt::black));
  EXPECT_EQ(copied.pixelColor(kWidth0 - 1, kHeight0 - 1), kColour0OverBlack);
  EXPECT_EQ(copied.pixelColor(kWidth0, 2), QColor(Qt::black));
  EXPECT_EQ(copied.pixelColor(2, kHeight0), QColor(Qt::black));
}

// Ctrl+C copies the sample wherever the focus is, unless the focus is in a
// text box with text selected: that text is copied instead.
TEST_F(CopySampleTest, CtrlCCopiesTheSampleUnlessTextIsSelected) {
  const DesktopClipboard installed;
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  form_.OpenArchive(ArchivePath().string());
  for (const char* focus : {"Edit1", "Edit2", "Button1"}) {
    SCOPED_TRACE(focus);
    QGuiApplication::clipboard()->clear();
    Control<QWidget>(focus)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->image().pixelColor(2, 2), kColour0) << focus;
  }
  auto* edit2 = Control<QLineEdit>("Edit2");
  edit2->setFocus();
  edit2->selectAll();
  QTest::keyClick(edit2, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("100"));
}

}  // namespace
}  // namespace tintora::qt::testing

// 編集(E) → 見本をコピー(C) through the desktop clipboard: the pattern's part of
// the ROP sample comes back from QClipboard at one pixel per surface pixel,
// also when zoomed.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include "app/qt/desktop_clipboard.h"
#include "modal_watcher.h"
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
  EXPECT_EQ(copied.size(), QSize(kWidth0, kHeight0)) << "the pattern's rectangle, not the frame";
  EXPECT_EQ(copied.pixelColor(2, 2), kColour0OverBlack);
  EXPECT_EQ(copied.pixelColor(kHole, 2), QColor(Qt::black));
  EXPECT_EQ(copied.pixelColor(kWidth0 - 1, kHeight0 - 1), kColour0OverBlack);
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

TEST_F(CopySampleTest, TheSampleIsSavedAsAPngOfThePatternsRectangle) {
  form_.OpenArchive(ArchivePath().string());
  Control<QSlider>("TB1")->setValue(50);
  Control<QPushButton>("Button1")->click();
  const QString path = QString::fromStdString((folder_.path() / "sample.png").string());
  ModalWatcher answer([&path](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    static_cast<QDialog*>(dialog)->accept();  // public on the base
  });
  Control<QAction>("SaveSample1")->trigger();
  const QImage saved(path);
  EXPECT_EQ(saved.size(), QSize(kWidth0, kHeight0));
  EXPECT_EQ(saved.pixelColor(2, 2), kColour0OverBlack);
  EXPECT_EQ(saved.pixelColor(kHole, 2), QColor(Qt::black));
}

}  // namespace
}  // namespace tintora::qt::testing

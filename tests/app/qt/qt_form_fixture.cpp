/*
 * Shows a form that starts with empty saved lists, supplies one test archive on demand, and reads
 * single pixels from grabbed pictures of a control or of the window.
 */
#include "qt_form_fixture.h"

#include <QTest>

#include "app/qt/recent_files.h"
#include "app/qt/sheet_choices.h"
#include "test_archive.h"

namespace tintora::qt::testing {

QtFormTest::NoRecentFiles::NoRecentFiles() {
  // This member is declared before form_, so the saved lists are emptied before the form is
  // constructed.
  SaveRecentFiles({});
  SaveSheetChoices({});
}

QtFormTest::QtFormTest(BoxMode boxes) : form_(boxes) {
  form_.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&form_));
}

std::filesystem::path QtFormTest::ArchivePath() {
  const std::filesystem::path path = folder_.path() / "test.dar";
  // Written on the first call only; later calls in the same test return the same file untouched.
  if (!std::filesystem::exists(path)) WriteTestArchive(path);
  return path;
}

std::string QtFormTest::ControlPixel(const char* control, int x, int y) {
  return Control<QWidget>(control)->grab().toImage().pixelColor(x, y).name().toStdString();
}

std::string QtFormTest::WindowPixel(const char* control, int x, int y) {
  const QPoint place = Control<QWidget>(control)->mapTo(&form_, QPoint(x, y));
  return form_.grab().toImage().pixelColor(place).name().toStdString();
}

}  // namespace tintora::qt::testing

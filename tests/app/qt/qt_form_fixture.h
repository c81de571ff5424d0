// A test with the real Qt form, shown on the off-screen platform, and a
// folder of its own for files.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>
#include <filesystem>
#include <string>

#include "app/qt/main_form.h"
#include "support/temp_dir.h"

namespace tintora::qt::testing {

class QtFormTest : public ::testing::Test {
 protected:
  explicit QtFormTest(BoxMode boxes = BoxMode::StandardError);

  // The control of that object name; fails the test when there is none.
  template <class Widget>
  Widget* Control(const char* name) {
    auto* widget = form_.findChild<Widget*>(QString::fromUtf8(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  // The test archive, written into the test's folder.
  std::filesystem::path ArchivePath();
  // Pixel (x, y) of a control as "#rrggbb", in a picture of the control
  // alone: it shows what the handlers left there, since the form's own
  // painting (which redraws the preview) does not run.
  std::string ControlPixel(const char* control, int x, int y);
  // The same in a picture of the whole window, after the form has painted.
  std::string WindowPixel(const char* control, int x, int y);

  kelvo::testing::TempDir folder_;
  // Each test's form starts without recent files or sheet choices.
  struct NoRecentFiles {
    NoRecentFiles();
  } noRecentFiles_;
  MainForm form_;
};

// The same with the boxes shown modally, as the user meets them.
class ModalFormTest : public QtFormTest {
 protected:
  ModalFormTest() : QtFormTest(BoxMode::Modal) {}
};

}  // namespace tintora::qt::testing

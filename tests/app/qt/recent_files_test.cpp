// The recent files under ファイル（F）: listed newest first, kept for the next
// run, and a missing one dropped with a message.
#include <QAction>
#include <QString>
#include <filesystem>

#include "modal_watcher.h"
#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

class RecentFilesTest : public QtFormTest {
 protected:
  RecentFilesTest() : QtFormTest(BoxMode::Modal) {}

  // Items count from 1. A missing action and a hidden one both give an empty string, so callers
  // can test for "not listed" in one way. The form is a parameter because one test asks a second
  // form.
  QString Caption(MainForm& form, int item) {
    auto* action = form.findChild<QAction*>(QStringLiteral("RecentFile%1").arg(item));
    return action && action->isVisible() ? action->text() : QString();
  }
};

TEST_F(RecentFilesTest, OpenedFilesAreListedNewestFirstAndKeptForTheNextRun) {
  EXPECT_EQ(Caption(form_, 1), QString());
  EXPECT_FALSE(Control<QAction>("N4")->isVisible()) << "no separator for an empty list";
  // An ampersand marks the access key in menu text, so the one in this name must appear doubled,
  // as "R&&D.dar", while the one in "(&1)" stays single.
  const std::filesystem::path second = folder_.path() / "R&D.dar";
  WriteTestArchive(second);
  form_.OpenArchive(ArchivePath().string());
  form_.OpenArchive(second.string());
  const QString folder = QString::fromStdString(folder_.path().string());
  EXPECT_EQ(Caption(form_, 1), QStringLiteral("R&&D.dar - ") + folder + QStringLiteral("(&1)"));
  EXPECT_EQ(Caption(form_, 2), QStringLiteral("test.dar - ") + folder + QStringLiteral("(&2)"));
  EXPECT_EQ(Caption(form_, 3), QString());
  EXPECT_TRUE(Control<QAction>("N4")->isVisible());

  // The second form is made while the first is still open, so the list must have been stored when
  // the files were opened, not when the window closed.
  MainForm next(BoxMode::StandardError);
  EXPECT_EQ(Caption(next, 1), Caption(form_, 1));
  EXPECT_EQ(Caption(next, 2), Caption(form_, 2));
}

TEST_F(RecentFilesTest, ChoosingOneOpensItAndAMissingOneIsDroppedWithAMessage) {
  const std::filesystem::path gone = folder_.path() / "gone.dar";
  WriteTestArchive(gone);
  form_.OpenArchive(gone.string());
  // Opened second, so the test archive is item 1 and the file about to be removed is item 2.
  form_.OpenArchive(ArchivePath().string());
  std::filesystem::remove(gone);
  BoxRecorder boxes;

  Control<QAction>("RecentFile2")->trigger();
  // One warning is expected, not the two boxes that a failed open command shows.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Warning);
  EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QString::fromStdString(gone.string()) + u'\n'))
      << boxes.Boxes()[0].text.toStdString();
  EXPECT_EQ(Caption(form_, 2), QString());
  EXPECT_EQ(ControlPixel("Image1", 2, 2), kColour0.name().toStdString())
      << "the open archive stays";

  // The remaining file is still item 1 and opens without a further box, so the count stays at one.
  Control<QAction>("RecentFile1")->trigger();
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(ControlPixel("Image1", 2, 2), kColour0.name().toStdString());
}

}  // namespace
}  // namespace tintora::qt::testing

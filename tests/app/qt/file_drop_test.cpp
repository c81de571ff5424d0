// Files dropped on the window open as the open command opens them, with the
// same boxes; drags without a local file are refused.
#include <QApplication>
#include <QDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <memory>
#include <vector>

#include "modal_watcher.h"
#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

// Boxes are shown modally here, unlike the base fixture's default, so that BoxRecorder can see and
// answer them.
class FileDropTest : public QtFormTest {
 protected:
  FileDropTest() : QtFormTest(BoxMode::Modal) {}

  // Drags the data over a picture and drops it, and lets the window open
  // what it took; true when it took it.
  bool Drop(const QMimeData& data) {
    // The events go to a child widget, as a real drag over the picture would. Qt offers the drag
    // to the parents until one accepts it and then sends the drop to that widget, so the enter
    // event has to come first.
    QWidget* target = Control<QWidget>("Image1");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A refused drag never gets a drop, so the drop event is not sent.
    if (!enter.isAccepted()) return false;
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // Runs what the drop handler left for the event loop, so that the pictures and boxes can be
    // checked as soon as Drop returns.
    QApplication::processEvents();
    return drop.isAccepted();
  }
};

// Keeps the order of the paths, which matters when several files are dropped. In a call such as
// Drop(*Files(...)) the returned data lives until the whole expression ends, so it outlasts both
// events.
std::unique_ptr<QMimeData> Files(const std::vector<std::filesystem::path>& paths) {
  QList<QUrl> urls;
  for (const auto& path : paths) urls << QUrl::fromLocalFile(QString::fromStdString(path.string()));
  auto data = std::make_unique<QMimeData>();
  data->setUrls(urls);
  return data;
}

TEST_F(FileDropTest, ADroppedArchiveOrImageOpens) {
  BoxRecorder boxes;
  int sheetDialogs = 0;
  // Only the sheet dialog is accepted and counted here; a message box would be left to the
  // recorder, whose list must stay empty.
  const ModalWatcher acceptSheet([&sheetDialogs](QWidget* modal) {
    if (auto* dialog = qobject_cast<QDialog*>(modal); dialog && modal->objectName() == "sheetDialog") {
      ++sheetDialogs;
      dialog->accept();
    }
  });
  ASSERT_TRUE(Drop(*Files({ArchivePath()})));
  EXPECT_EQ(ControlPixel("Image1", 2, 2), kColour0.name().toStdString());
  EXPECT_EQ(ControlPixel("Image2", kHole, 2), "#000000");

  // The image is 3 by 2 with every pixel set to index 1. Its last pixel, (2, 1), must therefore
  // show kColour1, while (3, 1) lies just outside and must be black, with nothing left of the
  // larger archive picture.
  QImage image(3, 2, QImage::Format_Indexed8);
  image.setColorTable({qRgb(0, 0, 0), kColour1.rgb()});
  image.fill(1);
  const std::filesystem::path png = folder_.path() / "blue.png";
  ASSERT_TRUE(image.save(QString::fromStdString(png.string()), "PNG"));
  ASSERT_TRUE(Drop(*Files({png, ArchivePath()}))) << "the first of several files is opened";
  EXPECT_EQ(ControlPixel("Image1", 2, 1), kColour1.name().toStdString());
  EXPECT_EQ(ControlPixel("Image1", 3, 1), "#000000");
  EXPECT_EQ(sheetDialogs, 1) << "an image asks how it opens; an archive does not";
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FileDropTest, ADroppedFileThatFailsShowsTheOpenCommandsBoxes) {
  BoxRecorder boxes;
  // The drop is taken although the file does not exist: a local URL is enough, and the failure
  // shows only when the file is opened.
  ASSERT_TRUE(Drop(*Files({folder_.path() / "missing.dar"})));
  // Stops the test on a wrong count, because the lines below index both boxes.
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Kelvo Error"));
  EXPECT_EQ(boxes.Boxes()[1],
            (ShownBox{QMessageBox::NoIcon, QStringLiteral("ERR"),
                      QStringLiteral("DAR read Err\n"), QMessageBox::Ok | QMessageBox::Cancel}));
}

// The text looks like a file name but carries no URL, and the second drag has a URL that is not a
// local file. Drop returns false for both.
TEST_F(FileDropTest, DragsWithoutALocalFileAreRefused) {
  QMimeData text;
  text.setText(QStringLiteral("test.dar"));
  EXPECT_FALSE(Drop(text));
  QMimeData remote;
  remote.setUrls({QUrl(QStringLiteral("https://example.invalid/test.dar"))});
  EXPECT_FALSE(Drop(remote));
}

}  // namespace
}  // namespace tintora::qt::testing

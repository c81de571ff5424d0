// The open and save dialogs as the tool buttons run them.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "modal_watcher.h"
#include "test_archive.h"
#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

using DialogsTest = QtFormTest;

// The file names the dialog lists in its folder, once its model has read it.
std::vector<std::string> Listed(QFileDialog* dialog, const QString& folder) {
  // The dialog's own model is read, not the folder on disk, so the names come back as the dialog's
  // name filter leaves them.
  auto* model = dialog->findChild<QFileSystemModel*>();
  const QModelIndex parent = model->index(folder);
  std::vector<std::string> names;
  // The model reads the folder on another thread; give it time to report.
  for (int wait = 0; wait < 100 && names.empty(); ++wait) {
    // qWait keeps the event loop running, which the model needs to deliver what its thread has
    // read. The loop ends after the first round that finds a name; a folder with nothing to list
    // takes all 100 rounds, about two seconds, and gives an empty list.
    QTest::qWait(20);
    for (int row = 0; row < model->rowCount(parent); ++row) {
      const QModelIndex index = model->index(row, 0, parent);
      // A file system model can keep rows its name filter rejects and merely disable them, so a
      // row counts only when it is enabled.
      if (model->flags(index) & Qt::ItemIsEnabled)
        names.push_back(index.data().toString().toStdString());
    }
  }
  // Sorted so that the expected list does not depend on the order in which the model holds its
  // rows.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DialogsTest, OpenDialogListsArchivesOfEitherCaseAndCancelsCleanly) {
  // Two names differ in the case of the extension and must both be listed; the other two must be
  // filtered out.
  for (const char* name : {"a.DAR", "b.dar", "c.txt", "d.ROP"}) {
    kelvo::testing::WriteFileBytes(folder_.path() / name, {0});
  }
  const QString folder = QString::fromStdString(folder_.path().string());
  // Both variables are filled from inside the dialog's event loop and checked after click()
  // returns, so they are declared before the watcher that refers to them.
  std::vector<std::string> listed;
  QString filter;
  ModalWatcher answer([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    filter = dialog->selectedNameFilter();
    dialog->setDirectory(folder);
    listed = Listed(dialog, folder);
    dialog->reject();
  });
  Control<QToolButton>("ToolButton1")->click();
  EXPECT_EQ(listed, (std::vector<std::string>{"a.DAR", "b.dar"}));
  EXPECT_TRUE(filter.startsWith(QStringLiteral("DARファイル名(*.DAR)"))) << filter.toStdString();
}

// The classic rule: a name typed without an extension gets the default one.
TEST_F(DialogsTest, SaveDialogAddsRopToANameWithoutExtension) {
  // Each pair is the typed name and the file that must then exist. In "sub.dir/table" the only dot
  // belongs to the folder, so the name still counts as having no extension and becomes
  // "sub.dir/table.ROP".
  const std::vector<std::pair<const char*, const char*>> cases{
      {"table", "table.ROP"}, {"table.bin", "table.bin"}, {"sub.dir/table", "sub.dir/table.ROP"}};
  std::filesystem::create_directory(folder_.path() / "sub.dir");
  for (const auto& [typed, saved] : cases) {
    SCOPED_TRACE(typed);
    // The init-capture gives the lambda a plain copy of the pointer, since not every compiler lets
    // a lambda capture a structured binding directly.
    ModalWatcher answer([&, typed = typed](QWidget* modal) {
      auto* dialog = qobject_cast<QFileDialog*>(modal);
      ASSERT_NE(dialog, nullptr);
      dialog->setDirectory(QString::fromStdString(folder_.path().string()));
      // Typed, as the user does: selectFile leaves a focused name box alone.
      dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
          ->setText(QString::fromUtf8(typed));
      // accept() is virtual, so the call through the base still runs the file dialog's own
      // handling of the typed name.
      static_cast<QDialog*>(dialog)->accept();  // public on the base
    });
    Control<QToolButton>("ToolButton2")->click();
    // file_size throws when there is no such file, so this line checks the name as well as the
    // size.
    EXPECT_EQ(std::filesystem::file_size(folder_.path() / saved), 65536u);
  }
}

// Where each dialog starts: its folder, and the file name it suggests.
struct Start {
  QString folder;
  // selectedFiles() gives absolute paths, so a suggested name is compared together with its
  // folder.
  QStringList selected;
};

// The command must not return before its dialog has closed, because the answer writes into a local
// variable. If no dialog shows, both fields stay empty and the caller's comparison fails.
Start StartOf(const std::function<void()>& run) {
  Start start;
  ModalWatcher answer([&start](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    start = {dialog->directory().absolutePath(), dialog->selectedFiles()};
    dialog->reject();
  });
  run();
  return start;
}

TEST_F(DialogsTest, DialogsStartInTheOpenFilesFolderAndSuggestItsName) {
  // Returns a callable instead of clicking at once, so that StartOf can set up its watcher first.
  const auto button = [this](const char* name) {
    return [this, name] { Control<QToolButton>(name)->click(); };
  };
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  const QString first = StartOf(button("ToolButton1")).folder;
  // With no file open, the pictures folder and the home folder are both accepted, since the
  // platform may report no pictures folder.
  EXPECT_TRUE(first == QDir::homePath() || (!pictures.isEmpty() && first == pictures))
      << first.toStdString();

  const std::filesystem::path art = folder_.path() / "art";
  std::filesystem::create_directory(art);
  WriteTestArchive(art / "walk.dar");
  form_.OpenArchive((art / "walk.dar").string());
  const QString folder = QString::fromStdString(art.string());
  EXPECT_EQ(StartOf(button("ToolButton1")).folder, folder);
  const Start save = StartOf(button("ToolButton2"));
  EXPECT_EQ(save.folder, folder);
  // The archive's extension is replaced, not added to: walk.dar suggests walk.ROP.
  EXPECT_EQ(save.selected, QStringList{folder + QStringLiteral("/walk.ROP")});
  const Start sample = StartOf([this] { Control<QAction>("SaveSample1")->trigger(); });
  EXPECT_EQ(sample.selected, QStringList{folder + QStringLiteral("/walk_0.png")});
}

}  // namespace
}  // namespace tintora::qt::testing

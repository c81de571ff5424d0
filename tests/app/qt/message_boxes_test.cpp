// The boxes a user sees: the library's own error report, the tool's
// messages, and the commands of the menu and the tool bar.
#include <QAction>
#include <QFileDialog>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "modal_watcher.h"
#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

TEST_F(ModalFormTest, FailedOpenShowsTheLibraryErrorThenDarReadErr) {
  BoxRecorder boxes;
  form_.OpenArchive((folder_.path() / "missing.dar").string());
  ASSERT_EQ(boxes.Boxes().size(), 2u);
  EXPECT_EQ(boxes.Boxes()[0].icon, QMessageBox::Critical);
  EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Kelvo Error"));
  EXPECT_EQ(boxes.Boxes()[0].buttons, QMessageBox::Ok);
  // The caption passed is "ERR\n"; the title bar would show its line feed as a box.
  EXPECT_EQ(boxes.Boxes()[1],
            (ShownBox{QMessageBox::NoIcon, QStringLiteral("ERR"), QStringLiteral("DAR read Err\n"),
                      QMessageBox::Ok | QMessageBox::Cancel}));
}

// Each command names what it should bring up: a message box's caption, or
// the accept mode of a file dialog; the answer closes it.
struct Command {
  const char* what;
  std::function<void()> run;
  // Only the beginning is compared, so a box may say more after it.
  QString shows;
};

QString Shown(QWidget* modal) {
  if (auto* box = qobject_cast<QMessageBox*>(modal)) {
    // The click doesn't destroy the box: its event loop ends only after this function returns, so
    // title and text can still be read. The dialog's mode below is read after reject() for the
    // same reason.
    box->button(QMessageBox::Ok)->click();
    return box->windowTitle() + QStringLiteral(": ") + box->text();
  }
  auto* dialog = qobject_cast<QFileDialog*>(modal);
  dialog->reject();
  return dialog->acceptMode() == QFileDialog::AcceptOpen ? QStringLiteral("open dialog")
                                                         : QStringLiteral("save dialog");
}

TEST_F(ModalFormTest, MenuItemsAndToolButtonsRunTheirCommands) {
  const auto item = [this](const char* name) {
    // The control is looked up when the command runs; the name is a literal, so the pointer kept
    // here stays valid.
    return [this, name] { Control<QAction>(name)->trigger(); };
  };
  const auto button = [this](const char* name) {
    return [this, name] { Control<QToolButton>(name)->click(); };
  };
  const std::vector<Command> commands{
      {"Close1", item("Close1"), QStringLiteral("open dialog")},
      {"ToolButton1", button("ToolButton1"), QStringLiteral("open dialog")},
      {"Save1", item("Save1"), QStringLiteral("save dialog")},
      {"ToolButton2", button("ToolButton2"), QStringLiteral("save dialog")},
      {"N1", item("N1"), QStringLiteral("Tintora: TINTORA Ver1.04 \n\n")},
  };
  for (const Command& command : commands) {
    SCOPED_TRACE(command.what);
    QString shown;
    // run() blocks in the modal widget's loop until the watcher has answered, so shown is set when
    // it returns. If nothing came up, it stays empty and the check fails.
    ModalWatcher answer([&shown](QWidget* modal) { shown = Shown(modal); });
    command.run();
    EXPECT_TRUE(shown.startsWith(command.shows)) << shown.toStdString();
  }
  EXPECT_TRUE(form_.isVisible());
  // Exit1 goes last because it hides the form.
  Control<QAction>("Exit1")->trigger();
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
}  // namespace tintora::qt::testing

// The window's caption names the open file, and the keys run the commands
// their menu items show.
#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "modal_watcher.h"
#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

using FormWindowTest = QtFormTest;

TEST_F(FormWindowTest, TheCaptionIsTheOpenFilesNameAndTintora) {
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("Tintora"));
  form_.OpenArchive(ArchivePath().string());
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("test.dar - Tintora"));
}

TEST_F(FormWindowTest, KeysRunTheirCommandsAndTheMenusShowThem) {
  form_.OpenArchive(ArchivePath().string());
  // Exit1 is not in the table because its key hides the window, which the other keys need; it is
  // tried last.
  const struct {
    const char* item;
    Qt::Key key;
  } items[] = {{"Close1", Qt::Key_O}, {"Save1", Qt::Key_S}, {"Zoom2", Qt::Key_2},
               {"Zoom4", Qt::Key_4},  {"Zoom8", Qt::Key_8}, {"Zoom1", Qt::Key_1}};
  for (const auto& item : items) {
    SCOPED_TRACE(item.item);
    QAction* action = Control<QAction>(item.item);
    EXPECT_EQ(action->shortcut(), QKeySequence(Qt::CTRL | item.key)) << "the menu shows it";
    int triggered = 0;
    const auto counted =
        QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });
    // Only the open and save keys bring up a dialog to reject; during the zoom keys this watcher
    // has nothing to answer.
    ModalWatcher answer([](QWidget* modal) { qobject_cast<QFileDialog*>(modal)->reject(); });
    // A dialog closed before leaves no window active.
    form_.activateWindow();
    // Shortcuts are matched against the active window, so the key would be lost if it were sent
    // earlier.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
    QTest::keyClick(&form_, item.key, Qt::ControlModifier);
    // The connected lambda refers to this round's counter. Left connected, a later trigger of the
    // same action would write to a variable that no longer exists.
    QObject::disconnect(counted);
    EXPECT_EQ(triggered, 1);
    // One check serves both kinds of item: a zoom item must be checked after its key, while open
    // and save cannot be checked and compare false with false.
    EXPECT_EQ(action->isChecked(), action->isCheckable());
  }
  EXPECT_EQ(Control<QAction>("Exit1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  QTest::keyClick(&form_, Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(form_.isVisible());
}

}  // namespace
}  // namespace tintora::qt::testing

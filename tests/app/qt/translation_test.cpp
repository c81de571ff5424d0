// Qt's own texts in Japanese: the buttons of the boxes and the labels of the
// file dialogs, as the tool shows them.
#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <vector>

#include "modal_watcher.h"
#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

using TranslationTest = ModalFormTest;

TEST_F(TranslationTest, StandardButtonsOfTheBoxesReadJapanese) {
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("キャンセル"));
  std::vector<QString> cancels;
  ModalWatcher answer([&cancels](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    ASSERT_NE(box, nullptr);
    if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
      cancels.push_back(cancel->text());
    box->button(QMessageBox::Ok)->click();
  });
  // The library's report, then "DAR read Err" with OK and Cancel.
  form_.OpenArchive((folder_.path() / "missing.dar").string());
  EXPECT_EQ(cancels, (std::vector<QString>{QStringLiteral("キャンセル")}));
}

TEST_F(TranslationTest, TheOpenDialogsLabelsAndButtonsReadJapanese) {
  QString lookIn;
  QString fileName;
  QString accept;
  ModalWatcher answer([&](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    ASSERT_NE(dialog, nullptr);
    lookIn = dialog->findChild<QLabel*>(QStringLiteral("lookInLabel"))->text();
    fileName = dialog->findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text();
    accept = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->text();
    dialog->reject();
  });
  Control<QToolButton>("ToolButton1")->click();
  EXPECT_EQ(lookIn, QStringLiteral("アドレス:"));
  EXPECT_EQ(fileName, QStringLiteral("ファイル名(&N):"));
  EXPECT_EQ(accept, QStringLiteral("開く(&O)"));
}

}  // namespace
}  // namespace tintora::qt::testing

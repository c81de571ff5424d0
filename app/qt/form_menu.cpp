#include "app/qt/form_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace tintora::qt {
namespace {

QAction* AddItem(QMenu* menu, const char* name, const char* caption) {
  QAction* action = menu->addAction(QString::fromUtf8(caption));
  action->setObjectName(QString::fromUtf8(name));
  return action;
}

QMenu* AddMenu(QMenuBar* bar, const char* name, const char* caption) {
  QMenu* menu = bar->addMenu(QString::fromUtf8(caption));
  menu->setObjectName(QString::fromUtf8(name));
  return menu;
}

}  // namespace

Form1Menu BuildMenu(QMenuBar* bar) {
  QMenu* file1 = AddMenu(bar, "File1", "ファイル（&F）");
  QAction* close1 = AddItem(file1, "Close1", "DARファイルの読み込み(&O)");
  file1->addSeparator()->setObjectName(QStringLiteral("N3"));
  QAction* save1 = AddItem(file1, "Save1", "ROPの保存（&S）");
  file1->addSeparator()->setObjectName(QStringLiteral("N2"));
  QAction* exit1 = AddItem(file1, "Exit1", "終了（&X）");
  QMenu* help1 = AddMenu(bar, "Help1", "ヘルプ(&H)");
  QAction* n1 = AddItem(help1, "N1", "バージョン情報");
  return {.close1 = close1, .save1 = save1, .exit1 = exit1, .n1 = n1};
}

}  // namespace tintora::qt

/*
 * Builds the form's menu bar and returns the actions that other code needs to connect, show or
 * check. Nothing is connected to a handler here. Menus and actions get fixed object names, and
 * Qt's parents own them, so the returned pointers last only as long as the bar and its menus.
 */
#include "app/qt/form_menu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tintora::qt {
namespace {

// The name is for finding the action, not for display. Both strings are read as UTF-8 and copied,
// so a temporary name will do.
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
  Form1Menu built{};
  QMenu* file1 = AddMenu(bar, "File1", "ファイル（&F）");
  built.close1 = AddItem(file1, "Close1", "DARファイルの読み込み(&O)");
  built.close1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  file1->addSeparator()->setObjectName(QStringLiteral("N3"));
  built.save1 = AddItem(file1, "Save1", "ROPの保存（&S）");
  built.save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  built.saveSample1 = AddItem(file1, "SaveSample1", "見本をPNGで保存(&P)...");
  file1->addSeparator()->setObjectName(QStringLiteral("N2"));
  // The places for recent files are made once, hidden and without text, so that showing one later
  // keeps its position between the separators. Names count from 1: RecentFile1 is index 0.
  for (int i = 0; i < kRecentFileItems; ++i) {
    QAction* item = file1->addAction(QString());
    item->setObjectName(QStringLiteral("RecentFile%1").arg(i + 1));
    item->setVisible(false);
    built.recentFiles[static_cast<std::size_t>(i)] = item;
  }
  // Hidden along with the empty items, so that no extra line shows while there are no recent
  // files.
  built.recentEnd = file1->addSeparator();
  built.recentEnd->setObjectName(QStringLiteral("N4"));
  built.recentEnd->setVisible(false);
  built.exit1 = AddItem(file1, "Exit1", "終了（&X）");
  built.exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  QMenu* edit = AddMenu(bar, "EditMenu1", "編集(&E)");
  built.copySample1 = AddItem(edit, "CopySample1", "見本をコピー(&C)");
  built.copySample1->setShortcut(QKeySequence::Copy);

  QMenu* view1 = AddMenu(bar, "View1", "表示(&V)");
  // An action group is exclusive by default, so checking one zoom unchecks the others.
  auto* zooms = new QActionGroup(view1);
  // Matched to kZoomFactors by index, so the two lists must keep the same order and length.
  const char* const captions[] = {"等倍(&1)", "2倍(&2)", "4倍(&4)", "8倍(&8)"};
  for (std::size_t i = 0; i < kZoomFactors.size(); ++i) {
    const QByteArray name = "Zoom" + QByteArray::number(kZoomFactors[i]);
    QAction* item = AddItem(view1, name.constData(), captions[i]);
    item->setCheckable(true);
    // Adding the factor to Key_0 gives the digit's key, so 4 becomes Ctrl+4; this works only for
    // factors of one digit.
    item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_0 + kZoomFactors[i])));
    zooms->addAction(item);
    built.zooms[i] = item;
  }
  built.zooms[0]->setChecked(true);
  // This replaces the shortcut set in the loop, so Ctrl+1 is listed again; being first, it is the
  // one the menu shows.
  built.zooms[0]->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_1), QKeySequence(Qt::CTRL | Qt::Key_0)});
  view1->addSeparator();
  built.zoomIn1 = AddItem(view1, "ZoomIn1", "拡大(&I)");
  // Ctrl+= is Ctrl++ without Shift on keyboards that put + above =.
  built.zoomIn1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  built.zoomOut1 = AddItem(view1, "ZoomOut1", "縮小(&U)");
  built.zoomOut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
  view1->addSeparator();
  built.livePreview1 = AddItem(view1, "LivePreview1", "ライブプレビュー(&L)");
  built.livePreview1->setCheckable(true);

  QMenu* help1 = AddMenu(bar, "Help1", "ヘルプ(&H)");
  built.n1 = AddItem(help1, "N1", "バージョン情報");
  return built;
}

}  // namespace tintora::qt

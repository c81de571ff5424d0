// The form's menu bar: captions with their mnemonics ("&F": Alt+F), each
// item's object name its name in the form.
#pragma once

class QAction;
class QMenuBar;

namespace tintora::qt {

struct Form1Menu {
  QAction* close1;  // "DARファイルの読み込み(&O)"
  QAction* save1;   // "ROPの保存（&S）"
  QAction* exit1;   // "終了（&X）"
  QAction* n1;      // "バージョン情報"
};

Form1Menu BuildMenu(QMenuBar* bar);

}  // namespace tintora::qt

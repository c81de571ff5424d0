// The form's menu bar: captions with their mnemonics ("&F": Alt+F), each
// item's object name its name in the form.
#pragma once

#include <array>

class QAction;
class QMenuBar;

namespace tintora::qt {

// The zoom factors of 表示(V), in the order of its items.
inline constexpr std::array<int, 4> kZoomFactors{1, 2, 4, 8};
// How many recent files ファイル（F） can list.
inline constexpr int kRecentFileItems = 6;

// Shortcuts show beside their items.
struct Form1Menu {
  QAction* close1;       // "DARファイルの読み込み(&O)", Ctrl+O
  QAction* save1;        // "ROPの保存（&S）", Ctrl+S
  QAction* saveSample1;  // "見本をPNGで保存(&P)..."
  // The recent files, hidden while unused, then a separator hidden with them.
  std::array<QAction*, kRecentFileItems> recentFiles;
  QAction* recentEnd;
  QAction* exit1;        // "終了（&X）", Ctrl+Q
  QAction* copySample1;  // "見本をコピー(&C)", Ctrl+C
  // "等倍(&1)" (Ctrl+1, Ctrl+0), "2倍(&2)" (Ctrl+2), "4倍(&4)" (Ctrl+4),
  // "8倍(&8)" (Ctrl+8): checkable, one checked.
  std::array<QAction*, kZoomFactors.size()> zooms;
  QAction* zoomIn1;   // "拡大(&I)", Ctrl++
  QAction* zoomOut1;  // "縮小(&U)", Ctrl+-
  // "ライブプレビュー(&L)": checkable, unchecked at start.
  QAction* livePreview1;
  QAction* n1;        // "バージョン情報"
};

Form1Menu BuildMenu(QMenuBar* bar);

}  // namespace tintora::qt

/*
 * Carries the recent file list between QSettings and the menu's fixed set of items, converting
 * between UTF-8 std::string and QString on the way.
 */
#include "app/qt/recent_files.h"

#include <QAction>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace tintora::qt {
namespace {

QSettings Settings() { return QSettings(QStringLiteral("Kelvo"), QStringLiteral("Tintora")); }

const QString kKey = QStringLiteral("recentFiles");

}  // namespace

std::vector<std::string> LoadRecentFiles() {
  std::vector<std::string> fileNames;
  // A key not yet saved gives an invalid QVariant, whose string list is empty, so a first run
  // starts with no files.
  for (const QString& fileName : Settings().value(kKey).toStringList()) {
    fileNames.push_back(fileName.toStdString());
  }
  return fileNames;
}

void SaveRecentFiles(const std::vector<std::string>& fileNames) {
  QStringList list;
  for (const std::string& fileName : fileNames) list << QString::fromStdString(fileName);
  Settings().setValue(kKey, list);
}

void ListRecentFiles(const Form1Menu& menu, const std::vector<std::string>& fileNames) {
  const std::size_t shown = std::min(fileNames.size(), menu.recentFiles.size());
  for (std::size_t i = 0; i < menu.recentFiles.size(); ++i) {
    QAction* item = menu.recentFiles[i];
    item->setVisible(i < shown);
    if (i >= shown) continue;
    const QFileInfo file(QString::fromStdString(fileNames[i]));
    QString caption = file.fileName() + QStringLiteral(" - ") + file.path();
    // A path's own ampersands are no mnemonics.
    caption.replace(u'&', QStringLiteral("&&"));
    // Item 0 ends in "(&1)". The path is joined on rather than passed through arg, so a percent
    // sign in it is not taken for a place marker.
    item->setText(caption + QStringLiteral("(&%1)").arg(i + 1));
  }
  menu.recentEnd->setVisible(shown > 0);
}

}  // namespace tintora::qt

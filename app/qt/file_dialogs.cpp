#include "app/qt/file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace tintora::qt {
namespace {

// "DARファイル名(*.DAR)|*.DAR" becomes "DARファイル名(*.DAR) (*.DAR)", which a
// dialog hiding filter details shows as the description alone.
QString QtNameFilter(const QString& classicFilter) {
  const QString patterns = classicFilter.section(u'|', 1).split(u';').join(u' ');
  return classicFilter.section(u'|', 0, 0) + QStringLiteral(" (") + patterns + u')';
}

QString PicturesOrHome() {
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  return !pictures.isEmpty() && QFileInfo(pictures).isDir() ? pictures : QDir::homePath();
}

void StartAt(QFileDialog& dialog, const std::string& start) {
  const QFileInfo place(QString::fromStdString(start));
  if (start.empty()) {
    dialog.setDirectory(PicturesOrHome());
  } else if (place.isDir()) {
    dialog.setDirectory(place.filePath());
  } else {
    dialog.setDirectory(place.path());
    dialog.selectFile(place.fileName());
  }
}

// The open dialog's filters are its own; a save dialog has one filter and
// adds its suffix to a name typed without an extension.
struct Kind {
  const char* title;
  const char* filter;
  const char* suffix;
};

Kind KindOf(FileDialogKind kind) {
  switch (kind) {
    case FileDialogKind::OpenArchive:
      return {"開く", nullptr, nullptr};
    case FileDialogKind::SaveRop:
      return {"名前を付けて保存", "ROPファイル名（*.ROP）|*.ROP", "ROP"};
    case FileDialogKind::SaveSample:
      return {"見本をPNGで保存", "PNGファイル名(*.PNG)|*.PNG", "png"};
  }
  return {"", nullptr, nullptr};
}

}  // namespace

// Non-native dialogs behave the same on every desktop; their file list
// matches the filter's patterns without regard to case. The classic dialogs
// neither insist that an opened file exists nor ask before overwriting.
bool RunFileDialog(QWidget* parent, FileDialogKind kind, std::string* fileName) {
  const bool open = kind == FileDialogKind::OpenArchive;
  const Kind described = KindOf(kind);
  QFileDialog dialog(parent, QString::fromUtf8(described.title));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (open) {
    // The archive filter comes first, as the classic dialog's only one did.
    dialog.setNameFilters(
        {QtNameFilter(QStringLiteral("DARファイル名(*.DAR)|*.DAR")),
         QtNameFilter(QStringLiteral("画像ファイル名(*.BMP;*.PNG)|*.BMP;*.PNG"))});
  } else {
    dialog.setNameFilter(QtNameFilter(QString::fromUtf8(described.filter)));
    dialog.setDefaultSuffix(QString::fromUtf8(described.suffix));
  }
  StartAt(dialog, *fileName);
  if (dialog.exec() != QDialog::Accepted) return false;
  *fileName = dialog.selectedFiles().value(0).toStdString();
  return true;
}

}  // namespace tintora::qt

#include "app/qt/file_dialogs.h"

#include <QFileDialog>

namespace tintora::qt {
namespace {

// "DARファイル名(*.DAR)|*.DAR" becomes "DARファイル名(*.DAR) (*.DAR)", which a
// dialog hiding filter details shows as the description alone.
QString QtNameFilter(const QString& classicFilter) {
  const QString patterns = classicFilter.section(u'|', 1).split(u';').join(u' ');
  return classicFilter.section(u'|', 0, 0) + QStringLiteral(" (") + patterns + u')';
}

}  // namespace

// Non-native dialogs behave the same on every desktop; their file list
// matches the filter's patterns without regard to case. The classic dialogs
// neither insist that an opened file exists nor ask before overwriting.
bool RunFileDialog(QWidget* parent, FileDialogKind kind, std::string* fileName) {
  const bool open = kind == FileDialogKind::OpenArchive;
  QFileDialog dialog(parent, open ? QStringLiteral("開く") : QStringLiteral("名前を付けて保存"));
  dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails |
                    QFileDialog::DontConfirmOverwrite);
  dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  if (open) {
    // The archive filter comes first, as the classic dialog's only one did.
    dialog.setNameFilters({QtNameFilter(QStringLiteral("DARファイル名(*.DAR)|*.DAR")),
                           QtNameFilter(QStringLiteral("画像ファイル名(*.BMP;*.PNG)|*.BMP;*.PNG"))});
  } else {
    dialog.setNameFilter(QtNameFilter(QStringLiteral("ROPファイル名（*.ROP）|*.ROP")));
    dialog.setDefaultSuffix(QStringLiteral("ROP"));
  }
  if (dialog.exec() != QDialog::Accepted) return false;
  *fileName = dialog.selectedFiles().value(0).toStdString();
  return true;
}

}  // namespace tintora::qt

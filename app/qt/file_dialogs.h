// The open and save dialogs. Their filters are given the classic way,
// "description|pattern"; the open dialog offers archives, then images. The dialogs match patterns regardless of case, as
// the classic ones did, so that "x.dar" is listed beside "X.DAR".
#pragma once

#include <string>

class QWidget;

namespace tintora::qt {

enum class FileDialogKind { OpenArchive, SaveRop };

// Runs the dialog modally; true when the user confirmed, with the chosen
// path in UTF-8 (possibly empty) in *fileName.
bool RunFileDialog(QWidget* parent, FileDialogKind kind, std::string* fileName);

}  // namespace tintora::qt

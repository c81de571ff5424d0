// The open and save dialogs. Their filters are given the classic way,
// "description|pattern"; the open dialog offers archives, then images. The
// dialogs match patterns regardless of case, as the classic ones did, so that
// "x.dar" is listed beside "X.DAR".
#pragma once

#include <string>

class QWidget;

namespace tintora::qt {

enum class FileDialogKind { OpenArchive, SaveRop, SaveSample };

// Runs the dialog modally; true when the user confirmed, with the chosen
// path in UTF-8 (possibly empty) in *fileName. On entry *fileName is where
// the dialog starts: a folder, a file to suggest (in its folder), or empty
// for the user's pictures folder, else the home folder.
bool RunFileDialog(QWidget* parent, FileDialogKind kind, std::string* fileName);

}  // namespace tintora::qt

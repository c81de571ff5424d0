// The tool's own small dialog asked as an image opens: its cell size (none:
// the image is one pattern) and its transparent colour.
#pragma once

#include <QDialog>

#include "app/sheet_choice.h"

class QComboBox;
class QSpinBox;

namespace tintora::qt {

class SheetDialog : public QDialog {
 public:
  // Starts from `choice`; the caption names the file.
  SheetDialog(QWidget* parent, const QString& fileName, const SheetChoice& choice);
  SheetChoice Choice() const;

 private:
  QSpinBox* cellWidth_;
  QSpinBox* cellHeight_;
  QComboBox* transparent_;
  QSpinBox* index_;
};

// Runs the dialog modally; true when confirmed, with the answer in *choice.
bool RunSheetDialog(QWidget* parent, const QString& fileName, SheetChoice* choice);

}  // namespace tintora::qt

/*
 * Builds a form from a SheetChoice and reads the widgets back into a new one when asked.
 * RunSheetDialog ties the two together: it shows the dialog modally and copies the answer out
 * after confirmation. The widgets are children of the dialog and are deleted with it, so the
 * answer must be read while the dialog still exists.
 */
#include "app/qt/sheet_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "kelvo/pattern/decoded_image.h"

namespace tintora::qt {
namespace {

// A side of 0 is the whole image's.
QSpinBox* CellSide(QWidget* parent, const char* name, std::int32_t value) {
  auto* box = new QSpinBox(parent);
  box->setObjectName(QString::fromUtf8(name));
  box->setRange(0, kelvo::image::kMaxImageSide);
  // QSpinBox shows this text in place of its minimum, so it stands for 0 only while the range
  // starts at 0.
  box->setSpecialValueText(QStringLiteral("なし"));
  box->setSuffix(QStringLiteral(" ピクセル"));
  // Must follow setRange: a new QSpinBox stops at 99, so a saved side of 128 would be cut to 99.
  box->setValue(value);
  return box;
}

}  // namespace

SheetDialog::SheetDialog(QWidget* parent, const QString& fileName, const SheetChoice& choice)
    : QDialog(parent),
      cellWidth_(CellSide(this, "cellWidth", choice.cellWidth)),
      cellHeight_(CellSide(this, "cellHeight", choice.cellHeight)),
      transparent_(new QComboBox(this)),
      index_(new QSpinBox(this)) {
  setObjectName(QStringLiteral("sheetDialog"));
  setWindowTitle(fileName + QStringLiteral(" を開く"));
  // In the order of TransparentColour.
  transparent_->setObjectName(QStringLiteral("transparent"));
  transparent_->addItems({QStringLiteral("なし"), QStringLiteral("パレット番号"),
                          QStringLiteral("右下のピクセル"), QStringLiteral("アルファチャンネル")});
  transparent_->setCurrentIndex(static_cast<int>(choice.transparent));
  index_->setObjectName(QStringLiteral("transparentIndex"));
  index_->setRange(0, 255);
  index_->setValue(choice.index);
  // Set by hand because the connection below is not yet made when setCurrentIndex runs.
  index_->setEnabled(choice.transparent == TransparentColour::PaletteIndex);
  connect(transparent_, &QComboBox::currentIndexChanged, index_, [this](int kind) {
    index_->setEnabled(kind == static_cast<int>(TransparentColour::PaletteIndex));
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QFormLayout(this);
  layout->addRow(QStringLiteral("セルの幅(&W):"), cellWidth_);
  layout->addRow(QStringLiteral("セルの高さ(&H):"), cellHeight_);
  layout->addRow(QStringLiteral("透明色(&T):"), transparent_);
  layout->addRow(QStringLiteral("パレット番号(&P):"), index_);
  layout->addRow(buttons);
}

SheetChoice SheetDialog::Choice() const {
  // The index is returned for the other kinds too, so a number entered earlier survives a change
  // of kind.
  return {cellWidth_->value(), cellHeight_->value(),
          static_cast<TransparentColour>(transparent_->currentIndex()), index_->value()};
}

bool RunSheetDialog(QWidget* parent, const QString& fileName, SheetChoice* choice) {
  SheetDialog dialog(parent, fileName, *choice);
  // Cancelling leaves the caller's choice untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  *choice = dialog.Choice();
  return true;
}

}  // namespace tintora::qt

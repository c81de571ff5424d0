#include "app/qt/message_boxes.h"

#include <QMessageBox>
#include <QString>
#include <iostream>

namespace tintora::qt {
namespace {

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A title bar shows a control character as a box, and one line of standard
// error would be split by a line feed: the texts passed keep theirs, what is
// shown ends without them.
std::string_view WithoutTrailingControls(std::string_view text) {
  while (!text.empty() && (static_cast<unsigned char>(text.back()) < 0x20 || text.back() == 0x7F)) {
    text.remove_suffix(1);
  }
  return text;
}

QMessageBox::Icon IconOf(std::uint32_t style) {
  // Button bits are masked off first: style 0x41 leaves 0x40, the information icon.
  switch (style & 0xF0) {
    case 0x10:
      return QMessageBox::Critical;
    case 0x20:
      return QMessageBox::Question;
    case 0x30:
      return QMessageBox::Warning;
    case 0x40:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

int ShowBox(QWidget* parent, BoxMode mode, std::string_view text, std::string_view caption,
            std::uint32_t style) {
  if (mode == BoxMode::StandardError) {
    std::cerr << WithoutTrailingControls(caption) << ": " << WithoutTrailingControls(text)
              << '\n';
    return kAnswerOk;
  }
  const bool okCancel = (style & 0x0F) == kOkCancel;
  QMessageBox box(IconOf(style), FromUtf8(WithoutTrailingControls(caption)), FromUtf8(text),
                  okCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok, parent);
  return box.exec() == QMessageBox::Cancel ? kAnswerCancel : kAnswerOk;
}

LibraryErrorBoxes::LibraryErrorBoxes(QWidget* parent) {
  // The library copies the record.
  const KELVOMESSAGEBOXSINK sink{
      [](void* context, const char* text, const char* caption, std::uint32_t style) {
        ShowBox(static_cast<QWidget*>(context), BoxMode::Modal, text, caption, style);
      },
      parent};
  previous_ = KelvoHostSetMessageBoxSink(&sink);
}

LibraryErrorBoxes::~LibraryErrorBoxes() { KelvoHostSetMessageBoxSink(&previous_); }

}  // namespace tintora::qt

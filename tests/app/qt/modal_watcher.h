// Answers the modal dialogs and boxes a test makes the form show: while it
// lives, each modal widget that shows is handed to the answer, from inside
// the widget's own event loop. The answer must close it.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

namespace tintora::qt::testing {

class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> answer);

 private:
  std::function<void(QWidget*)> answer_;
  bool answering_ = false;
  QTimer timer_;
};

// What a message box showed.
struct ShownBox {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
  QMessageBox::StandardButtons buttons;
  bool operator==(const ShownBox&) const = default;
};

// Records every message box and answers it with its first button (OK).
class BoxRecorder {
 public:
  BoxRecorder();
  const std::vector<ShownBox>& Boxes() const { return boxes_; }

 private:
  std::vector<ShownBox> boxes_;
  ModalWatcher watcher_;
};

}  // namespace tintora::qt::testing

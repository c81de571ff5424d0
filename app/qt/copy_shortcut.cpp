#include "app/qt/copy_shortcut.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QObject>

namespace tintora::qt {
namespace {

// An edit takes the copy key by accepting the shortcut-override event; a
// filtered one stays unaccepted, and the shortcut runs.
class CopyPassFilter : public QObject {
 public:
  explicit CopyPassFilter(QLineEdit* edit) : QObject(edit), edit_(edit) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) && !edit_->hasSelectedText()) {
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  QLineEdit* edit_;
};

}  // namespace

void PassCopyWithoutSelection(QLineEdit* edit) {
  edit->installEventFilter(new CopyPassFilter(edit));
}

}  // namespace tintora::qt

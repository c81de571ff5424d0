/*
 * Watches a control through an event filter and runs the handler on focus-out events, except those
 * caused by a window change or a popup.
 */
#include "app/qt/focus_exit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QObject>
#include <QWidget>

namespace tintora::qt {
namespace {

class FocusExitFilter : public QObject {
 public:
  // The control is the filter's parent, so the filter and its handler are deleted with it.
  FocusExitFilter(QWidget* control, std::function<void()> handler)
      : QObject(control), handler_(std::move(handler)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::FocusOut) {
      const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
      if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) handler_();
    }
    // The event still goes on to the control, which handles it after the handler has run.
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> handler_;
};

}  // namespace

void OnFocusExit(QWidget* control, std::function<void()> handler) {
  control->installEventFilter(new FocusExitFilter(control, std::move(handler)));
}

}  // namespace tintora::qt

/*
 * Polls every 5 ms for the active modal widget and hands it to the answer; BoxRecorder supplies an
 * answer that notes message boxes and clicks OK.
 */
#include "modal_watcher.h"

#include <QAbstractButton>
#include <QApplication>

namespace tintora::qt::testing {

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> answer) : answer_(std::move(answer)) {
  timer_.setInterval(5);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    // Listed() spins the event loop inside an answer, so the timer fires again; the flag stops
    // re-entry.
    if (!modal || answering_) return;
    answering_ = true;
    answer_(modal);
    answering_ = false;
  });
  timer_.start();
}

BoxRecorder::BoxRecorder()
    : watcher_([this](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return;
        boxes_.push_back({box->icon(), box->windowTitle(), box->text(), box->standardButtons()});
        box->button(QMessageBox::Ok)->click();
      }) {}

}  // namespace tintora::qt::testing

#include "app/qt/up_down_control.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace tintora::qt {
namespace {

QToolButton* ArrowButton(QWidget* parent, const char* name, Qt::ArrowType arrow) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setArrowType(arrow);
  button->setAutoRepeat(true);
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

UpDownControl::UpDownControl(QWidget* parent, QLineEdit* buddy, int minimum, int maximum,
                             int position)
    : QWidget(parent),
      buddy_(buddy),
      up_(ArrowButton(this, "up", Qt::UpArrow)),
      down_(ArrowButton(this, "down", Qt::DownArrow)),
      minimum_(minimum),
      maximum_(maximum),
      position_(position) {
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  buddy_->installEventFilter(this);
}

std::int16_t UpDownControl::Position() {
  bool number = false;
  const int value = buddy_->text().toInt(&number);
  if (number && value >= minimum_ && value <= maximum_) position_ = value;
  return static_cast<std::int16_t>(position_);
}

void UpDownControl::SetPosition(int position) {
  position_ = position;
  const QSignalBlocker quiet(buddy_);
  buddy_->setText(QString::number(position));
}

// A step stops at the ends of the range. The edit always ends up showing the
// position the step set: its change handler then draws what the edit says,
// also when the range shrank below the old position.
void UpDownControl::Step(int delta) {
  position_ = std::clamp(Position() + delta, minimum_, maximum_);
  const QString text = QString::number(position_);
  if (buddy_->text() != text) buddy_->setText(text);
  if (onClick_) onClick_();
}

bool UpDownControl::eventFilter(QObject* watched, QEvent* event) {
  if (watched == buddy_ && event->type() == QEvent::KeyPress && isEnabled()) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The arrows share the control's height, the up arrow on top.
void UpDownControl::resizeEvent(QResizeEvent*) {
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  down_->setGeometry(0, half, width(), height() - half);
}

}  // namespace tintora::qt

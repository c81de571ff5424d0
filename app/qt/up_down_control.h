// An up-down control bound to an edit (its buddy). The edit takes any text;
// the arrows (or the Up and Down keys in the edit) step the position within
// the range, without wrapping, and write it into the edit.
//
// The position follows the edit's text: whenever it is read, a text that is
// a decimal number within the range becomes the position; any other text
// (empty, "abc", out of range) leaves the last valid position in place.
#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class QLineEdit;
class QToolButton;

namespace tintora::qt {

class UpDownControl : public QWidget {
 public:
  UpDownControl(QWidget* parent, QLineEdit* buddy, int minimum, int maximum, int position);

  int Minimum() const { return minimum_; }
  int Maximum() const { return maximum_; }
  std::int16_t Position();
  // Sets the position and the edit's text without the edit's change signals.
  void SetPosition(int position);
  // The position is left as it is, even outside the new range.
  void SetMaximum(int maximum) { maximum_ = maximum; }
  // What an arrow does: +1 up, -1 down.
  void Step(int delta);
  // Runs after every arrow press, also one that could not move the position.
  void SetClickHandler(std::function<void()> handler) { onClick_ = std::move(handler); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* buddy_;
  QToolButton* up_;
  QToolButton* down_;
  int minimum_;
  int maximum_;
  int position_;
  std::function<void()> onClick_;
};

}  // namespace tintora::qt

// Builds the form's controls from the control table and hands back the ones
// the view and the wiring use. Every control's object name is its name in
// the table.
#pragma once

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTabWidget;
class QToolButton;
class QWidget;

namespace tintora::qt {

class PictureBox;
class SwatchLabel;
class UpDownControl;

struct Form1Widgets {
  QToolButton* toolButton1;
  QToolButton* toolButton2;
  QLineEdit* edit1;
  UpDownControl* ud1;
  QCheckBox* checkBox1;
  QTabWidget* pageControl1;
  QWidget* tabSheet1;
  QWidget* tabSheet2;
  QWidget* tabSheet3;
  QCheckBox* checkBox2;
  QLineEdit* edit2;
  UpDownControl* ud2;
  QSlider* tb1;
  QPushButton* button1;
  SwatchLabel* label6;
  UpDownControl* upDown1;
  QFrame* bevel1;
  PictureBox* image1;
  QLabel* label4;
  QFrame* bevel2;
  PictureBox* image2;
};

// The client area's font must be set first: labels size themselves to their text.
Form1Widgets BuildControls(QWidget* clientArea);

}  // namespace tintora::qt

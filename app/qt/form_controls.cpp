/*
 * Walks the control table once, making, naming and placing a widget for each row, then looks up by
 * name the ones Form1Widgets hands out. The map of widgets built so far ties the rows together: a
 * row finds its parent and its buddy there, so both must stand earlier in the table. A name not
 * yet built makes std::map::at throw std::out_of_range. Qt parents own the widgets; the map and
 * the returned struct only point to them.
 */
#include "app/qt/form_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>
#include <map>
#include <string>

#include "app/qt/control_table.h"
#include "app/qt/picture_box.h"
#include "app/qt/swatch_label.h"
#include "app/qt/up_down_control.h"

namespace tintora::qt {
namespace {

using Built = std::map<std::string, QWidget*>;

// An up-down's buddy: an edit, or the edit of a combo box.
QLineEdit* BuddyEdit(const Built& built, const char* name) {
  QWidget* buddy = built.at(name);
  // lineEdit() is null for a combo box that is not editable, so this relies on MakeControl making
  // each one editable.
  if (auto* combo = qobject_cast<QComboBox*>(buddy)) return combo->lineEdit();
  return qobject_cast<QLineEdit*>(buddy);
}

// Makes the bare widget for a row; BuildControls adds the name, place, tool tip and state that the
// kinds share. Some kinds need optional fields of the row: a tool button its icon, an up-down its
// buddy, a tab sheet a page control as parent.
QWidget* MakeControl(const ControlRow& row, QWidget* parent, const Built& built) {
  const QString text = QString::fromUtf8(row.text);
  switch (row.kind) {
    case ControlKind::ToolBar:
      return new QWidget(parent);
    case ControlKind::ToolButton: {
      auto* button = new QToolButton(parent);
      button->setAutoRaise(true);
      button->setIcon(parent->style()->standardIcon(*row.icon));
      return button;
    }
    case ControlKind::Label:
      return new QLabel(text, parent);
    case ControlKind::Edit:
      return new QLineEdit(text, parent);
    case ControlKind::UpDown:
      return new UpDownControl(parent, BuddyEdit(built, row.buddy), row.range.minimum,
                               row.range.maximum, row.range.position);
    case ControlKind::CheckBox:
      return new QCheckBox(text, parent);
    case ControlKind::Button:
      return new QPushButton(text, parent);
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      // Must come before setEditText, which has no edit to fill until the combo box is editable.
      combo->setEditable(true);
      combo->setEditText(text);
      combo->setMaxVisibleItems(row.lines);
      return combo;
    }
    case ControlKind::TrackBar: {
      auto* slider = new QSlider(Qt::Horizontal, parent);
      // The range goes before the value, because a slider clamps its value to the range it has at
      // that moment: a position of 100 would become 99 under Qt's default range of 0 to 99.
      slider->setRange(row.range.minimum, row.range.maximum);
      slider->setValue(row.range.position);
      slider->setTickInterval(row.ticks);
      slider->setTickPosition(QSlider::TicksBelow);
      return slider;
    }
    case ControlKind::PageControl:
      return new QTabWidget(parent);
    case ControlKind::TabSheet: {
      auto* tabs = qobject_cast<QTabWidget*>(parent);
      // The page starts without a parent, and addTab gives it to the tab widget, which then owns
      // it.
      auto* page = new QWidget;
      const int index = tabs->addTab(page, text);
      // The hint belongs to the tab, not the page, which is why BuildControls leaves tab sheets
      // out when it sets tool tips.
      if (row.hint) tabs->setTabToolTip(index, QString::fromUtf8(row.hint));
      return page;
    }
    case ControlKind::Bevel: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
      return frame;
    }
    case ControlKind::Picture:
      return new PictureBox(parent);
    case ControlKind::Swatch: {
      auto* swatch = new SwatchLabel(parent);
      swatch->setFixedSize(row.place.width, row.place.height);
      return swatch;
    }
  }
  return nullptr;
}

// A tab sheet's place is its page control's to give.
void PlaceControl(QWidget* control, const ControlRow& row) {
  if (row.kind == ControlKind::TabSheet) return;
  if (row.kind == ControlKind::Label) {
    control->move(row.place.left, row.place.top);
    // The size comes from the text and the current font; the row's width and height go unused for
    // a label.
    control->adjustSize();
    return;
  }
  control->setGeometry(row.place.left, row.place.top, row.place.width, row.place.height);
}

// The cast is unchecked, so the type asked for must match what MakeControl builds for that row's
// kind. If the row "TB1" changed from a track bar to another kind, this would still compile and
// return a bad pointer.
template <class Widget>
Widget* Find(const Built& built, const char* name) {
  return static_cast<Widget*>(built.at(name));
}

}  // namespace

Form1Widgets BuildControls(QWidget* clientArea) {
  Built built;
  for (const ControlRow& row : ControlTable()) {
    QWidget* parent = row.parent ? built.at(row.parent) : clientArea;
    QWidget* control = MakeControl(row, parent, built);
    control->setObjectName(QString::fromUtf8(row.name));
    PlaceControl(control, row);
    if (row.hint && row.kind != ControlKind::TabSheet)
      control->setToolTip(QString::fromUtf8(row.hint));
    if (row.disabled) control->setEnabled(false);
    // A child hidden explicitly stays hidden when the window is shown later.
    if (row.hidden) control->setVisible(false);
    // Entered last, so a row cannot name itself as parent. For a repeated name emplace keeps the
    // first widget, and later rows and lookups get that one.
    built.emplace(row.name, control);
  }
  return {
      .toolButton1 = Find<QToolButton>(built, "ToolButton1"),
      .toolButton2 = Find<QToolButton>(built, "ToolButton2"),
      .edit1 = Find<QLineEdit>(built, "Edit1"),
      .ud1 = Find<UpDownControl>(built, "UD1"),
      .checkBox1 = Find<QCheckBox>(built, "CheckBox1"),
      .pageControl1 = Find<QTabWidget>(built, "PageControl1"),
      .tabSheet1 = Find<QWidget>(built, "TabSheet1"),
      .tabSheet2 = Find<QWidget>(built, "TabSheet2"),
      .tabSheet3 = Find<QWidget>(built, "TabSheet3"),
      .checkBox2 = Find<QCheckBox>(built, "CheckBox2"),
      .edit2 = Find<QLineEdit>(built, "Edit2"),
      .ud2 = Find<UpDownControl>(built, "UD2"),
      .tb1 = Find<QSlider>(built, "TB1"),
      .button1 = Find<QPushButton>(built, "Button1"),
      .label6 = Find<SwatchLabel>(built, "Label6"),
      .upDown1 = Find<UpDownControl>(built, "UpDown1"),
      .bevel1 = Find<QFrame>(built, "Bevel1"),
      .image1 = Find<PictureBox>(built, "Image1"),
      .label4 = Find<QLabel>(built, "Label4"),
      .bevel2 = Find<QFrame>(built, "Bevel2"),
      .image2 = Find<PictureBox>(built, "Image2"),
  };
}

}  // namespace tintora::qt

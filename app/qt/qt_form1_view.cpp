/*
 * Carries out on the Qt widgets what the controller asks for, and reads their state back for it.
 * Short lookups turn the controller's enumerators into widgets, and most calls then pass straight
 * on to the widget found. Where a widget would report a change made here as if the user had made
 * it, its signals are blocked, so the controller is not called back from its own call. Questions
 * to the user go to dialogs, unless the window has left a preset answer, which is used up by the
 * first question it fits.
 */
#include "app/qt/qt_form1_view.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabWidget>

#include "app/qt/file_dialogs.h"
#include "app/qt/form_canvas.h"
#include "app/qt/picture_box.h"
#include "app/qt/recent_files.h"
#include "app/qt/sheet_choices.h"
#include "app/qt/sheet_dialog.h"
#include "app/qt/swatch_label.h"
#include "app/qt/up_down_control.h"

namespace tintora::qt {

QtForm1View::QtForm1View(QMainWindow& window, FormCanvas& canvas, const Form1Widgets& widgets,
                         const Form1Menu& menu, BoxMode boxMode)
    : window_(window), canvas_(canvas), widgets_(widgets), menu_(menu), boxMode_(boxMode) {
  // Fills the menu from the saved list before the controller exists, so it need not do so itself.
  ListRecentFiles(menu_, LoadRecentFiles());
}

UpDownControl* QtForm1View::UpDownOf(UpDown upDown) const {
  switch (upDown) {
    case UpDown::UD1:
      return widgets_.ud1;
    case UpDown::UD2:
      return widgets_.ud2;
    case UpDown::UpDown1:
      return widgets_.upDown1;
  }
  // Reached only by a value outside the enum. The callers use the result without a null test, so a
  // new enumerator needs its case above.
  return nullptr;
}

QWidget* QtForm1View::PageOf(TabSheet sheet) const {
  switch (sheet) {
    case TabSheet::TabSheet1:
      return widgets_.tabSheet1;
    case TabSheet::TabSheet2:
      return widgets_.tabSheet2;
    case TabSheet::TabSheet3:
      return widgets_.tabSheet3;
  }
  return nullptr;
}

QWidget* QtForm1View::WidgetOf(Control control) const {
  switch (control) {
    case Control::Bevel1:
      return widgets_.bevel1;
    case Control::Bevel2:
      return widgets_.bevel2;
    case Control::Image1:
      return widgets_.image1;
    case Control::Image2:
      return widgets_.image2;
    case Control::Label4:
      return widgets_.label4;
    case Control::Label6:
      return widgets_.label6;
  }
  // As in UpDownOf, callers do not expect null: each Control needs a case.
  return nullptr;
}

FileDialogKind QtForm1View::DialogKindOf(Dialog dialog) {
  switch (dialog) {
    case Dialog::OD1:
      return FileDialogKind::OpenArchive;
    case Dialog::SD1:
      return FileDialogKind::SaveRop;
    case Dialog::SD2:
      return FileDialogKind::SaveSample;
  }
  return FileDialogKind::OpenArchive;
}

PictureBox* QtForm1View::PictureOf(Picture picture) const {
  // Anything but Image1 means Image2, so a third picture would need more than this test.
  return picture == Picture::Image1 ? widgets_.image1 : widgets_.image2;
}

std::int16_t QtForm1View::Position(UpDown upDown) const { return UpDownOf(upDown)->Position(); }

void QtForm1View::SetPosition(UpDown upDown, std::int16_t position) {
  UpDownOf(upDown)->SetPosition(position);
}

void QtForm1View::SetMax(UpDown upDown, std::int16_t maximum) {
  UpDownOf(upDown)->SetMaximum(maximum);
}

int QtForm1View::TrackBarPosition() const { return widgets_.tb1->value(); }

void QtForm1View::SetTrackBarPosition(int position) {
  // valueChanged is wired to TB1Change; unblocked, a position set by the controller would run that
  // handler inside the one now running.
  const QSignalBlocker quiet(widgets_.tb1);
  widgets_.tb1->setValue(position);
}

std::string QtForm1View::Edit2Text() const { return widgets_.edit2->text().toStdString(); }

void QtForm1View::SetEdit2Text(std::string_view text) {
  // Blocked for the same reason: textChanged runs Edit2Change for text set by code as well as for
  // typing.
  const QSignalBlocker quiet(widgets_.edit2);
  widgets_.edit2->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool QtForm1View::IsChecked(CheckBox checkBox) const {
  return (checkBox == CheckBox::CheckBox1 ? widgets_.checkBox1 : widgets_.checkBox2)->isChecked();
}

void QtForm1View::SetEnabled(OpacityControl control, bool enabled) {
  switch (control) {
    case OpacityControl::Edit2:
      widgets_.edit2->setEnabled(enabled);
      break;
    case OpacityControl::UD2:
      widgets_.ud2->setEnabled(enabled);
      break;
    case OpacityControl::TB1:
      widgets_.tb1->setEnabled(enabled);
      break;
  }
}

void QtForm1View::HideTab(TabSheet sheet) {
  // Hiding the current tab makes Qt choose another, which would run PageControl1Change. Only the
  // tab widget is silenced: its tab bar still tells it the new index, so the page shown keeps in
  // step.
  const QSignalBlocker quiet(widgets_.pageControl1);
  // The tab is hidden, not removed, so the other pages keep their indexes.
  widgets_.pageControl1->setTabVisible(widgets_.pageControl1->indexOf(PageOf(sheet)), false);
}

void QtForm1View::SetActivePage(TabSheet sheet) {
  const QSignalBlocker quiet(widgets_.pageControl1);
  widgets_.pageControl1->setCurrentWidget(PageOf(sheet));
}

bool QtForm1View::RunDialog(Dialog dialog, std::string* fileName) {
  if (dialog == Dialog::OD1 && presetOpenFileName_) {
    *fileName = std::move(*presetOpenFileName_);
    // Moving the string out leaves the optional filled, so without the reset the next open would
    // take the emptied name instead of showing the dialog.
    presetOpenFileName_.reset();
    return true;
  }
  return RunFileDialog(&window_, DialogKindOf(dialog), fileName);
}

int QtForm1View::MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) {
  // In the screenshot mode this returns 1 (OK) without asking, so a question with a Cancel button
  // counts as agreed to.
  return ShowBox(&window_, boxMode_, text, caption, flags);
}

// The classic plain message carries the application's title, not the open file's.
void QtForm1View::ShowMessage(std::string_view text) {
  ShowBox(&window_, boxMode_, text, "Tintora", kInformationIcon);
}

// This hides the window but does not destroy it, as main holds it as a local: the handler that
// called here returns to a live controller.
void QtForm1View::Close() { window_.close(); }

void QtForm1View::SetCaption(std::string_view caption) {
  window_.setWindowTitle(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

// Only schedules the paint; FormPaint runs later from the canvas's paint handler, and several
// requests before then become one.
void QtForm1View::Invalidate() { canvas_.update(); }

int QtForm1View::ClientWidth() const { return canvas_.width(); }

int QtForm1View::ClientHeight() const { return canvas_.height(); }

// The client area spans the window's width; the menu bar sits above it.
void QtForm1View::SetClientWidth(int width) { window_.resize(width, window_.height()); }

KELVODC QtForm1View::WindowCanvasDC() { return canvas_.CanvasDC(); }

Place QtForm1View::PlaceOf(Control control) const {
  // The position is relative to the control's parent, the same frame in which SetTop moves it.
  const QRect place = WidgetOf(control)->geometry();
  return {place.left(), place.top(), place.width(), place.height()};
}

void QtForm1View::SetWidth(Control control, int width) {
  QWidget* widget = WidgetOf(control);
  // For a picture this changes the control alone; its bitmap keeps its size until SetBitmapWidth
  // or SetBitmapHeight is called.
  widget->resize(width, widget->height());
}

void QtForm1View::SetHeight(Control control, int height) {
  QWidget* widget = WidgetOf(control);
  widget->resize(widget->width(), height);
}

void QtForm1View::SetTop(Control control, int top) {
  QWidget* widget = WidgetOf(control);
  widget->move(widget->x(), top);
}

int QtForm1View::BitmapWidth(Picture picture) const { return PictureOf(picture)->BitmapWidth(); }

int QtForm1View::BitmapHeight(Picture picture) const { return PictureOf(picture)->BitmapHeight(); }

void QtForm1View::SetBitmapWidth(Picture picture, int width) {
  // The new bitmap starts zeroed, so set both sizes before drawing: a height set afterwards would
  // wipe the picture again.
  PictureOf(picture)->SetBitmapWidth(width);
}

void QtForm1View::SetBitmapHeight(Picture picture, int height) {
  PictureOf(picture)->SetBitmapHeight(height);
}

void QtForm1View::SetBitmapPalette(Picture picture, KELVOPALETTE palette) {
  PictureOf(picture)->SetBitmapPalette(palette);
}

KELVODC QtForm1View::BitmapCanvasDC(Picture picture) { return PictureOf(picture)->CanvasDC(); }

std::uint32_t QtForm1View::SwatchBrushColor() const { return widgets_.label6->BrushColor(); }

void QtForm1View::SetSwatchBrushColor(std::uint32_t color) {
  widgets_.label6->SetBrushColor(color);
}

std::uint32_t QtForm1View::SwatchPenColor() const { return widgets_.label6->PenColor(); }

void QtForm1View::SetSwatchPenColor(std::uint32_t color) { widgets_.label6->SetPenColor(color); }

void QtForm1View::SwatchFillRect(const KELVORECT& rect) { widgets_.label6->FillRect(rect); }

void QtForm1View::SwatchRectangle(const KELVORECT& rect) { widgets_.label6->Rectangle(rect); }

void QtForm1View::CheckZoom(int zoom) {
  for (std::size_t i = 0; i < kZoomFactors.size(); ++i) {
    // For 4 this checks the third item; a factor not in the list changes nothing. The item checked
    // before is not cleared here, which leaves that to the menu's items being exclusive.
    if (kZoomFactors[i] == zoom) menu_.zooms[i]->setChecked(true);
  }
}

void QtForm1View::CheckLivePreview(bool checked) { menu_.livePreview1->setChecked(checked); }

void QtForm1View::SetScrollRange(Picture picture, ScrollPoint maximum) {
  // A bar beyond its new maximum is pulled back without running the scroll handler: at 50 with a
  // maximum of 30 it ends at 30. Read ScrollPosition again after this.
  PictureOf(picture)->SetScrollRange(maximum.x, maximum.y);
}

ScrollPoint QtForm1View::ScrollPosition(Picture picture) const {
  return {PictureOf(picture)->ScrollX(), PictureOf(picture)->ScrollY()};
}

void QtForm1View::SetScrollPosition(Picture picture, ScrollPoint position) {
  // The bars clamp to their range, so a larger range must be set before a position that needs it.
  PictureOf(picture)->SetScroll(position.x, position.y);
}

std::vector<std::string> QtForm1View::RecentFiles() const { return LoadRecentFiles(); }

void QtForm1View::SetRecentFiles(const std::vector<std::string>& fileNames) {
  SaveRecentFiles(fileNames);
  // The same list is saved and shown, so an item's index in the menu matches its place in what was
  // saved.
  ListRecentFiles(menu_, fileNames);
}

bool QtForm1View::AskSheetChoice(std::string_view fileName, SheetChoice* choice) {
  if (presetSheetChoice_) {
    *choice = *presetSheetChoice_;
    // Serves one question only; the next image asks again.
    presetSheetChoice_.reset();
    return true;
  }
  // No one can answer here, so the choice stays as the caller filled it and counts as accepted: it
  // must hold usable values before the call.
  if (boxMode_ != BoxMode::Modal) return true;
  return RunSheetDialog(&window_, QString::fromUtf8(fileName.data(), static_cast<qsizetype>(fileName.size())),
                        choice);
}

std::map<std::string, SheetChoice> QtForm1View::SheetChoices() const { return LoadSheetChoices(); }

void QtForm1View::SetSheetChoices(const std::map<std::string, SheetChoice>& choices) {
  SaveSheetChoices(choices);
}

}  // namespace tintora::qt

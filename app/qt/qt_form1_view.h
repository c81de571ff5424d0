// Form1View on the Qt form: each operation the controller needs, done to
// the real controls. Setters do not fire the controls' handlers.
#pragma once

#include <optional>
#include <string>

#include "app/form1_view.h"
#include "app/qt/file_dialogs.h"
#include "app/qt/form_controls.h"
#include "app/qt/form_menu.h"
#include "app/qt/message_boxes.h"

// Binds the controller's abstract view to real Qt widgets: callers name a control, page or picture
// by enum, and private lookups turn those names into widgets. Text crosses as standard strings,
// sizes and colours as plain numbers, so these operations need no Qt types from the caller. The
// window and canvas are held by reference and must outlive the view. The two presets wait in the
// object, so they must be set before the operation they answer.
class QMainWindow;

namespace tintora::qt {

class FormCanvas;

class QtForm1View : public Form1View {
 public:
  // Lists the recent files kept from the last run.
  QtForm1View(QMainWindow& window, FormCanvas& canvas, const Form1Widgets& widgets,
              const Form1Menu& menu, BoxMode boxMode);

  // The next run of the open dialog answers with this file without showing.
  void PresetOpenFileName(std::string fileName) { presetOpenFileName_ = std::move(fileName); }
  // The next image opened takes this choice without asking.
  void PresetSheetChoice(const SheetChoice& choice) { presetSheetChoice_ = choice; }

  std::int16_t Position(UpDown upDown) const override;
  void SetPosition(UpDown upDown, std::int16_t position) override;
  // A smaller maximum does not pull an UpDownControl's position along: at position 50 with a new
  // maximum of 31, 50 stays until a step clamps it or a valid number is read from the edit.
  void SetMax(UpDown upDown, std::int16_t maximum) override;
  int TrackBarPosition() const override;
  void SetTrackBarPosition(int position) override;
  std::string Edit2Text() const override;
  void SetEdit2Text(std::string_view text) override;
  bool IsChecked(CheckBox checkBox) const override;
  void SetEnabled(OpacityControl control, bool enabled) override;
  void HideTab(TabSheet sheet) override;
  void SetActivePage(TabSheet sheet) override;
  bool RunDialog(Dialog dialog, std::string* fileName) override;
  int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void ShowMessage(std::string_view text) override;
  void Close() override;
  void SetCaption(std::string_view caption) override;
  void Invalidate() override;
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int width) override;
  KELVODC WindowCanvasDC() override;
  Place PlaceOf(Control control) const override;
  void SetWidth(Control control, int width) override;
  void SetHeight(Control control, int height) override;
  void SetTop(Control control, int top) override;
  // The pictures always hold 8-bit device-independent bitmaps.
  void MakeBitmapDib8(Picture) override {}
  int BitmapWidth(Picture picture) const override;
  int BitmapHeight(Picture picture) const override;
  void SetBitmapWidth(Picture picture, int width) override;
  void SetBitmapHeight(Picture picture, int height) override;
  void SetBitmapPalette(Picture picture, KELVOPALETTE palette) override;
  KELVODC BitmapCanvasDC(Picture picture) override;
  std::uint32_t SwatchBrushColor() const override;
  // SwatchLabel just stores the colour for later drawing, so pixels already on its canvas stay as
  // they are. The low byte is red: 0x0000FF is pure red.
  void SetSwatchBrushColor(std::uint32_t color) override;
  std::uint32_t SwatchPenColor() const override;
  void SetSwatchPenColor(std::uint32_t color) override;
  void SwatchFillRect(const KELVORECT& rect) override;
  void SwatchRectangle(const KELVORECT& rect) override;
  void CheckZoom(int zoom) override;
  void CheckLivePreview(bool checked) override;
  void SetScrollRange(Picture picture, ScrollPoint maximum) override;
  ScrollPoint ScrollPosition(Picture picture) const override;
  void SetScrollPosition(Picture picture, ScrollPoint position) override;
  std::vector<std::string> RecentFiles() const override;
  void SetRecentFiles(const std::vector<std::string>& fileNames) override;
  // Without anyone to answer (the screenshot mode), the choice offered is taken.
  bool AskSheetChoice(std::string_view fileName, SheetChoice* choice) override;
  std::map<std::string, SheetChoice> SheetChoices() const override;
  void SetSheetChoices(const std::map<std::string, SheetChoice>& choices) override;

 private:
  // Const, yet it hands out a mutable control, so that const members can reach
  // UpDownControl::Position, which is not const because it takes over a valid number found in the
  // edit.
  UpDownControl* UpDownOf(UpDown upDown) const;
  QWidget* PageOf(TabSheet sheet) const;
  QWidget* WidgetOf(Control control) const;
  PictureBox* PictureOf(Picture picture) const;
  static FileDialogKind DialogKindOf(Dialog dialog);

  QMainWindow& window_;
  FormCanvas& canvas_;
  Form1Widgets widgets_;
  Form1Menu menu_;
  BoxMode boxMode_;
  // One slot, not a queue: a second preset replaces one still waiting.
  std::optional<std::string> presetOpenFileName_;
  // Optional because a default SheetChoice is itself a valid answer and could not mark a missing
  // preset.
  std::optional<SheetChoice> presetSheetChoice_;
};

}  // namespace tintora::qt

// What the tool window's controller needs from its view: exactly the
// operations TForm1's handlers use. The Qt form implements it; tests use a
// fake that records what was asked of it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/sheet_choice.h"
#include "kelvo/kelvo.h"

namespace tintora {

// Up-down controls whose positions the controller reads (all three), sets
// (UD2) or whose maximum it sets (UD1).
enum class UpDown { UD1, UD2, UpDown1 };
enum class CheckBox { CheckBox1, CheckBox2 };
// Controls the opacity switch enables and disables.
enum class OpacityControl { Edit2, UD2, TB1 };
enum class TabSheet { TabSheet1, TabSheet2, TabSheet3 };
// The open dialog, the ROP's save dialog and the sample picture's save dialog.
enum class Dialog { OD1, SD1, SD2 };
// Controls the layout moves and sizes.
enum class Control { Bevel1, Bevel2, Image1, Image2, Label4, Label6 };
// The two pictures, each holding an 8-bit device-independent bitmap.
enum class Picture { Image1, Image2 };

struct Place {
  int left;
  int top;
  int width;
  int height;
  bool operator==(const Place&) const = default;
};

// A scroll position or range of a picture, in surface pixels.
struct ScrollPoint {
  int x;
  int y;
  bool operator==(const ScrollPoint&) const = default;
};

class Form1View {
 public:
  virtual ~Form1View() = default;

  // A signed 16-bit position that follows the bound edit's text.
  virtual std::int16_t Position(UpDown upDown) const = 0;
  virtual void SetPosition(UpDown upDown, std::int16_t position) = 0;
  virtual void SetMax(UpDown upDown, std::int16_t maximum) = 0;

  virtual int TrackBarPosition() const = 0;
  virtual void SetTrackBarPosition(int position) = 0;

  virtual std::string Edit2Text() const = 0;
  virtual void SetEdit2Text(std::string_view text) = 0;

  virtual bool IsChecked(CheckBox checkBox) const = 0;
  virtual void SetEnabled(OpacityControl control, bool enabled) = 0;

  virtual void HideTab(TabSheet sheet) = 0;
  virtual void SetActivePage(TabSheet sheet) = 0;

  // Runs the dialog modally; true when the user confirmed, with the chosen
  // file name (possibly empty) in *fileName. On entry *fileName says where
  // the dialog starts: a folder, a file name to suggest in its folder, or
  // nothing for the user's pictures folder (else the home folder).
  virtual bool RunDialog(Dialog dialog, std::string* fileName) = 0;
  // A message box with button flags (0 OK, 1 OK and Cancel); returns the answer.
  virtual int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) = 0;
  // A plain information message with an OK button.
  virtual void ShowMessage(std::string_view text) = 0;

  virtual void Close() = 0;
  // The window's title bar.
  virtual void SetCaption(std::string_view caption) = 0;
  virtual void Invalidate() = 0;
  virtual int ClientWidth() const = 0;
  virtual int ClientHeight() const = 0;
  virtual void SetClientWidth(int width) = 0;
  virtual KELVODC WindowCanvasDC() = 0;

  virtual Place PlaceOf(Control control) const = 0;
  virtual void SetWidth(Control control, int width) = 0;
  virtual void SetHeight(Control control, int height) = 0;
  virtual void SetTop(Control control, int top) = 0;

  // Makes the picture's bitmap an 8-bit device-independent bitmap.
  virtual void MakeBitmapDib8(Picture picture) = 0;
  virtual int BitmapWidth(Picture picture) const = 0;
  virtual int BitmapHeight(Picture picture) const = 0;
  virtual void SetBitmapWidth(Picture picture, int width) = 0;
  virtual void SetBitmapHeight(Picture picture, int height) = 0;
  // The controller keeps the handle: it releases it once it has given the
  // bitmap another one, and at its destruction.
  virtual void SetBitmapPalette(Picture picture, KELVOPALETTE palette) = 0;
  virtual KELVODC BitmapCanvasDC(Picture picture) = 0;

  // The canvas of Label6 (the palette swatch). Colours are system colour
  // values: red + green * 256 + blue * 65536.
  virtual std::uint32_t SwatchBrushColor() const = 0;
  virtual void SetSwatchBrushColor(std::uint32_t color) = 0;
  virtual std::uint32_t SwatchPenColor() const = 0;
  virtual void SetSwatchPenColor(std::uint32_t color) = 0;
  // Fills with the brush, no outline.
  virtual void SwatchFillRect(const KELVORECT& rect) = 0;
  // Outlines with the pen and fills with the brush.
  virtual void SwatchRectangle(const KELVORECT& rect) = 0;

  // 表示(V): marks the item of the zoom factor (1, 2, 4 or 8) the pictures show.
  virtual void CheckZoom(int zoom) = 0;
  // 表示(V): marks or clears the live preview item.
  virtual void CheckLivePreview(bool checked) = 0;
  // A picture's scroll bars: the largest position each way (0: no bar there),
  // and the position, which a setter moves without running the handler.
  virtual void SetScrollRange(Picture picture, ScrollPoint maximum) = 0;
  virtual ScrollPoint ScrollPosition(Picture picture) const = 0;
  virtual void SetScrollPosition(Picture picture, ScrollPoint position) = 0;
  // The files opened last, newest first, as the view keeps them from one run
  // to the next; setting them also lists them under ファイル（F）.
  virtual std::vector<std::string> RecentFiles() const = 0;
  virtual void SetRecentFiles(const std::vector<std::string>& fileNames) = 0;

  // Asks, in a dialog of the tool's own, how the image opens: its cells and
  // its transparent colour. *choice holds the answer to start from; false
  // when the user cancelled.
  virtual bool AskSheetChoice(std::string_view fileName, SheetChoice* choice) = 0;
  // The answers given for images, by absolute path, kept as the recent files are.
  virtual std::map<std::string, SheetChoice> SheetChoices() const = 0;
  virtual void SetSheetChoices(const std::map<std::string, SheetChoice>& choices) = 0;
};

}  // namespace tintora

// A Form1View without a toolkit, for timing the tool's handlers: the two
// pictures are 8-bit DIB sections in memory device contexts, the window is
// a headless one, the form keeps its design layout, and the open dialog
// always answers with one archive.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/form1_view.h"
#include "app/picture_bitmap.h"
#include "kelvo/platform/window.h"

namespace kelvo::bench {

// Answers the form's handlers from plain fields and real drawing surfaces, so that a timed run
// spends its time in the handlers and not in widgets. Values a handler sets and later reads back,
// such as the track bar position and the swatch brush colour, live in members, while many calls
// that would only change how a control looks do nothing. BitmapOf maps a picture to one of two
// owned bitmaps, and the window's device context comes from the owned headless window. This state
// lasts as long as the view, so repeated opens on one view start from what the last one left.
class HeadlessForm1View : public tintora::Form1View {
 public:
  explicit HeadlessForm1View(std::string archive);
  ~HeadlessForm1View() override;

  std::int16_t Position(tintora::UpDown upDown) const override;
  void SetPosition(tintora::UpDown upDown, std::int16_t position) override;
  void SetMax(tintora::UpDown, std::int16_t) override {}
  int TrackBarPosition() const override { return trackBar_; }
  void SetTrackBarPosition(int position) override { trackBar_ = position; }
  // The text follows opacity_ and reads "100" at first; SetEdit2Text drops its argument, so the
  // text cannot differ from the number.
  std::string Edit2Text() const override { return std::to_string(opacity_); }
  void SetEdit2Text(std::string_view) override {}
  // Each check box reads as clear, so handlers take their unchecked branch.
  bool IsChecked(tintora::CheckBox) const override { return false; }
  void SetEnabled(tintora::OpacityControl, bool) override {}
  void HideTab(tintora::TabSheet) override {}
  void SetActivePage(tintora::TabSheet) override {}
  bool RunDialog(tintora::Dialog dialog, std::string* fileName) override;
  int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void ShowMessage(std::string_view) override {}
  void Close() override {}
  void SetCaption(std::string_view) override {}
  void Invalidate() override {}
  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientWidth(int) override {}
  KELVODC WindowCanvasDC() override { return window_.CanvasDC(); }
  tintora::Place PlaceOf(tintora::Control control) const override;
  void SetWidth(tintora::Control, int) override {}
  void SetHeight(tintora::Control, int) override {}
  void SetTop(tintora::Control, int) override {}
  void MakeBitmapDib8(tintora::Picture) override {}
  int BitmapWidth(tintora::Picture picture) const override;
  int BitmapHeight(tintora::Picture picture) const override;
  void SetBitmapWidth(tintora::Picture picture, int width) override;
  void SetBitmapHeight(tintora::Picture picture, int height) override;
  void SetBitmapPalette(tintora::Picture picture, KELVOPALETTE palette) override;
  KELVODC BitmapCanvasDC(tintora::Picture picture) override;
  std::uint32_t SwatchBrushColor() const override { return brush_; }
  void SetSwatchBrushColor(std::uint32_t color) override { brush_ = color; }
  // Unlike the brush colour, the pen colour is not stored: it reads 0 even after a set.
  std::uint32_t SwatchPenColor() const override { return 0; }
  void SetSwatchPenColor(std::uint32_t) override {}
  void SwatchFillRect(const KELVORECT&) override {}
  void SwatchRectangle(const KELVORECT&) override {}
  void CheckZoom(int) override {}
  void CheckLivePreview(bool) override {}
  void SetScrollRange(tintora::Picture, tintora::ScrollPoint) override {}
  // Reads the origin whatever was set, because SetScrollPosition keeps nothing.
  tintora::ScrollPoint ScrollPosition(tintora::Picture) const override { return {0, 0}; }
  void SetScrollPosition(tintora::Picture, tintora::ScrollPoint) override {}
  // The timed opens leave no list behind.
  std::vector<std::string> RecentFiles() const override { return {}; }
  void SetRecentFiles(const std::vector<std::string>&) override {}
  // Returns true without writing through the pointer, so the caller goes on with the choice it
  // passed in.
  bool AskSheetChoice(std::string_view, tintora::SheetChoice*) override { return true; }
  std::map<std::string, tintora::SheetChoice> SheetChoices() const override { return {}; }
  void SetSheetChoices(const std::map<std::string, tintora::SheetChoice>&) override {}

 private:
  // A picture other than Image1 yields image2_; no value is rejected.
  tintora::PictureBitmap& BitmapOf(tintora::Picture picture) {
    return picture == tintora::Picture::Image1 ? image1_ : image2_;
  }
  const tintora::PictureBitmap& BitmapOf(tintora::Picture picture) const {
    return picture == tintora::Picture::Image1 ? image1_ : image2_;
  }

  std::string archive_;
  platform::HeadlessWindow window_;
  tintora::PictureBitmap image1_;
  tintora::PictureBitmap image2_;
  std::int16_t entry_ = 0;
  std::int16_t opacity_ = 100;
  int trackBar_ = 100;
  std::uint32_t brush_ = 0;
};

}  // namespace kelvo::bench

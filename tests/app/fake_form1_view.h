// A Form1View without a toolkit: it keeps what the controller sets, answers
// dialogs as a test scripts them, records boxes, messages and swatch
// drawing, and holds real platform surfaces (the two picture bitmaps and a
// headless window) so that what the controller presents reads back pixel by
// pixel. Places, ranges and defaults are the form's design.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/form1_view.h"
#include "app/fake_picture.h"
#include "kelvo/platform/window.h"

namespace tintora {

// Places and scroll points in test failure messages.
void PrintTo(const Place& place, std::ostream* out);
void PrintTo(const ScrollPoint& point, std::ostream* out);

namespace testing {

class FakeForm1View : public Form1View {
 public:
  struct Box {
    std::string text;
    std::string caption;
    std::uint32_t flags;
    bool operator==(const Box&) const = default;
  };
  struct DialogAnswer {
    Dialog dialog;
    bool confirmed;
    std::string fileName;
  };
  struct SwatchDraw {
    bool filled;  // a fill without outline, else a rectangle drawn with the pen
    KELVORECT rect;
    std::uint32_t brush;
    std::uint32_t pen;
  };

  // The client area of the design layout: the frames end 6 pixels from the
  // right and bottom edges.
  static constexpr int kDesignClientWidth = 567;
  static constexpr int kDesignClientHeight = 447;

  std::int16_t Position(UpDown upDown) const override { return positions.at(upDown); }
  void SetPosition(UpDown upDown, std::int16_t position) override;
  void SetMax(UpDown upDown, std::int16_t maximum) override { maxima[upDown] = maximum; }
  int TrackBarPosition() const override { return trackBar; }
  void SetTrackBarPosition(int position) override { trackBar = position; }
  std::string Edit2Text() const override { return edit2; }
  void SetEdit2Text(std::string_view text) override { edit2 = text; }
  bool IsChecked(CheckBox checkBox) const override { return checked.count(checkBox) != 0; }
  void SetEnabled(OpacityControl control, bool enabled) override;
  void HideTab(TabSheet sheet) override { hiddenTabs.insert(sheet); }
  void SetActivePage(TabSheet sheet) override { activePage = sheet; }
  bool RunDialog(Dialog dialog, std::string* fileName) override;
  int MessageBox(std::string_view text, std::string_view caption, std::uint32_t flags) override;
  void ShowMessage(std::string_view text) override { messages.emplace_back(text); }
  void Close() override { closed = true; }
  void SetCaption(std::string_view text) override { windowCaption = text; }
  void Invalidate() override { ++invalidations; }
  int ClientWidth() const override { return clientWidth; }
  int ClientHeight() const override { return clientHeight; }
  void SetClientWidth(int width) override;
  KELVODC WindowCanvasDC() override { return window.CanvasDC(); }
  Place PlaceOf(Control control) const override { return places.at(control); }
  void SetWidth(Control control, int width) override;
  void SetHeight(Control control, int height) override;
  void SetTop(Control control, int top) override;
  void MakeBitmapDib8(Picture picture) override { dib8.insert(picture); }
  int BitmapWidth(Picture picture) const override { return Bitmap(picture).width(); }
  int BitmapHeight(Picture picture) const override { return Bitmap(picture).height(); }
  void SetBitmapWidth(Picture picture, int width) override;
  void SetBitmapHeight(Picture picture, int height) override;
  void SetBitmapPalette(Picture picture, KELVOPALETTE palette) override;
  KELVODC BitmapCanvasDC(Picture picture) override { return Bitmap(picture).dc(); }
  std::uint32_t SwatchBrushColor() const override { return swatchBrush; }
  void SetSwatchBrushColor(std::uint32_t color) override { swatchBrush = color; }
  std::uint32_t SwatchPenColor() const override { return swatchPen; }
  void SetSwatchPenColor(std::uint32_t color) override { swatchPen = color; }
  void SwatchFillRect(const KELVORECT& rect) override;
  void SwatchRectangle(const KELVORECT& rect) override;
  void CheckZoom(int zoom) override { checkedZoom = zoom; }
  void CheckLivePreview(bool on) override { livePreviewChecked = on; }
  void SetScrollRange(Picture picture, ScrollPoint maximum) override {
    scrollRanges[picture] = maximum;
  }
  ScrollPoint ScrollPosition(Picture picture) const override {
    return scrollPositions.at(picture);
  }
  void SetScrollPosition(Picture picture, ScrollPoint position) override {
    scrollPositions[picture] = position;
  }
  std::vector<std::string> RecentFiles() const override { return recentFiles; }
  void SetRecentFiles(const std::vector<std::string>& fileNames) override {
    recentFiles = fileNames;
  }
  // Answers from sheetAnswers in turn (none: cancelled), else confirms the
  // choice offered.
  bool AskSheetChoice(std::string_view fileName, SheetChoice* choice) override;
  std::map<std::string, SheetChoice> SheetChoices() const override { return sheetChoices; }
  void SetSheetChoices(const std::map<std::string, SheetChoice>& choices) override {
    sheetChoices = choices;
  }

  FakePicture& Bitmap(Picture picture) { return picture == Picture::Image1 ? image1 : image2; }
  const FakePicture& Bitmap(Picture picture) const {
    return picture == Picture::Image1 ? image1 : image2;
  }
  // Pixel (x, y) of the window, 0x00RRGGBB.
  std::uint32_t CanvasPixel(int x, int y);
  // Dialogs run in turn answer from the front; an unscripted dialog fails the test.
  void Answer(Dialog dialog, bool confirmed, std::string fileName = {});

  std::map<UpDown, std::int16_t> positions{
      {UpDown::UD1, 0}, {UpDown::UD2, 100}, {UpDown::UpDown1, 0}};
  std::map<UpDown, std::int16_t> maxima{
      {UpDown::UD1, 2048}, {UpDown::UD2, 100}, {UpDown::UpDown1, 255}};
  int trackBar = 100;
  std::string edit2 = "100";
  std::set<CheckBox> checked;
  std::set<OpacityControl> disabled;
  std::set<TabSheet> hiddenTabs;
  TabSheet activePage = TabSheet::TabSheet1;
  std::set<Picture> dib8;
  std::deque<DialogAnswer> answers;
  std::vector<Dialog> dialogsRun;
  // Where each dialog run was asked to start, in turn.
  std::vector<std::string> dialogStarts;
  std::vector<Box> boxes;
  std::vector<std::string> messages;
  bool closed = false;
  std::string windowCaption = "Tintora";
  int invalidations = 0;
  int clientWidth = kDesignClientWidth;
  int clientHeight = kDesignClientHeight;
  std::map<Control, Place> places{
      {Control::Bevel1, {8, 96, 553, 161}}, {Control::Bevel2, {8, 280, 553, 161}},
      {Control::Image1, {8, 96, 553, 161}}, {Control::Image2, {8, 280, 553, 161}},
      {Control::Label4, {8, 264, 0, 12}},   {Control::Label6, {152, 8, 257, 25}}};
  // Calls that move or size a control, a bitmap or the window.
  int layoutChanges = 0;
  std::uint32_t swatchBrush = 0xFFFFFF;
  std::uint32_t swatchPen = 0x000080;
  std::vector<SwatchDraw> swatchDraws;
  int checkedZoom = 1;
  bool livePreviewChecked = false;
  std::map<Picture, ScrollPoint> scrollRanges{{Picture::Image1, {0, 0}}, {Picture::Image2, {0, 0}}};
  std::map<Picture, ScrollPoint> scrollPositions{{Picture::Image1, {0, 0}},
                                                 {Picture::Image2, {0, 0}}};
  std::vector<std::string> recentFiles;
  struct SheetQuestion {
    std::string fileName;
    SheetChoice offered;
  };
  std::vector<SheetQuestion> sheetQuestions;
  std::deque<std::optional<SheetChoice>> sheetAnswers;
  std::map<std::string, SheetChoice> sheetChoices;
  kelvo::platform::HeadlessWindow window{kDesignClientWidth, kDesignClientHeight};
  FakePicture image1{553, 161};
  FakePicture image2{553, 161};
};

}  // namespace testing
}  // namespace tintora

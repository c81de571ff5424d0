// The tool window's controller: its state and one handler per control event.
// It reaches the window only through Form1View.
#pragma once

#include <cstdint>
#include <string>

#include "app/form1_view.h"
#include "kelvo/kelvo.h"

namespace tintora {

class TForm1 {
 public:
  // Builds the form: runs FormCreate, then initialises both contexts again
  // as the constructor does once the form is built.
  explicit TForm1(Form1View& view);
  // Ends both contexts, runs FormDestroy, then releases the last palette handle.
  ~TForm1();
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  void FormCreate();
  void FormDestroy();
  void FormPaint();
  void FormResize();
  void Button1Click();
  void ToolButton1Click();
  void ToolButton2Click();
  void N1Click();
  void Exit1Click();
  void Edit1Change();
  void Edit2Exit();
  void TB1Change();
  void CheckBox1Click();
  void CheckBox2Click();
  void UpDown1Click();
  void PageControl1Changing();
  void PageControl1Change();

  // Beside the form's own controls: a file dropped on the window, the recent
  // files under ファイル（F）, 表示(V) and 編集(E).
  void FormDragDrop(const std::string& fileName);
  void RecentFileClick(int index);
  void ZoomItemClick(int zoom);
  void ZoomIn1Click();
  void ZoomOut1Click();
  void CopySample1Click();
  // ファイル（F）: the sample's picture saved as a PNG.
  void SaveSample1Click();
  // 表示(V): the live preview switched on or off. While on, the sample
  // follows the opacity as it changes (TB1Change, Edit2Change).
  void LivePreview1Click();
  // Edit2's text changed (typing, or UD2's arrows).
  void Edit2Change();
  // A picture's scroll bars moved: both pictures follow.
  void Image1Scroll();
  void Image2Scroll();

  void DrawPreview();
  void RealizePalettes();
  void DrawPaletteSwatch(int index);

  // Viewing state.
  KELVO ViewContext{};
  KELVO SampleContext{};
  KELVOPALETTE PaletteHandle = nullptr;
  KELVODC ViewDC = nullptr;
  KELVODC SampleDC = nullptr;
  KELVODC FormDC = nullptr;

  uint8_t* RopTable = nullptr;
  std::int32_t PatternCount = -1;
  // The factor both pictures are shown at: 1, 2, 4 or 8.
  int Zoom = 1;
  bool LivePreview = false;
  // The file open now, as an absolute path; empty while none is.
  std::string OpenedFile;

 private:
  // Sizes both surfaces for pictures of those sizes at the zoom, taking
  // pattern 0's palette, and hands the bitmaps the new palette handle; the
  // handles it replaces are released.
  void SizeSurfaces(int viewWidth, int viewHeight, int sampleWidth, int sampleHeight);
  // Everything the open command does once a file name is chosen.
  void OpenFile(const std::string& fileName);
  // An image's cells as the user chooses them; false when cancelled.
  bool AskSheetChoice(const std::string& absolute, SheetChoice* choice);
  std::int32_t EntryFile(const std::string& fileName, const SheetChoice& choice);
  // Kept by absolute path, so that a file opened from the command line is
  // found again from another folder.
  void RememberRecentFile(const std::string& absolute);
  // Only the recent files' choices are kept, so that the list stays short.
  void RememberSheetChoice(const std::string& absolute, const SheetChoice& choice);
  // Where the open dialog starts: the folder of the file opened last, if it
  // is still there.
  std::string LastFolder() const;
  // A file in the open file's folder named after it with that ending; the
  // last folder while no file is open.
  std::string SuggestedName(const std::string& ending) const;
  // Button1Click once the opacity changed, while the live preview is on.
  void FollowOpacity();
  // A surface covers the picture's view and every pattern of the archive, at
  // any zoom; the view scrolls over it.
  void SetView(KELVO& context, Picture picture, ScrollPoint view);
  void ScrollBoth(Picture from);

  Form1View& view_;
};

}  // namespace tintora

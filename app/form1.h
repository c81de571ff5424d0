// The tool window's controller: its state and one handler per control event.
// It reaches the window only through Form1View.
#pragma once

#include <cstdint>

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

 private:
  // Sizes both surfaces, taking pattern 0's palette, and hands the bitmaps the
  // new palette handle; the handles it replaces are released.
  void SizeSurfaces(int viewWidth, int viewHeight, int sampleWidth, int sampleHeight);

  Form1View& view_;
};

}  // namespace tintora

/*
 * Keeps what the controller sets in plain members that a test can read or preset, so no toolkit
 * has to run. Dialogs take their replies from queues filled beforehand, while boxes, questions and
 * swatch drawing are appended to logs in call order. Sizes of controls and bitmaps go through
 * setters that also count layout calls, even when the value stays the same. Window pixels are read
 * back from the bitmap selected into the window's canvas.
 */
#include "app/fake_form1_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "kelvo/platform/display.h"

namespace tintora {

void PrintTo(const Place& place, std::ostream* out) {
  *out << "{" << place.left << ", " << place.top << ", " << place.width << " x " << place.height
       << "}";
}

void PrintTo(const ScrollPoint& point, std::ostream* out) {
  *out << "(" << point.x << ", " << point.y << ")";
}

namespace testing {
namespace {

// The check is non-fatal: the test is marked failed, but the caller still stores the size.
void ExpectPositive(const char* what, int size) {
  EXPECT_GE(size, 1) << what << " sized to " << size;
}

}  // namespace

void FakeForm1View::SetPosition(UpDown upDown, std::int16_t position) {
  positions[upDown] = position;
  // Only this up-down is mirrored into the edit text; setting the text does not move the position
  // back.
  if (upDown == UpDown::UD2) edit2 = std::to_string(position);
}

void FakeForm1View::SetEnabled(OpacityControl control, bool enabled) {
  if (enabled) {
    disabled.erase(control);
  } else {
    disabled.insert(control);
  }
}

bool FakeForm1View::RunDialog(Dialog dialog, std::string* fileName) {
  // Logged before the script is checked, so an unscripted dialog shows up here too. On a mismatch
  // the queued answer stays and the file name is untouched.
  dialogsRun.push_back(dialog);
  dialogStarts.push_back(*fileName);
  if (answers.empty() || answers.front().dialog != dialog) {
    ADD_FAILURE() << "a dialog ran that the test did not script";
    return false;
  }
  // Moved out first, because pop_front destroys the element.
  DialogAnswer answer = std::move(answers.front());
  answers.pop_front();
  *fileName = std::move(answer.fileName);
  return answer.confirmed;
}

bool FakeForm1View::AskSheetChoice(std::string_view fileName, SheetChoice* choice) {
  // Copies the offered choice before an answer can overwrite it.
  sheetQuestions.push_back({std::string(fileName), *choice});
  if (sheetAnswers.empty()) return true;
  const std::optional<SheetChoice> answer = sheetAnswers.front();
  sheetAnswers.pop_front();
  if (answer) *choice = *answer;
  return answer.has_value();
}

int FakeForm1View::MessageBox(std::string_view text, std::string_view caption,
                              std::uint32_t flags) {
  boxes.push_back({std::string(text), std::string(caption), flags});
  return 1;
}

void FakeForm1View::SetClientWidth(int width) {
  ++layoutChanges;
  clientWidth = width;
}

void FakeForm1View::SetWidth(Control control, int width) {
  ++layoutChanges;
  ExpectPositive("a control", width);
  places.at(control).width = width;
}

void FakeForm1View::SetHeight(Control control, int height) {
  ++layoutChanges;
  ExpectPositive("a control", height);
  places.at(control).height = height;
}

void FakeForm1View::SetTop(Control control, int top) {
  ++layoutChanges;
  places.at(control).top = top;
}

void FakeForm1View::SetBitmapWidth(Picture picture, int width) {
  ++layoutChanges;
  FakePicture& bitmap = Bitmap(picture);
  // Width and height arrive separately, so a bitmap of 553 x 161 set to width 320 is 320 x 161
  // until its height follows.
  bitmap.Resize(width, bitmap.height());
}

void FakeForm1View::SetBitmapHeight(Picture picture, int height) {
  ++layoutChanges;
  FakePicture& bitmap = Bitmap(picture);
  bitmap.Resize(bitmap.width(), height);
}

void FakeForm1View::SetBitmapPalette(Picture picture, KELVOPALETTE palette) {
  Bitmap(picture).SetPalette(palette);
}

void FakeForm1View::SwatchFillRect(const KELVORECT& rect) {
  // Brush and pen are copied now, so later colour changes leave this record alone.
  swatchDraws.push_back({true, rect, swatchBrush, swatchPen});
}

void FakeForm1View::SwatchRectangle(const KELVORECT& rect) {
  swatchDraws.push_back({false, rect, swatchBrush, swatchPen});
}

std::uint32_t FakeForm1View::CanvasPixel(int x, int y) {
  const kelvo::platform::BitmapPixels pixels =
      kelvo::platform::PixelsOf(kelvo::platform::SelectedBitmap(window.CanvasDC()));
  std::uint32_t value;
  // Pixels take 4 bytes: with a pitch of 2268, pixel (3, 2) starts at 2 * 2268 + 12 = 4548. Both
  // coordinates must lie inside the bitmap.
  std::memcpy(&value, pixels.top + y * pixels.pitch + 4 * x, sizeof value);
  return value & 0xFFFFFF;
}

void FakeForm1View::Answer(Dialog dialog, bool confirmed, std::string fileName) {
  answers.push_back({dialog, confirmed, std::move(fileName)});
}

}  // namespace testing
}  // namespace tintora

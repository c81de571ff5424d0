/*
 * Answers the tool's form from memory, so its handlers can run without a real window or any user.
 * The constructor makes the headless window and both bitmaps at the form's design sizes. After
 * that, the bitmap calls pick one of the two pictures and pass the work on to it, while the two
 * up-down positions are plain fields. The open dialog hands back the archive path given at
 * construction, which lets an open command run to its end unattended.
 */
#include "headless_form1_view.h"

#include <cstdio>
#include <utility>

#include "kelvo/platform/display.h"

namespace kelvo::bench {
namespace {

// The form's design: the pictures inside their frames, and the client area
// that ends 6 pixels beyond them.
constexpr tintora::Place kImage1{8, 96, 551, 159};
// The second picture ends at 8 + 551 = 559 across and 280 + 159 = 439 down, 8 pixels short of the
// client size on both axes.
constexpr tintora::Place kImage2{8, 280, 551, 159};
constexpr int kClientWidth = 567;
constexpr int kClientHeight = 447;

}  // namespace

HeadlessForm1View::HeadlessForm1View(std::string archive)
    : archive_(std::move(archive)),
      window_(kClientWidth, kClientHeight),
      image1_(kImage1.width, kImage1.height),
      image2_(kImage2.width, kImage2.height) {}

HeadlessForm1View::~HeadlessForm1View() = default;

std::int16_t HeadlessForm1View::Position(tintora::UpDown upDown) const {
  switch (upDown) {
    case tintora::UpDown::UD1:
      return entry_;
    case tintora::UpDown::UD2:
      return opacity_;
    default:
      // Other up-downs read as 0, and SetPosition drops what is written to them.
      return 0;
  }
}

void HeadlessForm1View::SetPosition(tintora::UpDown upDown, std::int16_t position) {
  if (upDown == tintora::UpDown::UD1) entry_ = position;
  if (upDown == tintora::UpDown::UD2) opacity_ = position;
}

bool HeadlessForm1View::RunDialog(tintora::Dialog dialog, std::string* fileName) {
  // Any other dialog counts as cancelled, and *fileName is left as it was.
  if (dialog != tintora::Dialog::OD1) return false;
  *fileName = archive_;
  return true;
}

int HeadlessForm1View::MessageBox(std::string_view text, std::string_view caption, std::uint32_t) {
  // A string_view need not end in a null, so the lengths are passed to printf explicitly. Output
  // goes to stderr, apart from the report on stdout.
  std::fprintf(stderr, "%.*s: %.*s", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
  return 1;
}

int HeadlessForm1View::ClientWidth() const { return kClientWidth; }
int HeadlessForm1View::ClientHeight() const { return kClientHeight; }

tintora::Place HeadlessForm1View::PlaceOf(tintora::Control control) const {
  return control == tintora::Control::Image2 ? kImage2 : kImage1;
}

int HeadlessForm1View::BitmapWidth(tintora::Picture picture) const {
  return BitmapOf(picture).width();
}
int HeadlessForm1View::BitmapHeight(tintora::Picture picture) const {
  return BitmapOf(picture).height();
}

void HeadlessForm1View::SetBitmapWidth(tintora::Picture picture, int width) {
  tintora::PictureBitmap& bitmap = BitmapOf(picture);
  // Width and height arrive in separate calls, and each keeps the other side. Going from 551 x 159
  // to 320 x 200 passes through 320 x 159.
  bitmap.Resize(width, bitmap.height());
}

void HeadlessForm1View::SetBitmapHeight(tintora::Picture picture, int height) {
  tintora::PictureBitmap& bitmap = BitmapOf(picture);
  bitmap.Resize(bitmap.width(), height);
}

void HeadlessForm1View::SetBitmapPalette(tintora::Picture picture, KELVOPALETTE palette) {
  BitmapOf(picture).SetPalette(palette);
}

KELVODC HeadlessForm1View::BitmapCanvasDC(tintora::Picture picture) {
  return BitmapOf(picture).dc();
}

}  // namespace kelvo::bench

#include "headless_form1_view.h"

#include <cstdio>
#include <utility>

#include "kelvo/platform/display.h"

namespace kelvo::bench {
namespace {

// The form's design: the pictures inside their frames, and the client area
// that ends 6 pixels beyond them.
constexpr tintora::Place kImage1{8, 96, 551, 159};
constexpr tintora::Place kImage2{8, 280, 551, 159};
constexpr int kClientWidth = 567;
constexpr int kClientHeight = 447;

}  // namespace

// An 8-bit DIB section held by a memory device context, remade at each size.
class HeadlessForm1View::Bitmap {
 public:
  Bitmap(int width, int height) : dc_(platform::CreateMemoryDC()) { Make(width, height); }
  ~Bitmap() {
    platform::SelectBitmap(dc_, stock_);
    platform::DeleteBitmap(bitmap_);
    platform::DeleteDC(dc_);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  KELVODC dc() const { return dc_; }

  void Make(int width, int height) {
    // 8 bits per pixel, rows bottom-up, no compression.
    const KELVODIBHEADER header{
        sizeof(KELVODIBHEADER), width, height, 1, 8, KELVO_BI_RGB, 0, 0, 0, 0, 0};
    std::uint8_t* bits = nullptr;
    KELVOBITMAP made = platform::CreateDibSection(&header, colors_, &bits);
    if (made == nullptr) return;
    KELVOBITMAP out = platform::SelectBitmap(dc_, made);
    if (bitmap_ == nullptr) stock_ = out;
    platform::DeleteBitmap(bitmap_);
    bitmap_ = made;
    width_ = width;
    height_ = height;
  }

  void SetPalette(KELVOPALETTE palette) {
    KELVOPALETTEENTRY entries[256] = {};
    const int count = platform::GetPaletteEntries(palette, 0, 256, entries);
    for (int i = 0; i < count; ++i) {
      colors_[i] = {entries[i].blue, entries[i].green, entries[i].red, 0};
    }
    platform::SetDibColors(bitmap_, colors_);
  }

 private:
  KELVODC dc_;
  KELVOBITMAP bitmap_ = nullptr;
  KELVOBITMAP stock_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  KELVOCOLOR colors_[256] = {};
};

HeadlessForm1View::HeadlessForm1View(std::string archive)
    : archive_(std::move(archive)),
      window_(kClientWidth, kClientHeight),
      image1_(std::make_unique<Bitmap>(kImage1.width, kImage1.height)),
      image2_(std::make_unique<Bitmap>(kImage2.width, kImage2.height)) {}

HeadlessForm1View::~HeadlessForm1View() = default;

std::int16_t HeadlessForm1View::Position(tintora::UpDown upDown) const {
  switch (upDown) {
    case tintora::UpDown::UD1:
      return entry_;
    case tintora::UpDown::UD2:
      return opacity_;
    default:
      return 0;
  }
}

void HeadlessForm1View::SetPosition(tintora::UpDown upDown, std::int16_t position) {
  if (upDown == tintora::UpDown::UD1) entry_ = position;
  if (upDown == tintora::UpDown::UD2) opacity_ = position;
}

bool HeadlessForm1View::RunDialog(tintora::Dialog dialog, std::string* fileName) {
  if (dialog != tintora::Dialog::OD1) return false;
  *fileName = archive_;
  return true;
}

int HeadlessForm1View::MessageBox(std::string_view text, std::string_view caption, std::uint32_t) {
  std::fprintf(stderr, "%.*s: %.*s", static_cast<int>(caption.size()), caption.data(),
               static_cast<int>(text.size()), text.data());
  return 1;
}

int HeadlessForm1View::ClientWidth() const { return kClientWidth; }
int HeadlessForm1View::ClientHeight() const { return kClientHeight; }

tintora::Place HeadlessForm1View::PlaceOf(tintora::Control control) const {
  return control == tintora::Control::Image2 ? kImage2 : kImage1;
}

HeadlessForm1View::Bitmap& HeadlessForm1View::BitmapOf(tintora::Picture picture) const {
  return picture == tintora::Picture::Image1 ? *image1_ : *image2_;
}

int HeadlessForm1View::BitmapWidth(tintora::Picture picture) const {
  return BitmapOf(picture).width();
}
int HeadlessForm1View::BitmapHeight(tintora::Picture picture) const {
  return BitmapOf(picture).height();
}

void HeadlessForm1View::SetBitmapWidth(tintora::Picture picture, int width) {
  Bitmap& bitmap = BitmapOf(picture);
  bitmap.Make(width, bitmap.height());
}

void HeadlessForm1View::SetBitmapHeight(tintora::Picture picture, int height) {
  Bitmap& bitmap = BitmapOf(picture);
  bitmap.Make(bitmap.width(), height);
}

void HeadlessForm1View::SetBitmapPalette(tintora::Picture picture, KELVOPALETTE palette) {
  BitmapOf(picture).SetPalette(palette);
}

KELVODC HeadlessForm1View::BitmapCanvasDC(tintora::Picture picture) {
  return BitmapOf(picture).dc();
}

}  // namespace kelvo::bench

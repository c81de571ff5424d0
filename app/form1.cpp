#include "app/form1.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/image_pattern.h"
#include "app/pattern_cover.h"
#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/display.h"

namespace tintora {
namespace {

namespace platform = kelvo::platform;

constexpr std::uint8_t kBlackBackground = 0;
constexpr std::uint8_t kWhiteBackground = 255;
constexpr std::uint32_t kBlack = 0;
// OK and Cancel.
constexpr std::uint32_t kOkCancel = 1;
// OK with a warning icon.
constexpr std::uint32_t kWarningOk = 0x30;
constexpr const char* kVersionMessage = "TINTORA Ver1.04 \n\n8ビットパレットのROPツール";
constexpr const char* kCaption = "Tintora";

// Margins of the layout: 6 pixels right of the frames and below the second,
// 23 between the frames, Label4 16 above the second frame, and a 1-pixel
// border between a frame and its picture.
constexpr int kRightMargin = 6;
constexpr int kVerticalMargins = 29;
constexpr int kFrameGap = 23;
constexpr int kLabelAbove = 16;
constexpr int kBorders = 2;
// A window whose width less the frames' left and this is at most kSmallFrame
// is left as it is, unless the frames are taller than kSmallFrame.
constexpr int kNarrowWindow = 15;
constexpr int kSmallFrame = 64;
// A frame never gets smaller than this, so that the picture inside it, its
// bitmap and the surface sized to it keep at least one pixel each way.
constexpr int kMinFrame = kBorders + 1;

// The zoom factors of 表示(V), smallest first.
constexpr int kZooms[] = {1, 2, 4, 8};
// How many files ファイル（F） lists.
constexpr std::size_t kRecentFiles = 6;
// A surface reaches at most this far to cover the patterns, so that a
// huge pattern cannot ask for a huge surface.
constexpr int kMaxScrolledSide = 4096;

// A surface that was never sized (no archive opened yet, or the platform
// refused it) is neither drawn into nor presented.
bool HasSurface(const KELVO& context) { return context.width > 0 && context.height > 0; }

void ClearAndDraw(KELVO& context, std::uint8_t background, const PATDRAW& request) {
  if (!HasSurface(context)) return;
  KelvoClear(&context, background);
  PatDraw(&context, &request);
}

void Present(KELVO& context, KELVODC dc, int x, int y) {
  if (HasSurface(context)) KelvoPresent(&context, dc, x, y);
}

// The whole text as a decimal integer, else -1.
int ParseOpacity(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc{} && stop == end ? value : -1;
}

std::uint32_t SystemColor(const KELVOCOLOR& color) {
  return color.red + color.green * 256u + color.blue * 65536u;
}

// Absolute, so that a file opened from the command line is found again from
// another folder; as given when the system cannot say.
std::string AbsolutePath(const std::string& fileName) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(fileName, error);
  return error ? fileName : absolute.lexically_normal().string();
}

// A zoomed view needs only the part of the picture it covers, rounded up.
int ZoomedSide(int side, int zoom) { return (side + zoom - 1) / zoom; }

// How far right of and below the drawing position the registered patterns
// reach, drawn by their hot spots; at least 1, at most kMaxScrolledSide.
ScrollPoint PatternReach(std::int32_t count) {
  ScrollPoint reach{1, 1};
  for (std::int32_t n = 0; n < std::min(count, std::int32_t{PAT_SLOT_CAPACITY}); ++n) {
    const PATSLOT& slot = PatSlots[n];
    if (slot.info == nullptr) continue;
    reach.x = std::max(reach.x, slot.width - slot.hotX);
    reach.y = std::max(reach.y, slot.rows - slot.hotY);
  }
  return {std::min(reach.x, kMaxScrolledSide), std::min(reach.y, kMaxScrolledSide)};
}

// A zoomed copy lands at its position times the zoom, so the window gets the
// picture's bitmap, which holds the zoomed surface already, at the picture's place.
void ShowBitmapOnWindow(const KELVO& context, KELVODC window, const Place& place,
                        KELVODC bitmap, int width, int height) {
  if (!HasSurface(context)) return;
  platform::BitBlt(window, place.left, place.top, width, height, bitmap, 0, 0);
}

}  // namespace

TForm1::TForm1(Form1View& view) : view_(view) {
  FormCreate();
  KelvoInit(&ViewContext);
  KelvoInit(&SampleContext);
}

TForm1::~TForm1() {
  if (SampleContext.self == &SampleContext) KelvoEnd(&SampleContext);
  if (ViewContext.self == &ViewContext) KelvoEnd(&ViewContext);
  FormDestroy();
  if (PaletteHandle != nullptr) platform::DeletePalette(PaletteHandle);
}

void TForm1::FormCreate() {
  KelvoInit(&ViewContext);
  KelvoInit(&SampleContext);
  RopTable = CreateRop();
  RopInit(RopTable);
  view_.MakeBitmapDib8(Picture::Image1);
  view_.MakeBitmapDib8(Picture::Image2);
  PatternCount = -1;
  view_.HideTab(TabSheet::TabSheet2);
  view_.HideTab(TabSheet::TabSheet3);
}

void TForm1::FormDestroy() {
  DeleteRop(RopTable);
  RopTable = nullptr;
  PatFreeAll(0);
}

void TForm1::Button1Click() {
  if (PatternCount == -1) return;
  const std::int32_t opacity = view_.Position(UpDown::UD2);
  if (view_.IsChecked(CheckBox::CheckBox2)) {
    GrayScaleRop(ViewContext.colors, RopTable, 0, 255, 0, 255);
  } else {
    TranslucentRop(ViewContext.colors, RopTable, 0, 255, opacity);
  }
  DrawPreview();
}

void TForm1::ToolButton2Click() {
  std::string fileName = SuggestedName(".ROP");
  if (view_.RunDialog(Dialog::SD1, &fileName)) WriteRopToFile(RopTable, fileName.c_str());
}

void TForm1::N1Click() { view_.ShowMessage(kVersionMessage); }

void TForm1::Exit1Click() { view_.Close(); }

void TForm1::Edit2Exit() {
  const int opacity = ParseOpacity(view_.Edit2Text());
  if (opacity < 0 || opacity > 100) view_.SetEdit2Text("100");
}

void TForm1::TB1Change() {
  view_.SetPosition(UpDown::UD2, static_cast<std::int16_t>(view_.TrackBarPosition()));
  FollowOpacity();
}

// A number typed half-way ("1" on the way to "100") is shown too; a text
// that is no opacity is left for Edit2Exit to mend.
void TForm1::Edit2Change() {
  const int opacity = ParseOpacity(view_.Edit2Text());
  if (opacity >= 0 && opacity <= 100) FollowOpacity();
}

void TForm1::LivePreview1Click() {
  LivePreview = !LivePreview;
  view_.CheckLivePreview(LivePreview);
  FollowOpacity();
}

void TForm1::FollowOpacity() {
  if (LivePreview) Button1Click();
}

void TForm1::CheckBox2Click() {
  const bool enabled = !view_.IsChecked(CheckBox::CheckBox2);
  for (OpacityControl control : {OpacityControl::Edit2, OpacityControl::UD2, OpacityControl::TB1}) {
    view_.SetEnabled(control, enabled);
  }
}

void TForm1::PageControl1Changing() { view_.SetActivePage(TabSheet::TabSheet1); }

void TForm1::PageControl1Change() { view_.SetActivePage(TabSheet::TabSheet1); }

void TForm1::ToolButton1Click() {
  std::string fileName = LastFolder();
  if (!view_.RunDialog(Dialog::OD1, &fileName)) return;
  OpenFile(fileName);
}

void TForm1::OpenFile(const std::string& fileName) {
  const std::string absolute = AbsolutePath(fileName);
  const bool image = IsImageFileName(fileName);
  SheetChoice choice;
  if (image && !AskSheetChoice(absolute, &choice)) return;
  // The old archive goes before the new file is read, so a failed open leaves no patterns.
  PatFreeAll(0);
  OpenedFile.clear();
  view_.SetCaption(kCaption);
  PatternCount = EntryFile(fileName, choice);
  if (PatternCount == 0) return;
  RopInit(RopTable);
  const Place image1 = view_.PlaceOf(Control::Image1);
  const Place image2 = view_.PlaceOf(Control::Image2);
  SizeSurfaces(image1.width, image1.height, image2.width, image2.height);
  view_.SetMax(UpDown::UD1, static_cast<std::int16_t>(PatternCount - 1));
  view_.SetPosition(UpDown::UD2, 100);
  view_.SetTrackBarPosition(100);
  RealizePalettes();
  DrawPreview();
  view_.Invalidate();
  OpenedFile = absolute;
  view_.SetCaption(std::filesystem::path(OpenedFile).filename().string() + " - " + kCaption);
  RememberRecentFile(OpenedFile);
  if (image) RememberSheetChoice(OpenedFile, choice);
}

bool TForm1::AskSheetChoice(const std::string& absolute, SheetChoice* choice) {
  const std::map<std::string, SheetChoice> remembered = view_.SheetChoices();
  if (const auto found = remembered.find(absolute); found != remembered.end()) {
    *choice = found->second;
  }
  return view_.AskSheetChoice(std::filesystem::path(absolute).filename().string(), choice);
}

// The patterns registered, or 0 once the user has been told why there are none.
std::int32_t TForm1::EntryFile(const std::string& fileName, const SheetChoice& choice) {
  if (IsImageFileName(fileName)) {
    std::string problem;
    const std::int32_t count = EntryImageCells(fileName, choice, &problem);
    if (count == 0) view_.MessageBox("Image read Err\n" + problem, "ERR\n", kOkCancel);
    return count;
  }
  const std::int32_t count = PatEntryDARFile(0, PatMax, fileName.c_str());
  if (count == 0) view_.MessageBox("DAR read Err\n", "ERR\n", kOkCancel);
  return count;
}

void TForm1::FormDragDrop(const std::string& fileName) { OpenFile(fileName); }

void TForm1::RecentFileClick(int index) {
  std::vector<std::string> files = view_.RecentFiles();
  if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return;
  const std::string fileName = files[static_cast<std::size_t>(index)];
  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    files.erase(files.begin() + index);
    view_.SetRecentFiles(files);
    view_.MessageBox(fileName + "\nが見つかりません。最近使ったファイルの一覧から外しました。",
                     kCaption, kWarningOk);
    return;
  }
  OpenFile(fileName);
}

void TForm1::RememberRecentFile(const std::string& absolute) {
  std::vector<std::string> files = view_.RecentFiles();
  std::erase(files, absolute);
  files.insert(files.begin(), absolute);
  if (files.size() > kRecentFiles) files.resize(kRecentFiles);
  view_.SetRecentFiles(files);
}

void TForm1::RememberSheetChoice(const std::string& absolute, const SheetChoice& choice) {
  const std::map<std::string, SheetChoice> remembered = view_.SheetChoices();
  std::map<std::string, SheetChoice> kept{{absolute, choice}};
  for (const std::string& file : view_.RecentFiles()) {
    if (const auto found = remembered.find(file); found != remembered.end()) kept.insert(*found);
  }
  view_.SetSheetChoices(kept);
}

std::string TForm1::LastFolder() const {
  const std::vector<std::string> files = view_.RecentFiles();
  if (files.empty()) return {};
  const std::filesystem::path folder = std::filesystem::path(files.front()).parent_path();
  std::error_code error;
  return std::filesystem::is_directory(folder, error) ? folder.string() : std::string();
}

std::string TForm1::SuggestedName(const std::string& ending) const {
  if (OpenedFile.empty()) return LastFolder();
  std::filesystem::path suggested(OpenedFile);
  suggested.replace_extension();
  return suggested.string() + ending;
}

void TForm1::ZoomItemClick(int zoom) {
  if (std::find(std::begin(kZooms), std::end(kZooms), zoom) == std::end(kZooms)) return;
  Zoom = zoom;
  view_.CheckZoom(zoom);
  if (PatternCount == -1) return;
  SizeSurfaces(view_.BitmapWidth(Picture::Image1), view_.BitmapHeight(Picture::Image1),
               view_.BitmapWidth(Picture::Image2), view_.BitmapHeight(Picture::Image2));
  DrawPreview();
  view_.Invalidate();
}

void TForm1::ZoomIn1Click() {
  const int* larger = std::upper_bound(std::begin(kZooms), std::end(kZooms), Zoom);
  if (larger != std::end(kZooms)) ZoomItemClick(*larger);
}

void TForm1::ZoomOut1Click() {
  const int* atLeast = std::lower_bound(std::begin(kZooms), std::end(kZooms), Zoom);
  if (atLeast != std::begin(kZooms)) ZoomItemClick(*(atLeast - 1));
}

// The part of the sample the pattern covers, one surface pixel to one image pixel.
void TForm1::CopySample1Click() {
  if (!HasSurface(SampleContext) || !platform::OpenClipboard()) return;
  platform::EmptyClipboard();
  CopyPatternCover(SampleContext, view_.Position(UpDown::UD1));
  platform::CloseClipboard();
}

// Named after the open file and the entry shown, beside the file.
void TForm1::SaveSample1Click() {
  if (!HasSurface(SampleContext)) return;
  const std::int16_t entry = view_.Position(UpDown::UD1);
  std::string fileName = SuggestedName("_" + std::to_string(entry) + ".png");
  if (!view_.RunDialog(Dialog::SD2, &fileName)) return;
  if (!SavePatternCover(SampleContext, entry, fileName)) {
    view_.MessageBox(fileName + "\nに見本を保存できませんでした。", kCaption, kWarningOk);
  }
}

void TForm1::Image1Scroll() { ScrollBoth(Picture::Image1); }

void TForm1::Image2Scroll() { ScrollBoth(Picture::Image2); }

void TForm1::Edit1Change() {
  RealizePalettes();
  DrawPreview();
}

void TForm1::CheckBox1Click() {
  RealizePalettes();
  DrawPreview();
}

void TForm1::UpDown1Click() { DrawPaletteSwatch(view_.Position(UpDown::UpDown1)); }

void TForm1::FormPaint() {
  if (PatternCount != -1) {
    RealizePalettes();
    DrawPreview();
  }
  DrawPaletteSwatch(view_.Position(UpDown::UpDown1));
}

void TForm1::FormResize() {
  const Place bevel1 = view_.PlaceOf(Control::Bevel1);
  const int left = bevel1.left;
  const int top = bevel1.top;
  const int clientWidth = view_.ClientWidth();
  const int clientHeight = view_.ClientHeight();
  if (clientWidth < left && clientHeight < top) {
    view_.SetClientWidth(left);
    return;
  }
  if (clientWidth - left - kNarrowWindow <= kSmallFrame && bevel1.height <= kSmallFrame) return;

  const int frameWidth = std::max(clientWidth - (left + kRightMargin), kMinFrame);
  const int frameHeight = std::max((clientHeight - (top + kVerticalMargins)) / 2, kMinFrame);
  view_.SetWidth(Control::Bevel1, frameWidth);
  view_.SetWidth(Control::Bevel2, frameWidth);
  view_.SetHeight(Control::Bevel1, frameHeight);
  view_.SetHeight(Control::Bevel2, frameHeight);
  const int secondTop = frameHeight + top + kFrameGap;
  view_.SetTop(Control::Bevel2, secondTop);
  view_.SetTop(Control::Image2, secondTop);
  view_.SetTop(Control::Label4, secondTop - kLabelAbove);

  const int pictureWidth = frameWidth - kBorders;
  const int pictureHeight = frameHeight - kBorders;
  view_.SetWidth(Control::Image1, pictureWidth);
  view_.SetWidth(Control::Image2, pictureWidth);
  view_.SetHeight(Control::Image1, pictureHeight);
  view_.SetHeight(Control::Image2, pictureHeight);
  view_.SetBitmapWidth(Picture::Image1, pictureWidth);
  view_.SetBitmapWidth(Picture::Image2, pictureWidth);
  view_.SetBitmapHeight(Picture::Image1, pictureHeight);
  view_.SetBitmapHeight(Picture::Image2, pictureHeight);

  if (PatternCount == -1) return;
  KelvoInit(&ViewContext);
  KelvoInit(&SampleContext);
  SizeSurfaces(view_.BitmapWidth(Picture::Image1), view_.BitmapHeight(Picture::Image1),
               view_.BitmapWidth(Picture::Image2), view_.BitmapHeight(Picture::Image2));
  RealizePalettes();
  DrawPreview();
}

void TForm1::DrawPreview() {
  const std::uint8_t background =
      view_.IsChecked(CheckBox::CheckBox1) ? kWhiteBackground : kBlackBackground;
  PATDRAW request{};
  request.pattern = static_cast<std::uint32_t>(view_.Position(UpDown::UD1));
  ClearAndDraw(ViewContext, background, request);
  request.flags = PD_ROP;
  request.table = RopTable;
  ClearAndDraw(SampleContext, background, request);

  RealizePalettes();
  Present(ViewContext, ViewDC, 0, 0);
  Present(SampleContext, SampleDC, 0, 0);
  const Place image1 = view_.PlaceOf(Control::Image1);
  const Place image2 = view_.PlaceOf(Control::Image2);
  if (Zoom == 1) {
    Present(ViewContext, FormDC, image1.left, image1.top);
    Present(SampleContext, FormDC, image2.left, image2.top);
  } else {
    ShowBitmapOnWindow(ViewContext, FormDC, image1, ViewDC, view_.BitmapWidth(Picture::Image1),
                       view_.BitmapHeight(Picture::Image1));
    ShowBitmapOnWindow(SampleContext, FormDC, image2, SampleDC, view_.BitmapWidth(Picture::Image2),
                       view_.BitmapHeight(Picture::Image2));
  }
  DrawPaletteSwatch(view_.Position(UpDown::UpDown1));
}

void TForm1::RealizePalettes() {
  ViewDC = view_.BitmapCanvasDC(Picture::Image1);
  SampleDC = view_.BitmapCanvasDC(Picture::Image2);
  FormDC = view_.WindowCanvasDC();
  if (PaletteHandle != nullptr && KelvoNoPalette == 0) {
    for (KELVODC dc : {ViewDC, SampleDC, FormDC}) platform::SelectPalette(dc, PaletteHandle, false);
  }
  for (KELVODC dc : {ViewDC, SampleDC, FormDC}) platform::RealizePalette(dc);
}

void TForm1::DrawPaletteSwatch(int index) {
  const std::uint32_t brush = view_.SwatchBrushColor();
  const std::uint32_t pen = view_.SwatchPenColor();
  const Place label = view_.PlaceOf(Control::Label6);
  // UpDown1 keeps the index within the palette; the clamp only guards the read.
  const KELVOCOLOR& entry = ViewContext.colors[std::clamp(index, 0, 255)];
  view_.SetSwatchBrushColor(kBlack);
  view_.SwatchFillRect({0, 0, label.width, label.height});
  view_.SetSwatchBrushColor(SystemColor(entry));
  view_.SwatchRectangle({2, 2, label.width - 2, label.height - 2});
  view_.SetSwatchBrushColor(brush);
  view_.SetSwatchPenColor(pen);
}

void TForm1::SizeSurfaces(int viewWidth, int viewHeight, int sampleWidth, int sampleHeight) {
  const ScrollPoint views[] = {{ZoomedSide(viewWidth, Zoom), ZoomedSide(viewHeight, Zoom)},
                               {ZoomedSide(sampleWidth, Zoom), ZoomedSide(sampleHeight, Zoom)}};
  const ScrollPoint reach = PatternReach(PatternCount);
  // Each KelvoSize hands out a new logical palette and leaves the one it
  // overwrites to us; the second call's handle is the one kept.
  const KELVOPALETTE previous = PaletteHandle;
  KelvoSize(&ViewContext, std::max(views[0].x, reach.x), std::max(views[0].y, reach.y), 0,
            &PaletteHandle);
  const KELVOPALETTE fromView = PaletteHandle;
  KelvoSize(&SampleContext, std::max(views[1].x, reach.x), std::max(views[1].y, reach.y), 0,
            &PaletteHandle);
  SetView(ViewContext, Picture::Image1, views[0]);
  SetView(SampleContext, Picture::Image2, views[1]);
  view_.SetBitmapPalette(Picture::Image1, PaletteHandle);
  view_.SetBitmapPalette(Picture::Image2, PaletteHandle);
  // Selecting the new handle first, so that no device context still holds
  // one of those released below.
  RealizePalettes();
  if (previous != nullptr && previous != PaletteHandle) platform::DeletePalette(previous);
  if (fromView != nullptr && fromView != PaletteHandle && fromView != previous) {
    platform::DeletePalette(fromView);
  }
}

// The scroll position is kept as far as the new surface allows.
void TForm1::SetView(KELVO& context, Picture picture, ScrollPoint view) {
  context.zoom = Zoom;
  const bool scrolls = HasSurface(context);
  context.viewWidth = scrolls ? view.x : 0;
  context.viewHeight = scrolls ? view.y : 0;
  const ScrollPoint maximum{scrolls ? std::max(context.width - view.x, 0) : 0,
                            scrolls ? std::max(context.height - view.y, 0) : 0};
  context.scrollX = std::clamp(context.scrollX, 0, maximum.x);
  context.scrollY = std::clamp(context.scrollY, 0, maximum.y);
  view_.SetScrollRange(picture, maximum);
  view_.SetScrollPosition(picture, {context.scrollX, context.scrollY});
}

void TForm1::ScrollBoth(Picture from) {
  const ScrollPoint position = view_.ScrollPosition(from);
  for (KELVO* context : {&ViewContext, &SampleContext}) {
    const int viewWidth = context->viewWidth != 0 ? context->viewWidth : context->width;
    const int viewHeight = context->viewHeight != 0 ? context->viewHeight : context->height;
    context->scrollX = std::clamp(position.x, 0, std::max(context->width - viewWidth, 0));
    context->scrollY = std::clamp(position.y, 0, std::max(context->height - viewHeight, 0));
  }
  view_.SetScrollPosition(Picture::Image1, {ViewContext.scrollX, ViewContext.scrollY});
  view_.SetScrollPosition(Picture::Image2, {SampleContext.scrollX, SampleContext.scrollY});
  DrawPreview();
}

}  // namespace tintora

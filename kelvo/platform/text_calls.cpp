// The C calls of fonts and text device contexts, over the fonts stand-in.
#include <cstring>
#include <limits>

#include "kelvo/platform/display.h"
#include "kelvo/platform/fonts.h"

namespace {

namespace platform = kelvo::platform;

// The shared body of both extent calls, which differ only in the encoding they pass. It returns 1
// once the text is measured and 0 for null text, an over-long string or a failed measurement. In
// the failing cases width and height keep what they held, so a caller must check the result before
// reading them.
int32_t Extent(KELVODC dc, const char* text, int32_t* width, int32_t* height,
               platform::TextEncoding encoding) {
  if (text == nullptr) return 0;
  const std::size_t length = std::strlen(text);
  // MeasureText takes its length as an int, so a longer string is turned away before the cast
  // could change its value.
  if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) return 0;
  platform::TextExtent extent{};
  if (!platform::MeasureText(dc, text, static_cast<int>(length), &extent, encoding)) return 0;
  // Either output may be null when the caller wants only the other.
  if (width != nullptr) *width = extent.cx;
  if (height != nullptr) *height = extent.cy;
  return 1;
}

}  // namespace

extern "C" KELVOFONT KelvoCreateFont(const char* face, int32_t pixelHeight, int32_t weight,
                                     int32_t italic) {
  return platform::CreateFont(face, pixelHeight, weight, italic != 0);
}

extern "C" void KelvoDeleteFont(KELVOFONT font) { platform::DeleteFont(font); }

extern "C" KELVODC KelvoCreateTextDC(void) { return platform::CreateMemoryDC(); }

extern "C" void KelvoDeleteDC(KELVODC dc) { platform::DeleteDC(dc); }

extern "C" KELVOFONT KelvoSelectFont(KELVODC dc, KELVOFONT font) { return platform::SelectFont(dc, font); }

extern "C" int32_t KelvoTextExtent(KELVODC dc, const char* text, int32_t* width, int32_t* height) {
  return Extent(dc, text, width, height, platform::TextEncoding::kCp932);
}

extern "C" int32_t KelvoTextExtentUTF8(KELVODC dc, const char* text, int32_t* width, int32_t* height) {
  return Extent(dc, text, width, height, platform::TextEncoding::kUtf8);
}

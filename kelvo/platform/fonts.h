// Fonts and text on the display: a font is a face name, a pixel height, a
// weight and a slant; fontconfig finds the face and FreeType renders it in
// monochrome, so text is always a one-bit mask without anti-aliasing. A
// face that is not installed, and the empty name, give the installed
// Japanese Gothic. A character the font's face lacks comes from an
// installed face that has it, as fontconfig ranks them. Text bytes are code
// page 932 unless the call says UTF-8.
//
// (x, y) of text is the top-left corner of its cell; the baseline lies the
// font's ascent below it. The extent is the sum of the advances by the
// ascent plus the descent, and drawing never reaches outside it, so what is
// measured is what is drawn.
#pragma once

#include <cstdint>
#include <string>

#include "kelvo/platform/kelvo_platform.h"

namespace kelvo::platform {

inline constexpr int kFontWeightNormal = 400;
inline constexpr int kFontWeightBold = 700;

// Null when no face can be loaded at all or the height is not 1..1024.
// A weight of 600 or more on a face without a bold style is emboldened; an
// italic on an upright face is slanted.
KELVOFONT CreateFont(const char* face, int pixelHeight, int weight, bool italic);
// A font still selected leaves its device contexts with the default font.
void DeleteFont(KELVOFONT font);
// The family the font was loaded from, or empty for a handle that is not a font.
std::string FontFamily(KELVOFONT font);
// Test hook: fonts created and not deleted.
int LiveFontCount();

// Selects a font, returning the one that comes out: null stands for the
// default font (the Japanese Gothic at 16 pixels), and for failure when
// the device context or the font is not valid.
KELVOFONT SelectFont(KELVODC dc, KELVOFONT font);
KELVOFONT SelectedFont(KELVODC dc);

enum class TextEncoding { kCp932, kUtf8 };

struct TextExtent {
  std::int32_t cx;
  std::int32_t cy;
};

// The extent of `length` bytes of text in the selected font; 0 when the
// device context is not valid or the text cannot be set.
int MeasureText(KELVODC dc, const char* text, int length, TextExtent* extent,
                TextEncoding encoding = TextEncoding::kCp932);
// The older form of the same measure, kept as the fallback when the first
// fails; it measures alike.
int MeasureTextOlder(KELVODC dc, const char* text, int length, TextExtent* extent,
                     TextEncoding encoding = TextEncoding::kCp932);
// Test hook: the next MeasureText fails.
void FailNextMeasureText();

// Draws the text in black with its cell's top-left at (x, y) into the
// 1-bit bitmap the device context holds, clipped to it; the background is
// left alone. Nonzero when the device context holds a 1-bit bitmap and the
// text could be set, even when nothing lands inside.
int DrawText(KELVODC dc, int x, int y, const char* text, int length,
             TextEncoding encoding = TextEncoding::kCp932);

}  // namespace kelvo::platform

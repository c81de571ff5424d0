// Text read as Unicode: the code page 932 of pattern names and of TextDraw2
// (Shift-JIS with the platform's extensions), and the UTF-8 of program texts.
#pragma once

#include <string>
#include <string_view>

namespace kelvo::platform {

// The characters of the text. A byte sequence that is not a character of
// the encoding becomes U+FFFD, so that every byte still shows as
// something. False only when memory is short.
bool Cp932ToCodePoints(std::string_view text, std::u32string& out);
bool Utf8ToCodePoints(std::string_view text, std::u32string& out);

}  // namespace kelvo::platform

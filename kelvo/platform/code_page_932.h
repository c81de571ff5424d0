// Code page 932 (Shift-JIS with the platform's extensions) read as Unicode.
#pragma once

#include <string>
#include <string_view>

namespace kelvo::platform {

// The characters of the text. A byte sequence that is not a character of
// the code page becomes U+FFFD, so that every byte still shows as
// something. False only when memory is short.
bool Cp932ToCodePoints(std::string_view text, std::u32string& out);

}  // namespace kelvo::platform

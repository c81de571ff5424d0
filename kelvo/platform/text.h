// Comparing names without regard to the case of ASCII letters.
//
// Program texts (module and resource names) are UTF-8, whose multi-byte
// characters have no byte below 0x80, so folding ASCII letters never touches
// them. Pattern names in archives are code page 932, where the second byte
// of a double-byte character can look like a letter and must be left alone.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kelvo::platform {

constexpr bool IsLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// The text with its ASCII letters upper-cased.
std::string FoldAsciiCase(std::string_view text);
// The same for code page 932 text: single-byte ASCII letters only.
std::string FoldCp932Case(std::string_view text);

// The same comparisons without folded copies, so that they never allocate.
bool EqualAsciiIgnoringCase(std::string_view a, std::string_view b);
bool EqualCp932IgnoringCase(std::string_view a, std::string_view b);

}  // namespace kelvo::platform

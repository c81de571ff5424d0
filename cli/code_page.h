// Pattern names: stored in archives in code page 932, shown and typed in UTF-8.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::cli {

// The text converted, or nothing when a character has no equivalent or the
// text is not valid in its code.
std::optional<std::string> Cp932ToUtf8(std::string_view text);
std::optional<std::string> Utf8ToCp932(std::string_view text);

// One character of UTF-8 text: its code point and how many bytes it takes.
struct Utf8Character {
  char32_t code;
  std::size_t length;
};

// The character that starts at byte `at`, or nothing when the bytes there
// are not one in well-formed UTF-8 (a stray byte, a sequence cut short, an
// overlong form, a surrogate, past U+10FFFF).
std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at);

// A stored name for display: converted, or, when it cannot be, its ASCII
// characters with every other byte written as \xNN.
std::string DisplayName(std::string_view cp932);

}  // namespace kelvo::cli

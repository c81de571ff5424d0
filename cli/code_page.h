// Pattern names: stored in archives in code page 932, shown and typed in UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::cli {

// The text converted, or nothing when a character has no equivalent or the
// text is not valid in its code.
std::optional<std::string> Cp932ToUtf8(std::string_view text);
std::optional<std::string> Utf8ToCp932(std::string_view text);

// A stored name for display: converted, or, when it cannot be, its ASCII
// characters with every other byte written as \xNN.
std::string DisplayName(std::string_view cp932);

}  // namespace kelvo::cli

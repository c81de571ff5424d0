#include "kelvo/platform/text.h"

namespace kelvo::platform {

std::string FoldAsciiCase(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return folded;
}

std::string FoldCp932Case(std::string_view text) {
  std::string folded(text);
  for (std::size_t i = 0; i < folded.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(folded[i]);
    if (IsLeadByte(b)) {
      ++i;  // its trail byte stays as it is
    } else if (b >= 'a' && b <= 'z') {
      folded[i] = static_cast<char>(b - 'a' + 'A');
    }
  }
  return folded;
}

bool EqualCp932IgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldCp932Case(a) == FoldCp932Case(b);
}

}  // namespace kelvo::platform

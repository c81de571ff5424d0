/*
 * Converts pattern names between code page 932 and UTF-8 through iconv, and decodes single UTF-8
 * characters by hand. Both conversions share one helper that gives nothing on any failure.
 * DisplayName relies on that: it tries the conversion and falls back to escaping bytes, so it has
 * a result for every name.
 */
#include "cli/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace kelvo::cli {
namespace {

std::optional<std::string> Convert(const char* to, const char* from, std::string_view text) {
  const iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  // Each character grows to at most 4 bytes, whichever way it goes.
  std::vector<char> out(text.size() * 4 + 4);
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size();
  char* at = out.data();
  std::size_t outLeft = out.size();
  // The second call, without input, writes out any closing bytes a stateful encoding still holds.
  // Invalid or cut-short input makes the first call return -1, and no partial text is returned.
  const bool ok = iconv(converter, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1) &&
                  iconv(converter, nullptr, nullptr, &at, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(converter);
  if (!ok) return std::nullopt;
  return std::string(out.data(), at);
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view text) {
  return Convert("UTF-8", "CP932", text);
}

std::optional<std::string> Utf8ToCp932(std::string_view text) {
  return Convert("CP932", "UTF-8", text);
}

std::optional<Utf8Character> DecodeUtf8(std::string_view text, std::size_t at) {
  // The lead byte of each longer form: its marker bits under a mask, the
  // bytes it takes and the least code it may carry.
  struct Form {
    unsigned char mask;
    unsigned char marker;
    std::size_t length;
    char32_t least;
  };
  // No lead byte fits two of these forms; a stray continuation byte (0x80 to 0xBF) or one from
  // 0xF8 up fits none and falls through to the final nullopt.
  constexpr Form kForms[] = {{0xE0, 0xC0, 2, 0x80}, {0xF0, 0xE0, 3, 0x800}, {0xF8, 0xF0, 4, 0x10000}};
  if (at >= text.size()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  if (byte(0) < 0x80) return Utf8Character{byte(0), 1};
  for (const Form& form : kForms) {
    if ((byte(0) & form.mask) != form.marker) continue;
    if (text.size() - at < form.length) return std::nullopt;
    // The payload bits lie outside the mask. For E2 82 AC the lead gives 2, then 0x82, then
    // 0x20AC.
    char32_t code = byte(0) & static_cast<unsigned char>(~form.mask);
    for (std::size_t i = 1; i < form.length; ++i) {
      if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
      code = code << 6 | (byte(i) & 0x3F);
    }
    // C0 80 decodes to 0, below the least 0x80 for two bytes, so it is refused as overlong.
    if (code < form.least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8Character{code, form.length};
  }
  return std::nullopt;
}

std::string DisplayName(std::string_view cp932) {
  if (auto converted = Cp932ToUtf8(cp932)) return *converted;
  std::string shown;
  for (const char c : cp932) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += c;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

}  // namespace kelvo::cli

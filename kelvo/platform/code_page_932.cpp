/*
 * Turns code page 932 text into UTF-32 with iconv. Pure ASCII text is widened directly and needs
 * no converter. Other text goes through a converter kept per thread, and where iconv stops at a
 * bad sequence the loop puts in one replacement character, steps over one byte and carries on. If
 * no converter can be opened, ASCII bytes are kept and the others become replacements.
 */
#include "kelvo/platform/code_page_932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace kelvo::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// The value iconv_open returns on failure.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter loads tables; each thread keeps its own for reuse.
class Converter {
 public:
  // Naming the byte order keeps iconv from putting a byte order mark in front of the text.
  Converter() : handle_(iconv_open("UTF-32LE", "CP932")) {}
  ~Converter() {
    if (handle_ != kNoConverter) iconv_close(handle_);
  }
  // A copy would close the same handle twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t Get() {
    // Resets the conversion state, so nothing left from an earlier text affects the next.
    if (handle_ != kNoConverter) iconv(handle_, nullptr, nullptr, nullptr, nullptr);
    return handle_;
  }

 private:
  iconv_t handle_;
};

bool AllAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

bool Cp932ToCodePoints(std::string_view text, std::u32string& out) {
  try {
    out.clear();
    // ASCII is the same in both, and is most text.
    if (AllAscii(text)) {
      out.assign(text.begin(), text.end());
      return true;
    }
    thread_local Converter converter;
    const iconv_t handle = converter.Get();
    out.resize(text.size());  // never more characters than bytes
    if (handle == kNoConverter) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out[i] = byte < 0x80 ? byte : kReplacement;
      }
      return true;
    }
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char* at = reinterpret_cast<char*>(out.data());
    std::size_t outLeft = out.size() * sizeof(char32_t);
    while (inLeft > 0) {
      if (iconv(handle, &in, &inLeft, &at, &outLeft) != static_cast<std::size_t>(-1)) break;
      // EILSEQ is an invalid sequence and EINVAL one cut off at the end of the text; both are
      // replaced. Other errors end the conversion with what has been written.
      if (errno != EILSEQ && errno != EINVAL) break;
      // Skip one byte and show it as the replacement character.
      const char32_t replacement = kReplacement;
      std::memcpy(at, &replacement, sizeof replacement);
      at += sizeof replacement;
      outLeft -= sizeof replacement;
      ++in;
      --inLeft;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    // Cuts off the unused room. One ASCII letter and one two-byte character give 3 places, or 12
    // bytes; 4 bytes are left over, so the length becomes 3 - 1 = 2.
    out.resize(out.size() - outLeft / sizeof(char32_t));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace kelvo::platform

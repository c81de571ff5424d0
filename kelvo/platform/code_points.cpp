/*
 * Decodes byte strings to UTF-32 through iconv, with one converter per thread and encoding, so
 * conversions need no lock. Pure ASCII is widened directly; other text runs through a loop that
 * replaces an undecodable byte and carries on. If the converter could not be opened, each
 * non-ASCII byte becomes the replacement.
 */
#include "kelvo/platform/code_points.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace kelvo::platform {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// Opening a converter loads tables; each thread keeps its own for reuse.
class Converter {
 public:
  // Naming the byte order keeps iconv from writing a byte order mark, which would take up a slot
  // in the output.
  explicit Converter(const char* from) : handle_(iconv_open("UTF-32LE", from)) {}
  ~Converter() {
    if (handle_ != kNoConverter) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  iconv_t Get() {
    // Resets the conversion state, so nothing from the previous text affects the next.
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

// ASCII is the same in every encoding read here, and is most text.
bool Decode(std::string_view text, Converter& converter, std::u32string& out) {
  try {
    out.clear();
    if (AllAscii(text)) {
      out.assign(text.begin(), text.end());
      return true;
    }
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
      // EILSEQ is an invalid sequence, EINVAL one cut off by the end of the text. Other errors end
      // the loop and keep what was decoded so far.
      if (errno != EILSEQ && errno != EINVAL) break;
      // Skip one byte and show it as the replacement character.
      const char32_t replacement = kReplacement;
      // iconv has already moved both pointers past what it converted, so UTF-8 41 FF 42 gives A,
      // U+FFFD, B.
      std::memcpy(at, &replacement, sizeof replacement);
      at += sizeof replacement;
      outLeft -= sizeof replacement;
      ++in;
      --inLeft;
      iconv(handle, nullptr, nullptr, nullptr, nullptr);
    }
    // Two 3-byte characters reserve 6 slots and leave 16 bytes unused: 6 - 16 / 4 = 2.
    out.resize(out.size() - outLeft / sizeof(char32_t));
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

bool Cp932ToCodePoints(std::string_view text, std::u32string& out) {
  thread_local Converter converter("CP932");
  return Decode(text, converter, out);
}

bool Utf8ToCodePoints(std::string_view text, std::u32string& out) {
  thread_local Converter converter("UTF-8");
  return Decode(text, converter, out);
}

}  // namespace kelvo::platform

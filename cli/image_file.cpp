#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/file_bytes.h"
#include "cli/indexed_image.h"

namespace kelvo::cli {
namespace {

bool StartsWith(const std::vector<std::uint8_t>& bytes, std::string_view signature) {
  // The size test comes first because std::equal reads as many bytes as the signature has.
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// What a BMP whose pixels are not 8-bit indices holds instead, from its
// header's bit count (at byte 24 of a 12-byte core header, at 28 of the
// others); nothing for an 8-bit one, or one too short to say.
std::optional<std::string> OtherThanEightBitBmp(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kInfoAt = 14;
  if (bytes.size() < kInfoAt + 4) return std::nullopt;
  const std::uint32_t infoSize = bytes[kInfoAt] | std::uint32_t{bytes[kInfoAt + 1]} << 8 |
                                 std::uint32_t{bytes[kInfoAt + 2]} << 16 |
                                 std::uint32_t{bytes[kInfoAt + 3]} << 24;
  const std::size_t bitsAt = infoSize == 12 ? 24 : 28;
  if (bytes.size() < bitsAt + 2) return std::nullopt;
  const unsigned bits = bytes[bitsAt] | unsigned{bytes[bitsAt + 1]} << 8;
  if (bits == 8) return std::nullopt;
  return "a " + std::to_string(bits) + "-bit BMP, not an 8-bit image";
}

}  // namespace

ImageResult ReadImageFile(const std::string& path) {
  FileBytes file = ReadFileBytes(path);
  if (!file.bytes) return {std::nullopt, std::move(file.error)};

  ImageResult result;
  if (StartsWith(*file.bytes, "\x89PNG\r\n\x1a\n")) {
    result = ReadPngImage(*file.bytes);
  } else if (StartsWith(*file.bytes, "BM") || StartsWith(*file.bytes, "MB")) {
    // The loader refuses such a file as one it cannot open, which it opened.
    if (std::optional<std::string> other = OtherThanEightBitBmp(*file.bytes)) {
      result.error = std::move(*other);
    } else {
      result = ReadBmpImageFile(path);
    }
  } else {
    result.error = "no PNG or BMP signature";
  }
  if (!result.image) {
    result.error = "'" + path + "' is not an indexed PNG or 8-bit BMP (" + result.error + ")";
  }
  return result;
}

}  // namespace kelvo::cli

#include "cli/pack_image.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/exit_status.h"
#include "cli/file_bytes.h"
#include "kelvo/pattern/palette_mapping.h"

namespace kelvo::cli {
namespace {

constexpr std::string_view kPngSignature = "\x89PNG\r\n\x1a\n";

bool IsPng(const std::vector<std::uint8_t>& bytes) {
  return bytes.size() >= kPngSignature.size() &&
         std::memcmp(bytes.data(), kPngSignature.data(), kPngSignature.size()) == 0;
}

// The IHDR colour type of a PNG follows the signature, the chunk's length
// and name, the width, the height and the bit depth; a BMP's bits per pixel
// are at 14 bytes into its 40-byte header.
constexpr std::size_t kPngColourType = 8 + 8 + 9;
constexpr std::size_t kBmpBitCount = 14 + 14;
// 28 + 2 = 30 bytes, which also covers the PNG colour type at offset 25.
constexpr std::size_t kHeadBytes = kBmpBitCount + 2;

// A PNG that is not indexed (colour type 3); a BMP of 24 or 32 bits per pixel.
bool IsTrueColour(const std::vector<std::uint8_t>& bytes) {
  // A PNG cut off before its colour type counts as not true colour and is left to ReadImageFile.
  if (IsPng(bytes)) return bytes.size() > kPngColourType && bytes[kPngColourType] != 3;
  if (bytes.size() < kHeadBytes || bytes[0] != 'B' || bytes[1] != 'M') return false;
  // The low byte comes first: 0x18 0x00 gives 24.
  const int bits = bytes[kBmpBitCount] | bytes[kBmpBitCount + 1] << 8;
  return bits == 24 || bits == 32;
}

std::string Hex(std::uint32_t rgb) {
  // Room for six digits and the terminating zero; 0xFF becomes "0000FF".
  char text[7];
  std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(rgb));
  return text;
}

// The index fully transparent pixels take, which no opaque pixel takes: the
// key when one is given (so that an opaque pixel never becomes a hole, as
// the library maps a sheet), else 0 when there are such pixels; -1 for none.
std::int32_t TransparentIndex(const std::string& path, const TrueColourImage& picture,
                              const Palette& palette, const KeyChoice& key) {
  const bool transparent = image::HasTransparentPixels(picture);
  if (key.corner) {
    if (!transparent) return -1;
    throw RunError("'" + path +
                   "' has fully transparent pixels, which --key-corner cannot place; give --key N "
                   "or --key-colour RRGGBB");
  }
  if (key.colour) {
    const std::int32_t index = IndexOfColour(palette, *key.colour);
    if (index < 0 && transparent) {
      throw RunError("'" + path + "' has fully transparent pixels, but the palette has no colour " +
                     Hex(*key.colour) + " for them");
    }
    return index;
  }
  if (key.index >= 0) return key.index;
  return transparent ? 0 : -1;
}

}  // namespace

PackImage ReadPackImage(const std::string& path, const std::optional<GivenPalette>& given,
                        const KeyChoice& key) {
  const FileBytes head = ReadFileStart(path, kHeadBytes);
  if (!head.bytes) throw RunError(head.error);
  if (!IsTrueColour(*head.bytes)) {
    ImageResult read = ReadImageFile(path);
    if (!read.image) throw RunError(read.error);
    return {std::move(*read.image), std::nullopt};
  }
  if (!given) {
    throw RunError("'" + path +
                   "' is a true-colour image; give --palette FILE to map it onto a palette");
  }
  const FileBytes file = ReadFileBytes(path);
  if (!file.bytes) throw RunError(file.error);
  TrueColourResult read =
      IsPng(*file.bytes) ? ReadTrueColourPng(*file.bytes) : ReadTrueColourBmp(*file.bytes);
  if (!read.image) {
    throw RunError("'" + path + "' is not a true-colour PNG or 24/32-bit BMP (" + read.error + ")");
  }
  const std::int32_t transparent = TransparentIndex(path, *read.image, given->palette, key);
  image::MappedImage mapped = image::MapToPalette(*read.image, given->palette, transparent);
  return {std::move(mapped.image), mapped.changed};
}

}  // namespace kelvo::cli

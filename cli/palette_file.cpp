/*
 * Finds a 256-entry palette in a file's bytes: the leading signature picks a reader, and a raw
 * table is tried only when that gives no palette. ReadPaletteFile loads the bytes first and puts
 * the file's name around an error. IndexOfColour searches a finished palette.
 */
#include "cli/palette_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "cli/file_bytes.h"
#include "cli/palette_formats.h"

namespace kelvo::cli {
namespace {

constexpr std::size_t kRawSize = 1024;
constexpr std::size_t kDarTableOffset = 12;

bool StartsWith(std::span<const std::uint8_t> bytes, std::string_view signature) {
  return bytes.size() >= signature.size() &&
         std::equal(signature.begin(), signature.end(), bytes.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; });
}

// 1024 bytes of blue, green, red, reserved.
Palette TableAt(std::span<const std::uint8_t> table) {
  // The caller must pass at least 1024 bytes, 256 entries of 4, as the copy does not check the
  // span's size.
  Palette palette;
  std::memcpy(palette.data(), table.data(), kRawSize);
  return palette;
}

PaletteResult ReadDarPalette(std::span<const std::uint8_t> bytes) {
  // The archive must reach byte 12 + 1024 = 1036, or the subspan below would run past its end.
  if (bytes.size() < kDarTableOffset + kRawSize) {
    return {std::nullopt, "DAR archive ends before its colour table"};
  }
  return {TableAt(bytes.subspan(kDarTableOffset, kRawSize)), {}};
}

PaletteResult ReadBySignature(std::span<const std::uint8_t> bytes) {
  if (StartsWith(bytes, "DAR:8")) return ReadDarPalette(bytes);
  if (StartsWith(bytes, "BM")) return ReadBmpPalette(bytes);
  if (StartsWith(bytes, "\x89PNG\r\n\x1a\n")) return ReadPngPalette(bytes);
  return {std::nullopt,
          "no known signature, and " + std::to_string(bytes.size()) + " bytes rather than 1024"};
}

}  // namespace

PaletteResult ReadPalette(std::span<const std::uint8_t> bytes) {
  // Signatures go first, so a 1024-byte file that a reader accepts is not taken as raw; one
  // beginning "BM" that the BMP reader rejects still is.
  PaletteResult result = ReadBySignature(bytes);
  // A raw palette may begin with bytes that look like a signature.
  if (!result.palette && bytes.size() == kRawSize) return {TableAt(bytes), {}};
  return result;
}

PaletteResult ReadPaletteFile(const std::string& path) {
  FileBytes file = ReadFileBytes(path);
  if (!file.bytes) return {std::nullopt, std::move(file.error)};

  PaletteResult result = ReadPalette(*file.bytes);
  if (!result.palette) {
    result.error = "'" + path +
                   "' is not a DAR archive, 8-bit BMP, indexed PNG or 1024-byte palette (" +
                   result.error + ")";
  }
  return result;
}

std::int32_t IndexOfColour(const Palette& palette, std::uint32_t rgb) {
  // The reserved byte takes no part, and of duplicate colours the lowest index wins.
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const KELVOCOLOR& c = palette[i];
    if ((std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue) == rgb) {
      return static_cast<std::int32_t>(i);
    }
  }
  return -1;
}

}  // namespace kelvo::cli

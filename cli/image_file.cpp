/*
 * Loads a picture by handing it to the reader that its leading bytes select, and names the file in
 * a reader's error; a file that cannot be read at all returns early with the reading error
 * instead.
 */
#include <algorithm>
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

}  // namespace

ImageResult ReadImageFile(const std::string& path) {
  FileBytes file = ReadFileBytes(path);
  if (!file.bytes) return {std::nullopt, std::move(file.error)};

  ImageResult result;
  if (StartsWith(*file.bytes, "\x89PNG\r\n\x1a\n")) {
    result = ReadPngImage(*file.bytes);
  } else if (StartsWith(*file.bytes, "BM") || StartsWith(*file.bytes, "MB")) {
    result = ReadBmpImageFile(path);
  } else {
    result.error = "no PNG or BMP signature";
  }
  if (!result.image) {
    result.error = "'" + path + "' is not an indexed PNG or 8-bit BMP (" + result.error + ")";
  }
  return result;
}

}  // namespace kelvo::cli

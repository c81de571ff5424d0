#include "app/image_pattern.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "app/true_colour_palette.h"
#include "cli/file_bytes.h"
#include "cli/indexed_image.h"
#include "kelvo/kelvo.h"

namespace tintora {
namespace {

namespace cli = kelvo::cli;

// The length test must come first, since for a shorter name the start iterator would lie before
// the text. The casts keep negative char values from tolower, where they are undefined.
bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(),
                    text.end() - static_cast<std::ptrdiff_t>(suffix.size()), [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) ==
                             std::tolower(static_cast<unsigned char>(b));
                    });
}

// A PNG or BMP that is not indexed, read as RGBA; none for any other file.
std::optional<cli::TrueColourImage> ReadTrueColour(const std::string& fileName) {
  const cli::FileBytes file = cli::ReadFileBytes(fileName);
  if (!file.bytes || file.bytes->size() < 2) return std::nullopt;
  const std::vector<std::uint8_t>& bytes = *file.bytes;
  cli::TrueColourResult read;
  // Each reader checks the whole signature; the first bytes only say which to try.
  if (bytes[0] == 0x89) {
    read = cli::ReadTrueColourPng(bytes);
  } else if (bytes[0] == 'B' && bytes[1] == 'M') {
    read = cli::ReadTrueColourBmp(bytes);
  }
  return std::move(read.image);
}

// Its one fully transparent entry, else its first entry of alpha 0.
std::int32_t AlphaKeyOf(const cli::IndexedImage& image) {
  if (image.transparent >= 0) return image.transparent;
  const auto clear = std::find(image.alpha.begin(), image.alpha.end(), std::uint8_t{0});
  return clear == image.alpha.end() ? -1 : static_cast<std::int32_t>(clear - image.alpha.begin());
}

// The key the library takes; `alphaKey` is the index fully transparent pixels have.
std::int32_t KeyOf(const SheetChoice& choice, std::int32_t alphaKey) {
  switch (choice.transparent) {
    case TransparentColour::None:
      return -1;
    case TransparentColour::PaletteIndex:
      return std::clamp(choice.index, 0, 255);
    case TransparentColour::BottomRight:
      return -2;
    case TransparentColour::Alpha:
      return alphaKey;
  }
  return -1;
}

std::string NoCellProblem(const SheetChoice& choice, std::int32_t width, std::int32_t height) {
  return "no cell of " + std::to_string(choice.cellWidth) + " x " +
         std::to_string(choice.cellHeight) + " fits in the picture of " + std::to_string(width) +
         " x " + std::to_string(height) + ", or no memory for its cells";
}

}  // namespace

bool IsImageFileName(std::string_view fileName) {
  return EndsWithNoCase(fileName, ".bmp") || EndsWithNoCase(fileName, ".png");
}

// The file is read here first, for the reason a refused file gives and for
// the palette a true-colour one needs; the library then reads it again as
// it cuts the cells.
std::int32_t EntryImageCells(const std::string& fileName, const SheetChoice& choice,
                             std::string* problem) {
  const cli::ImageResult indexed = cli::ReadImageFile(fileName);
  std::int32_t count = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (indexed.image) {
    width = indexed.image->width;
    height = indexed.image->height;
    count = PatEntryImageFile(0, PatMax, fileName.c_str(), choice.cellWidth, choice.cellHeight,
                              KeyOf(choice, AlphaKeyOf(*indexed.image)), nullptr);
  } else if (const std::optional<cli::TrueColourImage> picture = ReadTrueColour(fileName)) {
    width = picture->width;
    height = picture->height;
    const std::int32_t key = KeyOf(choice, kAlphaKey);
    const cli::Palette palette = TrueColourPalette(*picture, key);
    count = PatEntryImageFile(0, PatMax, fileName.c_str(), choice.cellWidth, choice.cellHeight, key,
                              palette.data());
  } else {
    *problem = indexed.error;
    return 0;
  }
  if (count == 0) *problem = NoCellProblem(choice, width, height);
  return count;
}

}  // namespace tintora

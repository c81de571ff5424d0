// Pictures as the dar command packs and extracts them: indexed PNGs and
// uncompressed 8-bit BMPs, read by the library's readers, and written here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cli/palette_file.h"
#include "kelvo/pattern/decoded_image.h"

namespace kelvo::cli {

// The library's readers and their pictures.
using image::ImageResult;
using image::IndexedImage;
using image::kMaxImageSide;
using image::ReadPngImage;
using image::ReadTrueColourBmp;
using image::ReadTrueColourPng;
using image::Rgba;
using image::TooLargeImage;
using image::TrueColourImage;
using image::TrueColourResult;
using image::WithinImageLimits;

// Through the library's BMP loader; a report it makes becomes the error.
ImageResult ReadBmpImageFile(const std::string& path);

// A PNG or BMP file, told apart by its signature; the error names the file.
ImageResult ReadImageFile(const std::string& path);

// The image as an indexed 8-bit PNG with all 256 colours, `transparent` the
// single transparent entry when it is 0 or more.
std::vector<std::uint8_t> EncodePng(const IndexedImage& image);

// The image as an uncompressed 8-bit BMP file with all 256 colours.
std::vector<std::uint8_t> EncodeBmp(const IndexedImage& image);

}  // namespace kelvo::cli

// The browser's build has no PNG decoder (libpng is a desktop library):
// PNG art is refused there with the reason, and BMP art still reads.
#include "kelvo/pattern/decoded_image.h"

namespace kelvo::image {
namespace {

constexpr const char* kNoPng = "PNG files cannot be read in this build; use BMP art";

}  // namespace

ImageResult ReadPngImage(std::span<const std::uint8_t>) { return {std::nullopt, kNoPng}; }

TrueColourResult ReadTrueColourPng(std::span<const std::uint8_t>) { return {std::nullopt, kNoPng}; }

}  // namespace kelvo::image

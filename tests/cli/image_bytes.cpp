/*
 * Builds small PNG and BMP files in memory from pixel arrays, so that a test knows exactly what
 * its input holds. The PNG builders drive libpng through a write callback that appends the output
 * to the returned vector, while the BMP builders push header fields and rows by hand, low byte
 * first. Pictures come in with the top row first; PNG keeps that order and BMP reverses it. Sizes
 * are not checked here, so `pixels` must hold width times height entries.
 */
#include "cli/image_bytes.h"

#include <png.h>

namespace kelvo::testing {
namespace {

// The io pointer is the vector registered with png_set_write_fn, which therefore has to stay alive
// until the last write.
void AppendToVector(png_structp png, png_bytep data, png_size_t size) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + size);
}

// Passed explicitly because libpng replaces a null flush function with one that treats the io
// pointer as a FILE*.
void NoFlush(png_structp) {}

// Low byte first, as BMP stores its numbers: 54 becomes the bytes 36 00 00 00 in hexadecimal.
void Put32(Bytes& bytes, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put16(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

Bytes IndexedPngBytes(const Picture& picture, const Palette& palette, int colours,
                      const std::vector<std::uint8_t>& alpha) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> plte;
  for (int i = 0; i < colours; ++i) {
    const KELVOCOLOR& c = palette[static_cast<std::size_t>(i)];
    plte.push_back(png_color{c.red, c.green, c.blue});
  }
  png_set_PLTE(png, info, plte.data(), colours);
  // The palette and the alphas must both be set before png_write_info, which writes their chunks.
  // Palette entries past the end of `alpha` stay opaque.
  if (!alpha.empty()) {
    png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  }
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    png_write_row(png, picture.pixels.data() + static_cast<std::size_t>(y * picture.width));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes IndexedBmpBytes(const Picture& picture, const Palette& palette, int colours) {
  // BMP rows fill a multiple of four bytes: a width of 5 gives (5 + 3) & ~3 = 8.
  const auto stride = static_cast<std::uint32_t>((picture.width + 3) & ~3);
  // 14 bytes of file header, 40 of info header and four per colour, so 256 colours put the pixels
  // at 1078.
  const auto offset = static_cast<std::uint32_t>(54 + 4 * colours);
  Bytes bytes{'B', 'M'};
  Put32(bytes, offset + stride * static_cast<std::uint32_t>(picture.height));
  Put32(bytes, 0);
  Put32(bytes, offset);
  Put32(bytes, 40);
  Put32(bytes, static_cast<std::uint32_t>(picture.width));
  Put32(bytes, static_cast<std::uint32_t>(picture.height));
  Put16(bytes, 1);
  Put16(bytes, 8);
  Put32(bytes, 0);
  Put32(bytes, 0);
  Put32(bytes, 2835);
  Put32(bytes, 2835);
  Put32(bytes, static_cast<std::uint32_t>(colours));
  Put32(bytes, 0);
  for (int i = 0; i < colours; ++i) {
    const KELVOCOLOR& c = palette[static_cast<std::size_t>(i)];
    bytes.insert(bytes.end(), {c.blue, c.green, c.red, 0});
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    const auto* row = picture.pixels.data() + static_cast<std::size_t>(y * picture.width);
    bytes.insert(bytes.end(), row, row + picture.width);
    // Fills the row up to `stride`: a width of 5 gets three zero bytes, a width of 8 none.
    bytes.resize(bytes.size() + stride - static_cast<std::size_t>(picture.width), 0);
  }
  return bytes;
}

Bytes TrueColourPngBytes(const TrueColourPicture& picture, bool withAlpha) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, AppendToVector, NoFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
               static_cast<png_uint_32>(picture.height), 8,
               withAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y) {
    Bytes row;
    for (int x = 0; x < picture.width; ++x) {
      const cli::Rgba& p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      row.insert(row.end(), {p.red, p.green, p.blue});
      // The bytes per pixel must agree with the colour type set above, because libpng works out
      // the row length from that and not from the vector.
      if (withAlpha) row.push_back(p.alpha);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Expects 24 or 32 bits. The depth decides the header size, the compression field and whether a
// fourth byte follows each pixel.
Bytes TrueColourBmpBytes(const TrueColourPicture& picture, int bitsPerPixel) {
  const bool fields = bitsPerPixel == 32;
  const std::uint32_t infoSize = fields ? 108 : 40;
  const auto pixelBytes = static_cast<std::uint32_t>(bitsPerPixel / 8);
  // At 24 bits a width of 3 needs 9 bytes and is rounded up to 12; at 32 bits the sum is already a
  // multiple of four.
  const std::uint32_t stride = (pixelBytes * static_cast<std::uint32_t>(picture.width) + 3) & ~3u;
  const std::uint32_t offset = 14 + infoSize;
  Bytes bytes{'B', 'M'};
  Put32(bytes, offset + stride * static_cast<std::uint32_t>(picture.height));
  Put32(bytes, 0);
  Put32(bytes, offset);
  Put32(bytes, infoSize);
  Put32(bytes, static_cast<std::uint32_t>(picture.width));
  Put32(bytes, static_cast<std::uint32_t>(picture.height));
  Put16(bytes, 1);
  Put16(bytes, static_cast<std::uint16_t>(bitsPerPixel));
  Put32(bytes, fields ? 3 : 0);
  Put32(bytes, 0);
  Put32(bytes, 2835);
  Put32(bytes, 2835);
  Put32(bytes, 0);
  Put32(bytes, 0);
  if (fields) {
    // The masks take bytes 54 to 69, inside the 108-byte header, so the pixel offset of 122
    // already counts them. Blue, green, red, alpha in file order read as the little-endian word
    // 0xAARRGGBB, which is what the masks describe.
    for (const std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u}) Put32(bytes, mask);
    bytes.resize(offset, 0);  // colour space and end points, unused
  }
  for (int y = picture.height - 1; y >= 0; --y) {
    const std::size_t start = bytes.size();
    for (int x = 0; x < picture.width; ++x) {
      const cli::Rgba& p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      bytes.insert(bytes.end(), {p.blue, p.green, p.red});
      if (fields) bytes.push_back(p.alpha);
    }
    bytes.resize(start + stride, 0);
  }
  return bytes;
}

}  // namespace kelvo::testing

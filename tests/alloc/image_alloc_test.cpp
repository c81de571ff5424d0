#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc/failing_new.h"
#include "kelvo/pattern/decoded_image.h"

namespace kelvo::testing {
namespace {

std::uint32_t Crc32(const std::uint8_t* bytes, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBigEndian(out, Crc32(out.data() + start, out.size() - start));
}

// A PNG whose header claims `side` x `side` pixels of `colourType`, followed
// by a few bytes of image data: far fewer than so many rows need.
std::vector<std::uint8_t> ClaimingPng(std::uint32_t side, std::uint8_t colourType) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBigEndian(header, side);
  PutBigEndian(header, side);
  header.insert(header.end(), {8, colourType, 0, 0, 0});
  PutChunk(png, "IHDR", header);
  if (colourType == 3) PutChunk(png, "PLTE", {0, 0, 0, 255, 255, 255});
  // A stored deflate block of one filter byte and one pixel.
  PutChunk(png, "IDAT", {0x78, 0x01, 0x01, 0x02, 0x00, 0xFD, 0xFF, 0x00, 0x00, 0x00, 0x02, 0x00, 0x01});
  PutChunk(png, "IEND", {});
  return png;
}

// 8000 x 8000 is within the readers' limits, but a file of a hundred bytes
// cannot hold it: it is refused as damaged before its rows take memory, so
// not one allocation is asked for.
TEST(ImageAllocTest, APngClaimingMoreThanItsDataCanHoldTakesNoMemoryForItsRows) {
  const std::vector<std::uint8_t> indexed = ClaimingPng(8000, 3);
  const std::vector<std::uint8_t> trueColour = ClaimingPng(8000, 6);
  std::string indexedError;
  std::string trueColourError;
  {
    FailingNew failing(0);
    indexedError = image::ReadPngImage(indexed).error;
    trueColourError = image::ReadTrueColourPng(trueColour).error;
  }
  EXPECT_EQ(indexedError, "damaged PNG");
  EXPECT_EQ(trueColourError, "damaged PNG");
}

}  // namespace
}  // namespace kelvo::testing

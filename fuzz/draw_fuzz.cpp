// Draws the patterns of arbitrary archive bytes with an arbitrary request:
// the first bytes choose the flags, place, scales, wave, stipple and clip
// rectangle, the rest is registered as a DAR archive image. The surface and
// the table are allocated to their exact size, so that any read or write
// outside them shows up.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"

namespace {

constexpr std::int32_t kWidth = 64;
constexpr std::int32_t kHeight = 48;
constexpr std::size_t kRequestBytes = 24;

class Reader {
 public:
  explicit Reader(const std::uint8_t* data) : data_(data) {}
  template <class T>
  T Take() {
    T v;
    std::memcpy(&v, data_, sizeof v);
    data_ += sizeof v;
    return v;
  }

 private:
  const std::uint8_t* data_;
};

std::int32_t Within(std::uint8_t v, std::int32_t size) { return v % (size + 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kRequestBytes) return 0;
  Reader in(data);
  PATDRAW request{};
  request.flags = in.Take<std::uint16_t>();
  request.x = in.Take<std::int16_t>();
  request.y = in.Take<std::int16_t>();
  request.scaleX = in.Take<std::int16_t>();
  request.scaleY = in.Take<std::int16_t>();
  request.wavePeriod = in.Take<std::int16_t>();
  request.waveAmplitude = in.Take<std::int8_t>();
  request.wavePhase = in.Take<std::int8_t>();
  request.stipple = in.Take<std::uint32_t>();
  const std::int32_t left = Within(in.Take<std::uint8_t>(), kWidth);
  const std::int32_t top = Within(in.Take<std::uint8_t>(), kHeight);
  const std::int32_t right = Within(in.Take<std::uint8_t>(), kWidth);
  const std::int32_t bottom = Within(in.Take<std::uint8_t>(), kHeight);
  const bool upsideDown = (in.Take<std::uint8_t>() & 1) != 0;
  const std::uint8_t tableSeed = in.Take<std::uint8_t>();

  const std::size_t imageSize = size - kRequestBytes;
  auto* image = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(imageSize));
  if (image == nullptr) return 0;
  if (imageSize > 0) std::memcpy(image, data + kRequestBytes, imageSize);
  const std::int32_t count = PatEntryDARBlock(0, PatMax, PatSrcFileDAR, image);
  if (count <= 0) {
    kelvo::platform::FreeBlock(image);
    return 0;
  }

  // A ROP table for PD_ROP, the first 256 bytes a TBL for PD_TBL and PD_SHADE.
  std::vector<std::uint8_t> table(65536);
  for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<std::uint8_t>(i * tableSeed);
  request.table = table.data();

  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight);
  KELVOSURFACE surface{kWidth, kHeight, pixels.data(), 0, kWidth, {left, top, right, bottom}, 1};
  if (upsideDown) {
    surface.topOffset = (kHeight - 1) * kWidth;
    surface.pitch = -kWidth;
  }
  for (std::int32_t i = 0; i < count && i < 8; ++i) {
    request.pattern = static_cast<std::uint32_t>(i);
    PatBlit(&surface, &request);
  }
  PatFreeAll(0);
  return 0;
}

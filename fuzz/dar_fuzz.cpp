// Registers arbitrary bytes as a DAR archive image, then walks every
// registered pattern's drawn rows exactly as a blitter does, so that any row
// that registration lets through but a blitter would read outside its image
// shows up. Rows need not be aligned: run words are found from the row's start.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "kelvo/kelvo.h"
#include "kelvo/pattern/runs.h"
#include "kelvo/platform/memory.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// Takes runs until the width is covered, reading every copied pixel.
std::uint32_t WalkRow(const std::uint8_t* row, std::uint32_t width) {
  std::uint32_t sum = 0;
  std::uint32_t x = 0;
  std::size_t offset = 0;
  while (x < width) {
    const kelvo::pattern::Run run = kelvo::pattern::ReadRun(row, offset);
    const std::uint8_t* pixels = row + kelvo::pattern::PixelsOffset(offset);
    for (std::uint32_t i = 0; i < run.copy; ++i) sum += pixels[i];
    x += run.skip + run.copy;
    offset = kelvo::pattern::NextRunOffset(offset, run.copy, 1);
  }
  Check(x == width);
  return sum;
}

void WalkSlot(const PATSLOT& slot) {
  Check(slot.runs != nullptr && slot.width >= 1 && slot.rows >= 1 && slot.topSkip >= 0 &&
        slot.visibleRows >= 0 && slot.topSkip + slot.visibleRows <= slot.rows);
  // Patterns of more than one byte per pixel are carried but never drawn.
  if (slot.pixelBytes != 1) return;
  volatile std::uint32_t sink = 0;
  for (std::int32_t r = slot.topSkip; r < slot.topSkip + slot.visibleRows; ++r) {
    const std::int32_t stored = slot.rows - 1 - r;
    sink = sink + WalkRow(slot.runs + static_cast<std::ptrdiff_t>(stored) * slot.pitch,
                          static_cast<std::uint32_t>(slot.width));
  }
}

// A name, which may reach past its entry's header, ends inside the image.
void CheckName(const PATSLOT& slot, const std::uint8_t* image, std::size_t size) {
  if (slot.name == nullptr) return;
  const auto* name = reinterpret_cast<const std::uint8_t*>(slot.name);
  Check(name >= image && name < image + size);
  Check(std::memchr(name, 0, static_cast<std::size_t>(image + size - name)) != nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto* image = static_cast<std::uint8_t*>(kelvo::platform::AllocateBlock(size));
  if (image == nullptr) return 0;
  if (size > 0) std::memcpy(image, data, size);
  const std::int32_t count = PatEntryDARBlock(0, PatMax, PatSrcFileDAR, image);
  if (count <= 0) {
    kelvo::platform::FreeBlock(image);
    return 0;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    WalkSlot(PatSlots[i]);
    CheckName(PatSlots[i], image, size);
  }
  PatFreeAll(0);
  return 0;
}

// Feeds arbitrary bytes to PatEntryImageFile, the library's one reader of
// PNG and BMP art: kept in its own palette, and mapped onto a palette with
// transparent pixels keyed. Whatever it registers must be whole cells that
// the store can free again.
#include <cstddef>
#include <cstdint>

#include "fuzz/memory_file.h"
#include "kelvo/kelvo.h"

namespace {

void Register(const char* path, const KELVOCOLOR* palette, std::int32_t key) {
  const std::int32_t count = PatEntryImageFile(0, 64, path, 8, 8, key, palette);
  if (count < 0 || count > 64 || PatCount != static_cast<std::uint32_t>(count)) __builtin_trap();
  for (std::int32_t i = 0; i < count; ++i) {
    if (PatSlots[i].width != 8 || PatSlots[i].rows != 8 || PatSlots[i].key != key) __builtin_trap();
  }
  if (PatFreeAll(0) != 0 || PatSourceEnd != 1) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static MemoryFile file;
  static KELVOCOLOR palette[256];
  for (int i = 0; i < 256; ++i) {
    palette[i] = KELVOCOLOR{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7),
                            static_cast<std::uint8_t>(255 - i), 0};
  }
  if (!file.Hold(data, size)) return 0;
  Register(file.Path().c_str(), nullptr, -1);
  Register(file.Path().c_str(), palette, 3);
  return 0;
}

// Data embedded in a program, found by module, type and name. Types and
// names are texts (compared without regard to ASCII case) or numeric
// identifiers (see KELVO_RESOURCE_ID). Bitmap resources hold a BMP file
// without its 14-byte file header.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "kelvo/platform/kelvo_platform.h"

namespace kelvo::platform {

// Registers a resource of the program's main module; the data must outlive
// the program (embedded data does). Used by the code that the
// kelvo_embed_resources() CMake function generates.
void AddMainModuleResource(const char* type, const char* name, const void* data,
                           std::size_t size);

// The resource's bytes, or an empty span when the module has none of that
// type and name. A null module stands for the main module.
std::span<const std::uint8_t> FindResource(KELVOMODULE module, const char* type,
                                           const char* name);

// Bytes from `address` to the end of the resource that holds it, or 0 when
// no resource holds it.
std::size_t ResourceBytesFrom(const void* address);

// A handle standing for a found resource.
inline KELVORESOURCE ResourceHandle(std::span<const std::uint8_t> data) {
  return reinterpret_cast<KELVORESOURCE>(const_cast<std::uint8_t*>(data.data()));
}

// A type or name as text for messages: the text itself, or "#n" for an
// identifier. Made in place, since it names what could not be had, memory
// perhaps among it.
class ResourceNameText {
 public:
  explicit ResourceNameText(const char* name);
  const char* c_str() const;

 private:
  const char* name_;
  char idText_[8];  // "#65535" and its zero
};

}  // namespace kelvo::platform

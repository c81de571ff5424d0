#include "kelvo/platform/resources.h"

#include "kelvo/platform/text.h"

#include <cstdio>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::platform {
namespace {

// A type or name in comparable form: a numeric identifier, or text with its
// ASCII letters upper-cased. Program texts are UTF-8, whose multi-byte
// characters have no byte below 0x80, so none of them is ever changed.
struct ResourceKey {
  std::optional<std::uint16_t> id;
  std::string text;
};

std::optional<std::uint16_t> ParseIdText(std::string_view text) {
  if (text.size() < 2 || text.size() > 6 || text[0] != '#') return std::nullopt;
  unsigned value = 0;
  for (char c : text.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  if (value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// As the classic platform does, a text "#123" names the identifier 123.
std::optional<std::uint16_t> IdOf(const char* typeOrName) {
  if (KELVO_IS_RESOURCE_ID(typeOrName)) {
    return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(typeOrName));
  }
  return ParseIdText(typeOrName);
}

ResourceKey MakeKey(const char* typeOrName) {
  if (auto id = IdOf(typeOrName)) return {id, {}};
  return {std::nullopt, FoldAsciiCase(typeOrName)};
}

// Compared in place: a lookup makes no key, so it cannot fail for want of memory.
bool Matches(const ResourceKey& key, const char* typeOrName) {
  const std::optional<std::uint16_t> id = IdOf(typeOrName);
  if (id || key.id) return id == key.id;
  return EqualAsciiIgnoringCase(key.text, typeOrName);
}

struct Resource {
  KELVOMODULE module;
  ResourceKey type;
  ResourceKey name;
  std::span<const std::uint8_t> data;
};

struct ResourceRegistry {
  std::mutex lock;
  std::vector<Resource> resources;
};

// Reached from static initialisers of generated code, hence built on first use.
ResourceRegistry& Registry() {
  static ResourceRegistry registry;
  return registry;
}

}  // namespace

void AddMainModuleResource(const char* type, const char* name, const void* data, std::size_t size) {
  Resource resource{KelvoMainModule(),
                    MakeKey(type),
                    MakeKey(name),
                    {static_cast<const std::uint8_t*>(data), size}};
  ResourceRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  registry.resources.push_back(std::move(resource));
}

std::span<const std::uint8_t> FindResource(KELVOMODULE module, const char* type, const char* name) {
  // Identifier 0 is never a resource; it is also the null pointer.
  if (!type || !name) return {};
  if (!module) module = KelvoMainModule();
  ResourceRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  for (const Resource& resource : registry.resources) {
    if (resource.module == module && Matches(resource.type, type) && Matches(resource.name, name)) {
      return resource.data;
    }
  }
  return {};
}

std::size_t ResourceBytesFrom(const void* address) {
  const auto* p = static_cast<const std::uint8_t*>(address);
  ResourceRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  for (const Resource& resource : registry.resources) {
    const std::uint8_t* begin = resource.data.data();
    if (p >= begin && p < begin + resource.data.size()) {
      return resource.data.size() - static_cast<std::size_t>(p - begin);
    }
  }
  return 0;
}

ResourceNameText::ResourceNameText(const char* name) : name_(name), idText_{} {
  if (KELVO_IS_RESOURCE_ID(name)) {
    std::snprintf(idText_, sizeof idText_, "#%u",
                  static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)));
  }
}

const char* ResourceNameText::c_str() const {
  if (KELVO_IS_RESOURCE_ID(name_)) return idText_;
  return name_ != nullptr ? name_ : "";
}

}  // namespace kelvo::platform

#include "kelvo/platform/modules.h"

#include "kelvo/platform/text.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct KelvoModuleObject {
  std::string name;
  std::vector<std::pair<std::string, kelvo::platform::EntryAddress>> entries;
  int loads = 0;
};

namespace kelvo::platform {
namespace {

// Modern family (bit 31 clear), version 10.0.
constexpr std::uint32_t kDefaultPlatformVersion = 10;


// Module objects are never freed: handles stay valid for the whole process,
// as the registry of a real loader would keep them.
struct ModuleRegistry {
  std::mutex lock;
  std::vector<std::unique_ptr<KelvoModuleObject>> modules;
  std::set<std::string> hidden;

  // Names are compared in place: loading happens inside library operations
  // that must not fail for want of memory.
  KelvoModuleObject* Find(std::string_view name) {
    for (auto& module : modules) {
      if (EqualAsciiIgnoringCase(module->name, name)) return module.get();
    }
    return nullptr;
  }

  bool IsHidden(std::string_view name) const {
    return std::any_of(hidden.begin(), hidden.end(),
                       [&](const std::string& h) { return EqualAsciiIgnoringCase(h, name); });
  }

  bool Holds(const KelvoModuleObject* wanted) const {
    return std::any_of(modules.begin(), modules.end(),
                       [&](const auto& module) { return module.get() == wanted; });
  }
};

ModuleRegistry& Registry() {
  static ModuleRegistry registry;
  return registry;
}

std::atomic<std::uint32_t> platformVersion{kDefaultPlatformVersion};

}  // namespace

void RegisterModule(const char* name, std::span<const EntryPoint> entries) {
  if (!name) return;
  const std::string folded = FoldAsciiCase(name);
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  KelvoModuleObject* module = registry.Find(folded);
  if (!module) {
    registry.modules.push_back(std::make_unique<KelvoModuleObject>());
    module = registry.modules.back().get();
    module->name = folded;
  }
  module->entries.clear();
  for (const EntryPoint& entry : entries) {
    if (entry.name) module->entries.emplace_back(entry.name, entry.address);
  }
}

KELVOMODULE LoadModule(const char* name) {
  if (!name) return nullptr;
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  KelvoModuleObject* module = registry.Find(name);
  if (!module || registry.IsHidden(name)) return nullptr;
  ++module->loads;
  return module;
}

EntryAddress FindEntryPoint(KELVOMODULE module, const char* name) {
  if (!module || !name) return nullptr;
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  // An unloaded module has no entry points to give, which makes a call
  // through a stale handle show up in tests.
  if (!registry.Holds(module) || module->loads == 0) return nullptr;
  for (const auto& [entryName, address] : module->entries) {
    if (entryName == name) return address;
  }
  return nullptr;
}

void FreeModule(KELVOMODULE module) {
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  if (registry.Holds(module) && module->loads > 0) --module->loads;
}

int ModuleLoadCount(KELVOMODULE module) {
  if (module == KelvoMainModule()) return 1;
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  return registry.Holds(module) ? module->loads : 0;
}

std::uint32_t PlatformVersion() { return platformVersion.load(); }

void SetModuleHidden(const char* name, bool hidden) {
  if (!name) return;
  ModuleRegistry& registry = Registry();
  std::lock_guard guard(registry.lock);
  if (hidden) {
    registry.hidden.insert(FoldAsciiCase(name));
  } else {
    registry.hidden.erase(FoldAsciiCase(name));
  }
}

void SetPlatformVersion(std::uint32_t version) { platformVersion.store(version); }

void ResetPlatformVersion() { platformVersion.store(kDefaultPlatformVersion); }

}  // namespace kelvo::platform

// The program itself: it holds the embedded resources, has no entry points
// to look up, and is never unloaded.
extern "C" KELVOMODULE KelvoMainModule(void) {
  static KelvoModuleObject mainModule{"", {}, 1};
  return &mainModule;
}

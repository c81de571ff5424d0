// Modules and entry points found by name at run time. Providers (the
// display stand-ins) register themselves; tests can hide one, and can set
// the platform version that the back-end choice reads.
#pragma once

#include <cstdint>
#include <span>

#include "kelvo/platform/kelvo_platform.h"

namespace kelvo::platform {

using EntryAddress = void (*)();

struct EntryPoint {
  const char* name;
  EntryAddress address;
};

// Makes a module loadable under `name` (compared without regard to ASCII case).
void RegisterModule(const char* name, std::span<const EntryPoint> entries);

// Loads a registered module, counting loads; null when unknown or hidden.
KELVOMODULE LoadModule(const char* name);
// The entry point of that name, or null.
EntryAddress FindEntryPoint(KELVOMODULE module, const char* name);
// Drops one load; the main module is never unloaded.
void FreeModule(KELVOMODULE module);
// Number of outstanding loads of a module (for tests).
int ModuleLoadCount(KELVOMODULE module);

// Platform version in the classic packed form: major version in bits 0..7,
// minor in bits 8..15, bit 31 set for the older consumer family.
std::uint32_t PlatformVersion();

// Test hooks.
void SetModuleHidden(const char* name, bool hidden);
void SetPlatformVersion(std::uint32_t version);
void ResetPlatformVersion();

}  // namespace kelvo::platform

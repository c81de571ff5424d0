// Saving the surfaces that live in video memory before the display device
// may lose them, and putting them back afterwards.
#include "kelvo/surface/full_screen.h"

extern "C" int32_t KelvoBackupSurfaces(int32_t restore) {
  const auto* ops = kelvo::surface::DisplayOps();
  if (restore != 0 && KelvoPrimary != nullptr && ops != nullptr) ops->restore(KelvoPrimary);
  for (int32_t i = 0; i < KelvoContextCount; ++i) {
    KelvoContextEntry& entry = KelvoContexts[i];
    KELVO* c = entry.context;
    if (c == nullptr || c->ddSurface == nullptr || !entry.inVideoMemory) continue;
    if ((restore & 1) != 0) {
      if (entry.backup.buffer != nullptr) KelvoBackupRestore(c, &entry.backup, 3);
    } else if (entry.backup.buffer == nullptr) {
      KelvoBackupSave(c, nullptr, &entry.backup);
    }
  }
  return 1;
}

// The library's version record, and the keyboard and input-method queries.
#include <cstring>

#include "kelvo/kelvo.h"

namespace {
constexpr uint16_t kLibraryVersion = 0x0C00;

void Put16(unsigned char* record, int offset, uint16_t value) {
  std::memcpy(record + offset, &value, 2);
}
}  // namespace

extern "C" {

int32_t KelvoGetInfo(void* record) {
  if (record == nullptr) return 0;
  auto* bytes = static_cast<unsigned char*>(record);
  uint32_t size;
  std::memcpy(&size, bytes, 4);
  if (size < 5) return 0;
  std::memset(bytes + 4, 0, size - 4);
  if (size < 6) return 4;
  Put16(bytes, 4, kLibraryVersion);
  if (size < 8) return 6;
  Put16(bytes, 6, static_cast<uint16_t>(KelvoInitCount));
  if (size < 10) return 8;
  Put16(bytes, 8, KelvoBackend);
  return 10;
}

// This platform has neither that keyboard type nor an input-method status
// window: the keyboard is never it, and the status setting cannot be read.
int32_t KelvoIsJapaneseKbd13(void) { return 0; }
int32_t KelvoGetImeStatusShown(void) { return -1; }
void KelvoShowImeStatus(KELVOWINDOW, int32_t) {}

}  // extern "C"

// The C calls of the clipboard, over the clipboard stand-in.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "kelvo/platform/clipboard.h"
#include "kelvo/platform/kelvo_platform.h"
#include "kelvo/platform/window.h"

namespace platform = kelvo::platform;

extern "C" int32_t KelvoOpenClipboard(KELVOWINDOW owner) {
  // A null owner is accepted; any other must name a known window, or the clipboard stays unopened.
  if (owner != nullptr && platform::WindowOf(owner) == nullptr) return 0;
  return platform::OpenClipboard() ? 1 : 0;
}

extern "C" int32_t KelvoEmptyClipboard(void) { return platform::EmptyClipboard() ? 1 : 0; }

extern "C" int32_t KelvoCloseClipboard(void) { return platform::CloseClipboard() ? 1 : 0; }

// Returns the full size even when less was copied, so a null buffer asks for the size first. With
// a 1000-byte DIB and size 100, 100 bytes are copied and 1000 is returned.
extern "C" int32_t KelvoGetClipboardDIB(void* buffer, int32_t size) {
  if (!platform::ClipboardIsOpen()) return 0;
  const std::vector<std::uint8_t> dib = platform::ClipboardDib();
  if (dib.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) return 0;
  if (buffer != nullptr && size > 0 && !dib.empty()) {
    std::memcpy(buffer, dib.data(), std::min(dib.size(), static_cast<std::size_t>(size)));
  }
  return static_cast<int32_t>(dib.size());
}

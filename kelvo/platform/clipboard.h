// The clipboard: open, empty, set a DIB, close. A front-end installs a
// provider that reaches the desktop's clipboard; without one the clipboard
// keeps the last DIB here, where it can be read back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "kelvo/platform/movable_memory.h"

namespace kelvo::platform {

class ClipboardProvider {
 public:
  virtual ~ClipboardProvider() = default;
  // A packed DIB: the 40-byte header, its colour table, then the rows. True
  // when the desktop took it; the bytes are only lent for the call.
  virtual bool PutDib(std::span<const std::uint8_t> packedDib) = 0;
};

// Null goes back to keeping the data here. Returns the provider before.
ClipboardProvider* SetClipboardProvider(ClipboardProvider* provider);

// False when the clipboard is open already.
bool OpenClipboard();
bool ClipboardIsOpen();
// False when the clipboard is not open.
bool CloseClipboard();
// Drops what the clipboard holds; false when it is not open.
bool EmptyClipboard();
// Hands a packed DIB in a movable block to the open clipboard. True when it
// was accepted: the clipboard then owns the block and the caller must not
// touch it again. On false the block is still the caller's.
bool SetClipboardDib(MovableHandle block);

// The DIB the clipboard keeps when no provider is installed; empty when it
// holds none or memory is short.
std::vector<std::uint8_t> ClipboardDib();

}  // namespace kelvo::platform

// The library's clipboard reaching the desktop's: a DIB the library puts on
// the clipboard goes to QClipboard as an indexed image with its colour
// table, so that other programs paste it. Installed for the object's life.
#pragma once

#include <QImage>
#include <cstdint>
#include <span>

#include "kelvo/kelvo_host.h"

namespace tintora::qt {

// The 8-bit uncompressed packed DIB as an indexed image; a null image for
// anything else or for bytes too short for what the header says.
QImage ImageFromPackedDib(std::span<const std::uint8_t> packedDib);

class DesktopClipboard {
 public:
  DesktopClipboard();
  ~DesktopClipboard();
  DesktopClipboard(const DesktopClipboard&) = delete;
  DesktopClipboard& operator=(const DesktopClipboard&) = delete;

  bool PutDib(std::span<const std::uint8_t> packedDib);

 private:
  KELVOCLIPBOARDPROVIDER previous_;
};

}  // namespace tintora::qt

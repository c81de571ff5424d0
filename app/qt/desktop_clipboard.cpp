/*
 * Passes each DIB the library puts on its clipboard to Qt's clipboard. The constructor installs a
 * provider whose callback leads to PutDib, which checks and converts the bytes before handing over
 * the image. The destructor puts the earlier provider back, so nested objects must end in reverse
 * order of creation.
 */
#include "app/qt/desktop_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>

#include "kelvo/kelvo.h"

namespace tintora::qt {

QImage ImageFromPackedDib(std::span<const std::uint8_t> packedDib) {
  KELVODIBHEADER header;
  if (packedDib.size() < sizeof header) return {};
  std::memcpy(&header, packedDib.data(), sizeof header);
  // INT32_MIN is refused because it has no positive counterpart for std::abs.
  if (header.size != sizeof header || header.bitCount != 8 || header.compression != KELVO_BI_RGB ||
      header.width <= 0 || header.height == 0 || header.height == INT32_MIN || header.clrUsed > 256) {
    return {};
  }
  const std::size_t colours = header.clrUsed == 0 ? 256 : header.clrUsed;
  const std::size_t width = static_cast<std::size_t>(header.width);
  const std::size_t height = static_cast<std::size_t>(std::abs(header.height));
  // DIB rows are padded to four bytes: a width of 5 gives a stride of 8.
  const std::size_t stride = (width + 3) & ~std::size_t{3};
  const std::size_t rowsAt = sizeof header + 4 * colours;
  // The first test proves that rowsAt lies within the data, so the second subtraction cannot wrap.
  // Dividing instead of multiplying keeps huge header sizes from overflowing.
  if ((packedDib.size() - sizeof header) / 4 < colours ||
      (packedDib.size() - rowsAt) / stride < height) {
    return {};
  }
  QImage image(header.width, std::abs(header.height), QImage::Format_Indexed8);
  if (image.isNull()) return {};
  QList<QRgb> table;
  for (std::size_t i = 0; i < colours; ++i) {
    const std::uint8_t* entry = packedDib.data() + sizeof header + 4 * i;
    table.append(qRgb(entry[2], entry[1], entry[0]));
  }
  image.setColorTable(table);
  const bool bottomUp = header.height > 0;
  for (std::size_t y = 0; y < height; ++y) {
    // A positive height means the bottom row is stored first: with 3 rows, y 0 reads stored row 2.
    const std::size_t stored = bottomUp ? height - 1 - y : y;
    std::memcpy(image.scanLine(static_cast<int>(y)), packedDib.data() + rowsAt + stored * stride,
                width);
  }
  return image;
}

namespace {

// The library copies the record: it need not outlive the call.
KELVOCLIPBOARDPROVIDER Install(DesktopClipboard* clipboard) {
  const KELVOCLIPBOARDPROVIDER provider{
      [](void* context, const std::uint8_t* dib, std::size_t size) -> std::int32_t {
        return static_cast<DesktopClipboard*>(context)->PutDib({dib, size}) ? 1 : 0;
      },
      clipboard};
  return KelvoHostSetClipboardProvider(&provider);
}

}  // namespace

// The library gets this pointer before construction ends; PutDib uses no members, and the deleted
// copy operations keep the address the only one.
DesktopClipboard::DesktopClipboard() : previous_(Install(this)) {}

DesktopClipboard::~DesktopClipboard() { KelvoHostSetClipboardProvider(&previous_); }

bool DesktopClipboard::PutDib(std::span<const std::uint8_t> packedDib) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QImage image = ImageFromPackedDib(packedDib);
  if (clipboard == nullptr || image.isNull()) return false;
  clipboard->setImage(image);
  return true;
}

}  // namespace tintora::qt

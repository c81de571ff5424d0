// A context copied to the clipboard with the desktop clipboard installed
// comes back from QClipboard with its pixels and colours.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/qt/desktop_clipboard.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/clipboard.h"

namespace tintora::qt {
namespace {

TEST(DesktopClipboardTest, ACopiedSurfaceReadsBackFromQClipboard) {
  // A named object, so it stays installed until the test ends; the copy and the read below both
  // depend on it.
  const DesktopClipboard installed;
  QGuiApplication::clipboard()->clear();
  KELVO ctx{};
  KelvoInit(&ctx);
  for (int i = 0; i < 256; ++i) {
    // The three channels follow different rules, so swapped channels or a shifted index would
    // show.
    ctx.colors[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                     static_cast<std::uint8_t>(i / 2), 0};
  }
  KelvoSize(&ctx, 5, 3, KELVO_NO_PATTERN, nullptr);
  ASSERT_EQ(ctx.width, 5);
  for (int y = 0; y < 3; ++y) {
    // Gives the 15 pixels different indexes, from 0 to 40 * 2 + 4 = 84, so a flipped or skewed
    // image cannot match.
    for (int x = 0; x < 5; ++x) ctx.bits[ctx.topOffset + y * ctx.pitch + x] = static_cast<std::uint8_t>(40 * y + x);
  }
  // The clipboard is opened and emptied before the copy and closed before reading back.
  ASSERT_TRUE(kelvo::platform::OpenClipboard());
  kelvo::platform::EmptyClipboard();
  EXPECT_EQ(KelvoCopyToClipboard(&ctx), 1);
  kelvo::platform::CloseClipboard();
  EXPECT_TRUE(kelvo::platform::ClipboardDib().empty()) << "the desktop holds it, not the stand-in";

  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.size(), QSize(5, 3));
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      const KELVOCOLOR& c = ctx.colors[40 * y + x];
      EXPECT_EQ(image.pixel(x, y), qRgb(c.red, c.green, c.blue)) << x << ", " << y;
    }
  }
  KelvoEnd(&ctx);
}

TEST(DesktopClipboardTest, RefusesWhatIsNotAWholeEightBitDib) {
  KELVODIBHEADER header{40, 4, 2, 1, 8, KELVO_BI_RGB, 0, 0, 0, 2, 0};
  // Header, then 2 colours of 4 bytes, then 2 rows of 4 pixels: 40 + 8 + 8 = 56 bytes, the
  // smallest whole bitmap for this header.
  std::vector<std::uint8_t> dib(sizeof header + 8 + 8);
  std::memcpy(dib.data(), &header, sizeof header);
  EXPECT_FALSE(ImageFromPackedDib(dib).isNull());
  dib.pop_back();
  EXPECT_TRUE(ImageFromPackedDib(dib).isNull()) << "one byte short of the rows";
  header.bitCount = 24;
  std::memcpy(dib.data(), &header, sizeof header);
  EXPECT_TRUE(ImageFromPackedDib(dib).isNull());
}

}  // namespace
}  // namespace tintora::qt

// 編集(E) → 見本をコピー(C): the ROP sample goes to the clipboard as a DIB of
// its surface, one pixel per surface pixel, also when the pictures are zoomed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/sample_archive.h"
#include "kelvo/platform/clipboard.h"

namespace tintora::testing {
namespace {

namespace platform = kelvo::platform;

// ASSERT_TRUE returns from this helper alone: if the clipboard fails to open, the test is marked
// failed but its caller runs on.
void EmptyTheClipboard() {
  ASSERT_TRUE(platform::OpenClipboard());
  platform::EmptyClipboard();
  platform::CloseClipboard();
}

// Rows of the packed DIB, top row first.
std::vector<std::vector<std::uint8_t>> DibRows(const std::vector<std::uint8_t>& dib) {
  KELVODIBHEADER header;
  std::memcpy(&header, dib.data(), sizeof header);
  // Each row is padded to a multiple of four bytes; a width of 553 gives a stride of 556.
  const std::size_t stride = (static_cast<std::size_t>(header.width) + 3) & ~std::size_t{3};
  // The pixels come after the header and 256 colour entries of four bytes.
  const std::uint8_t* rows = dib.data() + sizeof header + 256 * 4;
  std::vector<std::vector<std::uint8_t>> top;
  // The bottom row is stored first, so counting down from the last stored row yields the top row
  // first.
  for (int y = header.height - 1; y >= 0; --y) {
    const std::uint8_t* row = rows + static_cast<std::size_t>(y) * stride;
    top.emplace_back(row, row + header.width);
  }
  return top;
}

TEST_F(Form1Test, CopyPutsTheSampleOnTheClipboardAtOnePixelPerSurfacePixel) {
  OpenSample(3);
  view_.positions[UpDown::UD1] = 2;
  form_->Edit1Change();
  for (int zoom : {1, 4}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    form_->ZoomItemClick(zoom);
    // Emptied in each round, so the zoom 4 pass cannot succeed on the DIB left by the zoom 1 pass.
    EmptyTheClipboard();
    form_->CopySample1Click();
    const std::vector<std::uint8_t> dib = platform::ClipboardDib();
    // DibRows copies the header without checking the length, so an empty clipboard has to stop the
    // test here.
    ASSERT_GT(dib.size(), sizeof(KELVODIBHEADER));
    const auto rows = DibRows(dib);
    ASSERT_EQ(static_cast<int>(rows.size()), form_->SampleContext.height);
    ASSERT_EQ(static_cast<int>(rows[0].size()), form_->SampleContext.width);
    for (int y = 0; y < form_->SampleContext.height; ++y) {
      for (int x = 0; x < form_->SampleContext.width; ++x) {
        // The coordinates are not divided by the zoom, so a copy of the enlarged picture would
        // fail at zoom 4.
        ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                  ShownIndex(2, 0, x, y))
            << x << ", " << y;
      }
    }
  }
}

TEST_F(Form1Test, CopyBeforeAnyArchiveLeavesTheClipboardAlone) {
  EmptyTheClipboard();
  form_->CopySample1Click();
  EXPECT_TRUE(platform::ClipboardDib().empty());
  ASSERT_TRUE(platform::OpenClipboard()) << "the copy left the clipboard open";
  platform::CloseClipboard();
}

}  // namespace
}  // namespace tintora::testing

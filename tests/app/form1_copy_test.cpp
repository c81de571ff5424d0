// 編集(E) → 見本をコピー(C): the part of the ROP sample the pattern covers goes
// to the clipboard as a DIB, one pixel per surface pixel, also when the
// pictures are zoomed.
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

// Rows of the clipboard's DIB, top row first; none when it holds nothing.
std::vector<std::vector<std::uint8_t>> CopiedRows(TForm1& form) {
  EmptyTheClipboard();
  form.CopySample1Click();
  const std::vector<std::uint8_t> dib = platform::ClipboardDib();
  if (dib.size() <= sizeof(KELVODIBHEADER)) return {};
  return DibRows(dib);
}

TEST_F(Form1Test, CopyPutsThePatternsRectangleOfTheSampleOnTheClipboard) {
  OpenSample(3);
  view_.positions[UpDown::UD1] = 2;
  form_->Edit1Change();
  for (int zoom : {1, 4}) {
    SCOPED_TRACE("zoom " + std::to_string(zoom));
    form_->ZoomItemClick(zoom);
    const auto rows = CopiedRows(*form_);
    ASSERT_EQ(static_cast<int>(rows.size()), SampleHeight(2));
    ASSERT_EQ(static_cast<int>(rows[0].size()), SampleWidth(2));
    for (int y = 0; y < SampleHeight(2); ++y) {
      for (int x = 0; x < SampleWidth(2); ++x) {
        ASSERT_EQ(rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)],
                  ShownIndex(2, 0, x, y))
            << x << ", " << y;
      }
    }
  }
}

// A hot spot inside the pattern puts its top left corner off the surface:
// only the part on the surface is copied.
TEST_F(Form1Test, CopyTakesOnlyThePartOfAnOffsetPatternOnTheSample) {
  OpenSample(3);
  PatSlots[1].hotX = 2;
  PatSlots[1].hotY = 1;
  view_.positions[UpDown::UD1] = 1;
  form_->Edit1Change();
  const auto rows = CopiedRows(*form_);
  ASSERT_EQ(static_cast<int>(rows.size()), SampleHeight(1) - 1);
  ASSERT_EQ(static_cast<int>(rows[0].size()), SampleWidth(1) - 2);
  EXPECT_EQ(rows[0][0], ShownIndex(1, 0, 2, 1));
  EXPECT_EQ(rows.back().back(), ShownIndex(1, 0, SampleWidth(1) - 1, SampleHeight(1) - 1));
}

// Nothing is drawn for an entry without a pattern: the whole sample is copied.
TEST_F(Form1Test, CopyOfAnEntryWithoutAPatternTakesTheWholeSample) {
  OpenSample(1);
  view_.positions[UpDown::UD1] = 5;
  form_->Edit1Change();
  const auto rows = CopiedRows(*form_);
  ASSERT_EQ(static_cast<int>(rows.size()), form_->SampleContext.height);
  EXPECT_EQ(static_cast<int>(rows[0].size()), form_->SampleContext.width);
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

/*
 * Archives built byte by byte are registered from a file, a memory block or a resource, and the
 * tests then inspect the global slots, sources and colour maps. Slots point into the archive image
 * instead of holding copies, so one counted source keeps that image alive for all its slots.
 * Pixels are checked by decoding a slot's runs back to rows. The failure tests separate quiet
 * refusals, which return 0 with no message, from those that must be reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "kelvo/kelvo.h"
#include "kelvo/platform/memory.h"
#include "pattern/dar_image.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;

// A 3x2 pattern with a transparent corner, and a 2x1 one without a key.
const Rows kArrow = {{5, 6, -1}, {-1, 7, 8}};
// One run of 4 header bytes and 2 pixels, padded to 8, which is the pitch used with it.
const Rows kPlain = {{1, 2}};

// The arrow's top row needs 8 bytes for its run of two pixels and 4 more for the closing skip,
// hence pitch 12. The third entry repeats the first, so a reader that loses its place after the
// smaller middle entry is caught.
Bytes ThreeEntries(int version) {
  return DarImage(version)
      .Add(Header(3, 2, 12, 0), RunRows(kArrow, 12))
      .Add(Header(2, 1, 8, -1), RunRows(kPlain, 8))
      .Add(Header(3, 2, 12, 0), RunRows(kArrow, 12))
      .Build();
}

class DarArchiveTest : public StoreTest {
 protected:
  // Calls that keep the default name overwrite the same file.
  std::string Write(const Bytes& image, const std::string& name = "A.DAR") {
    const auto path = dir_.path() / name;
    WriteFileBytes(path, image);
    return path.string();
  }
  TempDir dir_;
};

TEST_F(DarArchiveTest, RegistersEntriesPointingIntoTheImage) {
  for (int version : {0, 1}) {
    // Empties the store so that the second pass cannot succeed on slots left by the first.
    PatFreeAll(0);
    EXPECT_EQ(PatEntryDARFile(0, PatMax, Write(ThreeEntries(version)).c_str()), 3);
    EXPECT_EQ(PatCount, 3u);
    const PATSLOT& arrow = PatSlots[0];
    EXPECT_EQ(arrow.width, 3);
    EXPECT_EQ(arrow.rows, 2);
    EXPECT_EQ(arrow.visibleRows, 2);
    EXPECT_EQ(arrow.pitch, 12);
    EXPECT_EQ(arrow.key, 0);
    EXPECT_EQ(arrow.pixelBytes, 1);
    // An 8-byte header has no name field, so the name is null rather than empty.
    EXPECT_EQ(arrow.name, nullptr);
    EXPECT_EQ(DecodeRuns(arrow), kArrow);
    EXPECT_EQ(DecodeRuns(PatSlots[1]), kPlain);
    // The archive's table offset field, then its colour table.
    const auto* info = static_cast<const std::uint8_t*>(arrow.info);
    // info points at the table offset field, byte 8 of the image. Its value 4 is counted from that
    // field, so the table follows directly.
    EXPECT_EQ(info[0], 4);
    EXPECT_EQ(info[4 + 4 * 200 + 1], 55);  // green of entry 200
    EXPECT_EQ(PatSources[arrow.source].kind, PatSrcFileDAR);
    // Three slots share the single source of their archive.
    EXPECT_EQ(PatSources[arrow.source].refCount, 3);
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(DarArchiveTest, CountsAndLimits) {
  const std::string path = Write(ThreeEntries(0));
  EXPECT_EQ(PatEntryDARFile(0, 2, path.c_str()), 2);
  EXPECT_EQ(PatCount, 2u);
  // A first slot of -1 only counts the entries, and the limit of 0 does not cap the answer. In
  // this mode a missing file gives -1 without a report.
  EXPECT_EQ(PatEntryDARFile(-1, 0, path.c_str()), 3);
  EXPECT_EQ(PatEntryDARFile(-1, 0, (dir_.path() / "none.DAR").c_str()), -1);
  EXPECT_TRUE(errors_.Boxes().empty());

  // Only one slot is left at this position, so one of the three entries is registered and the
  // shortfall is reported.
  EXPECT_EQ(PatEntryDARFile(PatMax - 1, 5, path.c_str()), 1);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryDARFile"});
  // PatCount is one past the highest slot in use, not the number of used slots: here only slots 0,
  // 1 and the last are filled.
  EXPECT_EQ(PatCount, static_cast<std::uint32_t>(PatMax));
  EXPECT_EQ(DecodeRuns(PatSlots[PatMax - 1]), kArrow);
}

TEST_F(DarArchiveTest, OpenFailuresAndForeignFiles) {
  const std::string missing = (dir_.path() / "none.DAR").string();
  EXPECT_EQ(PatEntryDARFile(0, PatMax, missing.c_str()), 0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{missing + " -> 2"});
  errors_.Clear();

  Bytes notArchive = ThreeEntries(0);
  // Byte 4 belongs to the signature, so the file counts as foreign and is refused quietly. Byte 5,
  // changed further down, is the version, and an unknown one is reported.
  notArchive[4] = '7';
  EXPECT_EQ(PatEntryDARFile(0, PatMax, Write(notArchive).c_str()), 0);
  EXPECT_TRUE(errors_.Boxes().empty());

  Bytes version2 = ThreeEntries(1);
  version2[5] = 2;
  EXPECT_EQ(PatEntryDARFile(0, PatMax, Write(version2).c_str()), 0);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"PatEntryDAR..."});
  EXPECT_EQ(PatCount, 0u);
}

TEST_F(DarArchiveTest, LongHeadersGiveHotSpotNameAndPixelSize) {
  Bytes data = RunRows(kArrow, 12);
  // Version 1 headers of length 8, 14, 16 with a name of 4 bytes, and 23.
  const Bytes image =
      DarImage(1)
          .Add(Header(3, 2, 12, 0), data)
          .Add(HeaderWithHotSpot(3, 2, 12, 0, -4, 9, 1), data)
          .Add(HeaderWithName(3, 2, 12, 0, "Abc", 0), data)
          .Add(HeaderWithName(3, 2, 12, 0, "Abc", 8), data)
          .Build();
  // The fourth header is 14 bytes, a field size byte, "Abc" with its zero, a bits byte and three
  // extras, 23 in all.
  ASSERT_EQ(PatEntryDARFile(0, PatMax, Write(image).c_str()), 4);
  // Stored as the 16-bit pattern 0xFFFC, so the reader has to extend the sign.
  EXPECT_EQ(PatSlots[1].hotX, -4);
  EXPECT_EQ(PatSlots[1].hotY, 9);
  EXPECT_EQ(PatSlots[1].visibleRows, 1);
  EXPECT_EQ(PatSlots[1].name, nullptr);
  EXPECT_STREQ(PatSlots[2].name, "Abc");
  // This header has no bits byte, and the pixel size falls back to 1.
  EXPECT_EQ(PatSlots[2].pixelBytes, 1);
  EXPECT_EQ(PatSlots[3].extra[0], 7);
  // Slots 2 and 3 are both named "Abc". The search ignores letter case and must give the later
  // one.
  EXPECT_EQ(PatFindName(0, 3, "aBC", 1), 3);
}

// A name field may reach past the header: with L 16 and N 5 the name is
// the text at header offset 15, here 'A' and the pixel data's first byte, 0.
TEST_F(DarArchiveTest, NameFieldReachingPastTheHeaderIsRead) {
  Bytes h = HeaderWithHotSpot(2, 1, 8, -1, 0, 0, 1);
  // The 5 counts itself and four name bytes at offsets 15 to 18, of which only the first lies
  // inside the 16-byte header.
  h.insert(h.end(), {5, 'A'});
  ASSERT_EQ(h.size(), 16u);
  const Bytes image = DarImage(1).Add(h, RunRows(kPlain, 8)).Build();
  ASSERT_EQ(PatEntryDARFile(0, PatMax, Write(image).c_str()), 1);
  EXPECT_STREQ(PatSlots[0].name, "A");
  EXPECT_EQ(PatSlots[0].pixelBytes, 1);
  // The pixel data still starts right after the header, although the name field overlaps it.
  EXPECT_EQ(DecodeRuns(PatSlots[0]), kPlain);
  EXPECT_TRUE(errors_.Boxes().empty());
}

TEST_F(DarArchiveTest, EntriesOfOnePixelSizeShareAColourMap) {
  // The second entry names no bit depth and so counts as 8-bit like the first. The third is
  // written by hand because RunRows emits one byte per pixel: skip 0, copy 1, one 2-byte pixel and
  // two bytes of padding.
  const Bytes image = DarImage(1)
                          .Add(HeaderWithName(3, 2, 12, 0, "a", 8), RunRows(kArrow, 12))
                          .Add(Header(3, 2, 12, 0), RunRows(kArrow, 12))
                          .Add(HeaderWithName(1, 1, 8, -1, "w", 16), Bytes{0, 0, 1, 0, 9, 9, 0, 0})
                          .Build();
  ASSERT_EQ(PatEntryDARFile(0, PatMax, Write(image).c_str()), 3);
  EXPECT_EQ(PatSlots[0].colorMap, PatSlots[1].colorMap);
  EXPECT_NE(PatSlots[2].colorMap, PatSlots[0].colorMap);
  EXPECT_EQ(PatSlots[2].pixelBytes, 2);
  EXPECT_EQ(PatSlots[0].colorMap->refCount, 2);
}

TEST_F(DarArchiveTest, ArchiveImageLivesUntilItsLastSlotIsFreed) {
  DarImage big(0);
  for (int i = 0; i < 10; ++i) big.Add(Header(2, 1, 8, -1), RunRows(kPlain, 8));
  ASSERT_EQ(PatEntryDARFile(0, PatMax, Write(big.Build(), "TEN.DAR").c_str()), 10);
  const void* image = PatSources[PatSlots[0].source].data;
  // Replaces slots 5 to 7, which drops three references to the first archive and leaves seven.
  ASSERT_EQ(PatEntryDARFile(5, 3, Write(ThreeEntries(0)).c_str()), 3);
  EXPECT_NE(PatSlots[5].source, PatSlots[0].source);
  // After these six, slot 9 holds the last reference to the first archive.
  for (int i : {0, 1, 2, 3, 4, 8}) PatFree(i);
  EXPECT_NE(platform::BlockSize(image), 0u);
  PatFree(9);
  // A block size of 0 shows that the address is no longer a live block.
  EXPECT_EQ(platform::BlockSize(image), 0u);
  // Slots 5 to 7 are still filled, so the count falls to 8, not to 3.
  EXPECT_EQ(PatCount, 8u);
}

TEST_F(DarArchiveTest, MisalignedPixelDataIsStillReadable) {
  // A 9-byte header puts the pixel data at an odd offset from the image start.
  Bytes header = Header(3, 2, 12, 0);
  // The pixel data now starts at 12 + 1024 + 2 + 9 = 1047. The ninth byte is too little for a hot
  // spot, so it has to be skipped.
  header.push_back(0xEE);
  Bytes image = DarImage(1).Add(header, RunRows(kArrow, 12)).Build();
  ASSERT_EQ(PatEntryDARFile(0, PatMax, Write(image).c_str()), 1);
  EXPECT_EQ(DecodeRuns(PatSlots[0]), kArrow);
}

TEST_F(DarArchiveTest, BlocksOfUnknownExtentAreRefused) {
  Bytes image = ThreeEntries(0);
  // A vector's memory does not come from AllocateBlock, so its size cannot be looked up and reads
  // could not be bounded. The same bytes in an allocated block are accepted below.
  EXPECT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, image.data()), 0);
  auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(image.size()));
  std::copy(image.begin(), image.end(), block);
  EXPECT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, block), 3);
}

// Archives that must be refused whole: no report, result 0, no slot touched.
TEST_F(DarArchiveTest, MalformedArchivesAreNotArchives) {
  const Bytes arrow = RunRows(kArrow, 12);
  Bytes runTooLong = arrow;
  runTooLong[2] = 3;  // the bottom row's first run copies 3 where 2 remain
  Bytes runLeavesRow = RunRows({{1, 2, 3, 4, 5}}, 8);  // 5 pixels need 12 bytes
  // A run of skip 0 and copy 0 never advances, so a reader looping until the width is reached
  // would walk on through the image.
  Bytes zeroRuns(24, 0);  // runs that never cover the width
  struct Case {
    const char* fault;
    Bytes image;
  };
  const Case cases[] = {
      {"truncated pixel data", [&] { Bytes b = ThreeEntries(0); b.resize(b.size() - 1); return b; }()},
      {"count beyond the entries", DarImage(0).Add(Header(3, 2, 12, 0), arrow).Count(2).Build()},
      {"no colour table", Bytes{'D', 'A', 'R', ':', '8', 0, 1, 0, 4, 0, 0, 0}},
      {"table offset 5", DarImage(0).Add(Header(3, 2, 12, 0), arrow).TableOffset(5).Build()},
      {"width 0", DarImage(0).Add(Header(0, 2, 12, 0), arrow).Build()},
      {"rows 0", DarImage(0).Add(Header(3, 0, 12, 0), arrow).Build()},
      {"width above 32767", DarImage(0).Add(Header(40000, 1, 8, 0), Bytes(8)).Build()},
      {"run past the width", DarImage(0).Add(Header(3, 2, 12, 0), runTooLong).Build()},
      {"runs past the pitch", DarImage(0).Add(Header(5, 1, 8, 0), runLeavesRow).Build()},
      {"runs that cover nothing", DarImage(0).Add(Header(3, 2, 12, 0), zeroRuns).Build()},
      {"pitch 0", DarImage(0).Add(Header(3, 2, 0, 0), Bytes{}).Build()},
      {"visible rows above rows",
       DarImage(1).Add(HeaderWithHotSpot(3, 2, 12, 0, 0, 0, 3), arrow).Build()},
      {"header length 7", DarImage(1).Add(Bytes(7, 1), arrow).Build()},
      {"bits per pixel 12", DarImage(1).Add(HeaderWithName(3, 2, 12, 0, "x", 12), arrow).Build()},
      {"name without its zero", [&] {
         // The last byte of this header is the name's zero, because no bits byte follows.
         Bytes h = HeaderWithName(3, 2, 12, 0, "abc", 0);
         h.back() = 'd';
         return DarImage(1).Add(h, arrow).Build();
       }()},
      {"name without its zero inside its field", [&] {
         // Field of 2 name bytes: 'x', then the pixel data's first byte, 1.
         Bytes h = HeaderWithHotSpot(3, 2, 12, 0, 0, 0, 2);
         h.insert(h.end(), {3, 'x'});
         return DarImage(1).Add(h, arrow).Build();
       }()},
      {"name running off the end of the image", [&] {
         Bytes h = HeaderWithHotSpot(3, 2, 12, 0, 0, 0, 2);
         // The field claims 39 name bytes, but the image ends after the first.
         h.insert(h.end(), {40, 'x'});
         return DarImage(1).Add(h, Bytes{}).Build();
       }()},
  };
  for (const Case& c : cases) {
    // Sized exactly to the image, since the block's size is the reader's limit and one case is
    // short by a single byte.
    auto* block = static_cast<std::uint8_t*>(platform::AllocateBlock(c.image.size()));
    std::copy(c.image.begin(), c.image.end(), block);
    EXPECT_EQ(PatEntryDARBlock(0, PatMax, PatSrcFileDAR, block), 0) << c.fault;
    // A refused block stays with the caller, who has to free it.
    platform::FreeBlock(block);
    EXPECT_EQ(PatCount, 0u) << c.fault;
  }
  EXPECT_TRUE(errors_.Boxes().empty());
}

// With every source in use the registration fails quietly; it used to
// leave PatCount raised over its freed slots, which hung PatFreeAll.
TEST_F(DarArchiveTest, RegistrationWithoutASourceLeavesTheCountAsItWas) {
  const std::string path = Write(DarImage(0).Add(Header(2, 1, 8, -1), RunRows(kPlain, 8)).Build());
  // Each registration takes a source of its own even for the same path, so these 31 use up all
  // that can be had.
  for (int i = 0; i < PAT_SOURCE_CAPACITY - 1; ++i) ASSERT_EQ(PatEntryDARFile(i, 1, path.c_str()), 1);
  ASSERT_EQ(PatCount, 31u);
  // Slot 100 would have raised the count to 101.
  EXPECT_EQ(PatEntryDARFile(100, 1, path.c_str()), 0);
  EXPECT_EQ(PatCount, 31u);
  EXPECT_TRUE(errors_.Boxes().empty());
  EXPECT_EQ(PatFreeAll(0), 0u);
}

TEST_F(DarArchiveTest, ResourceArchives) {
  KELVORESOURCE handle = nullptr;
  // Counting alone must leave the handle null.
  EXPECT_EQ(PatEntryDAR(-1, 0, KelvoMainModule(), "ARROWS", "DAR", &handle), 3);
  EXPECT_EQ(handle, nullptr);
  // Resource and type names match in either letter case.
  EXPECT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), "arrows", "dar", &handle), 3);
  EXPECT_NE(handle, nullptr);
  EXPECT_EQ(PatSources[PatSlots[0].source].kind, PatSrcResDAR);
  EXPECT_EQ(PatSources[PatSlots[0].source].resource, handle);
  EXPECT_EQ(KelvoResourceModule, KelvoMainModule());
  EXPECT_EQ(DecodeRuns(PatSlots[2]), kArrow);

  EXPECT_EQ(PatEntryDAR(0, PatMax, KelvoMainModule(), KELVO_RESOURCE_ID(77), "DAR", &handle), 0);
  // The handle was set by the registration before, so null here shows that a failure clears it.
  EXPECT_EQ(handle, nullptr);
  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{"#77"});
}

}  // namespace
}  // namespace kelvo::testing

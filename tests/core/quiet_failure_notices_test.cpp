// Each operation that fails without a report tells the notice handler why.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "kelvo/kelvo.h"
#include "pattern/bmp_bytes.h"
#include "pattern/dar_image.h"
#include "support/error_recorder.h"
#include "support/notice_recorder.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace kelvo::testing;

struct Told {
  std::string operation;
  std::string text;
};

// One way to fail. `fail` brings the failure about and returns the notice expected, since paths
// and addresses are known only when it runs.
struct QuietCase {
  const char* name;
  // Makes the failure in the folder given and says what should be told.
  std::function<Told(const fs::path& dir)> fail;

  // GoogleTest finds this by its name and prints the case's name in place of the raw bytes of the
  // struct.
  friend void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
};

std::string Written(const fs::path& path, const Bytes& bytes) {
  WriteFileBytes(path, bytes);
  return path.string();
}

// An archive with a single 2 by 1 entry, well formed but for the version asked for, so each case
// can spoil just one thing.
Bytes OneEntryArchive(int version) {
  return DarImage(version).Add(Header(2, 1, 8, -1), RunRows({{1, 2}}, 8)).Build();
}

// Writes an address with "%p", the form the expected notices use.
std::string At(const void* address) {
  char text[32];
  std::snprintf(text, sizeof text, "%p", address);
  return text;
}

const QuietCase kCases[] = {
    {"FileThatIsNoDarArchive",
     [](const fs::path& dir) {
       const std::string path = Written(dir / "a.DAR", Bytes(16, 'x'));
       PatEntryDARFile(0, 10, path.c_str());
       return Told{"PatEntryDARFile",
                   "'" + path + "' is not a DAR archive (it does not begin with \"DAR:8\")"};
     }},
    {"ArchiveCutInsideItsColourTable",
     [](const fs::path& dir) {
       Bytes image = OneEntryArchive(0);
       // Long enough to be known as an archive, but too short for the whole colour table.
       image.resize(100);
       const std::string path = Written(dir / "short.DAR", image);
       PatEntryDARFile(0, 10, path.c_str());
       return Told{"PatEntryDARFile",
                   "'" + path + "' is truncated: 100 bytes end inside its colour table"};
     }},
    {"ArchiveCutInsideAnEntry",
     [](const fs::path& dir) {
       Bytes image = OneEntryArchive(0);
       // One byte less leaves 1051, the size the notice gives. The header and colour table are
       // whole, so only the entry falls short.
       image.pop_back();
       const std::string path = Written(dir / "cut.DAR", image);
       PatEntryDARFile(0, 10, path.c_str());
       return Told{"PatEntryDARFile", "'" + path +
                                          "' is truncated or damaged: entry 0 of 1 reaches past "
                                          "its 1051 bytes or has malformed rows"};
     }},
    {"ArchiveOfANewerVersion",
     [](const fs::path& dir) {
       // Version 2 is the first past those the library reads.
       const std::string path = Written(dir / "new.DAR", OneEntryArchive(2));
       PatEntryDARFile(0, 10, path.c_str());
       return Told{"PatEntryDARFile",
                   "'" + path +
                       "' is a DAR archive of version 2, newer than the versions 0 and 1 this "
                       "library reads"};
     }},
    {"MissingBmpFile",
     [](const fs::path& dir) {
       const std::string path = (dir / "none.bmp").string();
       // The notice names PatLoadBmpFile, though the call made here is PatEntryBitmap.
       PatEntryBitmap(0, 10, path.c_str(), 0, 0, 0, -1, nullptr);
       return Told{"PatLoadBmpFile",
                   "cannot open '" + path + "': No such file or directory"};
     }},
    {"TrueColourBmpFile",
     [](const fs::path& dir) {
       Bmp bmp;
       bmp.Build();
       // Offset 14 in the info header is the two-byte count of bits per pixel. It is changed after
       // Build, so the rest stays as in an 8-bit file.
       Put(bmp.bytes, Bmp::kInfo + 14, 24, 2);
       const std::string path = Written(dir / "rgb.bmp", bmp.bytes);
       PatLoadBmpFile(path.c_str());
       return Told{"PatLoadBmpFile", "'" + path +
                                         "' is not an uncompressed 8-bit BMP file (24 bits per "
                                         "pixel, compression 0)"};
     }},
    {"SnapshotIntoAMissingFolder",
     [](const fs::path& dir) {
       KELVO ctx{};
       KelvoInit(&ctx);
       // The context is started and given a size first, so the missing folder "x" is the only
       // reason for the snapshot to fail.
       KelvoSize(&ctx, 4, 4, KELVO_NO_PATTERN, nullptr);
       const std::string path = (dir / "x" / "y.bmp").string();
       const int32_t written = KelvoSaveBMP(&ctx, nullptr, path.c_str());
       KelvoEnd(&ctx);
       EXPECT_EQ(written, 0);
       return Told{"KelvoSaveBMP", "cannot create '" + path + "': No such file or directory"};
     }},
    {"DrawOnAContextNeverInitialised",
     [](const fs::path&) {
       // Zeroed and never given to KelvoInit. Both tests run this case on the same object, and
       // neither changes that.
       static KELVO ctx{};
       const PATDRAW request{};
       PatDraw(&ctx, &request);
       return Told{"PatDraw", "the KELVO at " + At(&ctx) +
                                  " was not initialised with KelvoInit, or was ended since"};
     }},
    {"ClearOfAContextThatWasEnded",
     [](const fs::path&) {
       static KELVO ctx{};
       KelvoInit(&ctx);
       // An ended context must be told of in the same words as one never started. The second
       // test's run starts it anew with KelvoInit.
       KelvoEnd(&ctx);
       KelvoClear(&ctx, 0);
       return Told{"KelvoClear", "the KELVO at " + At(&ctx) +
                                     " was not initialised with KelvoInit, or was ended since"};
     }},
    {"BlankPatternWhenTheLastSlotIsTaken",
     [](const fs::path&) {
       // Takes slot 2047. The call with -1 then asks for the number after it, 2048, and fails even
       // though lower slots are free.
       EXPECT_EQ(PatAlloc(PatMax - 1, 1, 1, 0, -1), PatMax - 1);
       PatAlloc(-1, 1, 1, 0, -1);
       return Told{"PatAlloc2",
                   "the store is full: number 2048 is past its last slot, 2047 (PatFindFree finds "
                   "free numbers)"};
     }},
    {"ArchiveWhenEverySourceIsInUse",
     [](const fs::path&) {
       // Registers 31 sources of three patterns each, the last at numbers 90 to 92. The call after
       // the loop asks for 100 to 102, which are free, so it is the sources that run out and not
       // the slots.
       for (int i = 0; i < PAT_SOURCE_CAPACITY - 1; ++i) {
         EXPECT_EQ(PatEntryDAR(3 * i, 3, KelvoMainModule(), "ARROWS", "DAR", nullptr), 3);
       }
       PatEntryDAR(100, 3, KelvoMainModule(), "ARROWS", "DAR", nullptr);
       return Told{"PatEntryDAR",
                   "the store is full: all 31 pattern sources are in use, so 'ARROWS' cannot be "
                   "registered (free the patterns of an archive or bitmap first)"};
     }},
};

class QuietFailureNoticeTest : public ::testing::TestWithParam<QuietCase> {
 protected:
  // The pattern store is shared by the whole process, and some cases fill it. It is emptied before
  // and after each test so that no case sees another's patterns.
  void SetUp() override { PatFreeAll(0); }
  void TearDown() override { PatFreeAll(0); }
};

TEST_P(QuietFailureNoticeTest, NoticeSaysWhyInPlainEnglish) {
  const TempDir dir;
  const ErrorRecorder reports;
  const NoticeRecorder notices;
  const Told told = GetParam().fail(dir.path());

  // Exactly one notice: a failure told twice, by an inner and an outer function, would fail here.
  // The assertion also guards the reads of entry 0.
  ASSERT_EQ(notices.Notices().size(), 1u);
  EXPECT_EQ(notices.Notices()[0].operation, told.operation);
  EXPECT_EQ(notices.Notices()[0].text, told.text);
}

// Runs the same failures with no NoticeRecorder. The expected notice that `fail` returns is
// dropped, and only standard error is looked at.
TEST_P(QuietFailureNoticeTest, WithoutAHandlerNothingIsTold) {
  const TempDir dir;
  const ErrorRecorder reports;
  ::testing::internal::CaptureStderr();
  GetParam().fail(dir.path());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// The case names become parts of test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Failures, QuietFailureNoticeTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace

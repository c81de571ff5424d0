// kelvo derive end to end: the archive it writes, registered again, holds
// the derived pattern; bad arguments and files fail with one clear line.
#include <filesystem>

#include "cli/case_name.h"
#include "cli/cli_test.h"
#include "pattern/dar_image.h"
#include "pattern/decode.h"
#include "pattern/store_fixture.h"

namespace kelvo::testing {
namespace {

using Rows = std::vector<std::vector<int>>;  // top row first, -1 transparent

// 3 x 2, key 0, hot spot (1, 1), named "ship".
const Rows kShip = {{10, 11, -1}, {12, 13, 14}};

// Each test starts from a freshly written archive; the tests that expect success load OUT.DAR back
// through Derived() and check the registered slot.
class DeriveCommandTest : public CliTest {
 protected:
  void SetUp() override {
    Bytes header = HeaderWithName(3, 2, 12, 0, "ship", 8);
    header[8] = 1;   // hot x
    header[10] = 1;  // hot y
    // Pattern 1, 2048 x 1, grows past 32767 pixels at 16 times its size.
    const Rows wide = {std::vector<int>(2048, 5)};
    archive_ = Write("SHIP.DAR", DarImage(1)
                                     .Add(header, RunRows(kShip, 12))
                                     .Add(HeaderWithName(2048, 1, 2052, 0, "wide", 8), RunRows(wide, 2052))
                                     .Build());
  }
  // PatSlots is shared by the whole process, so the patterns that Derived() registers are released
  // before the next test.
  void TearDown() override { PatFreeAll(0); }
  // The one pattern of the archive written, registered at slot 0.
  const PATSLOT& Derived() {
    // Emptying the table first lets the new archive start at slot 0. The count is an EXPECT
    // because a function that returns a value cannot use ASSERT; a failed load is reported and the
    // caller still gets slot 0.
    PatFreeAll(0);
    EXPECT_EQ(PatEntryDARFile(0, PatMax, PathOf("OUT.DAR").c_str()), 1);
    return PatSlots[0];
  }
  std::string archive_;
};

TEST_F(DeriveCommandTest, ScaledCopyKeepsKeyNameAndScaledHotSpot) {
  // 256 is full size, so 512 doubles: 3 x 2 becomes 6 x 4 and the hot spot (1, 1) moves to (2, 2).
  const CliResult r = Run({"derive", archive_, "--pattern", "0", "--scalex", "512", "--scaley",
                           "512", "-o", PathOf("OUT.DAR")});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const PATSLOT& slot = Derived();
  EXPECT_EQ(slot.width, 6);
  EXPECT_EQ(slot.rows, 4);
  EXPECT_EQ(slot.key, 0);
  EXPECT_EQ(slot.hotX, 2);
  EXPECT_EQ(slot.hotY, 2);
  EXPECT_STREQ(slot.name, "ship");
  EXPECT_EQ(DecodeRuns(slot), (Rows{{10, 10, 11, 11, -1, -1},
                                    {10, 10, 11, 11, -1, -1},
                                    {12, 12, 13, 13, 14, 14},
                                    {12, 12, 13, 13, 14, 14}}));
}

TEST_F(DeriveCommandTest, TblRecoloursAndMirrorFlips) {
  Bytes tbl(256);
  // Colour i becomes 255 - i, so 10 turns into 245 and 14 into 241. The key goes through the table
  // too, 0 to 255. Mirror and flip bring the lower row 12, 13, 14 to the top as 14, 13, 12, which
  // reads 241, 242, 243 once mapped.
  for (int i = 0; i < 256; ++i) tbl[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(255 - i);
  const CliResult r = Run({"derive", archive_, "--pattern", "0", "--tbl", Write("t.tbl", tbl),
                           "--mirror", "--flip", "-o", PathOf("OUT.DAR")});
  ASSERT_EQ(r.status, 0) << r.err;
  const PATSLOT& slot = Derived();
  EXPECT_EQ(slot.key, 255);
  EXPECT_EQ(DecodeRuns(slot), (Rows{{241, 242, 243}, {-1, 244, 245}}));
}

struct BadCase {
  const char* name;
  std::vector<std::string> args;  // "A" the archive, "OUT" the output
  int status;
  const char* message;
  // GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
  // bytes of the struct.
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }
};

class DeriveCommandBad : public DeriveCommandTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(DeriveCommandBad, FailsWithOneLineAndWritesNothing) {
  std::vector<std::string> args{"derive"};
  for (std::string arg : GetParam().args) {
    if (arg == "A") arg = archive_;
    if (arg == "OUT") arg = PathOf("OUT.DAR");
    if (arg == "SHORT.TBL") arg = Write("short.tbl", Bytes(100));
    args.push_back(arg);
  }
  const CliResult r = Run(args);
  EXPECT_EQ(r.status, GetParam().status);
  // Only the start is compared, so a case may give "'" where a path follows, or nothing at all. A
  // message that ends in a newline pins its whole line.
  EXPECT_TRUE(r.err.starts_with("kelvo: " + std::string(GetParam().message))) << r.err;
  if (GetParam().status == 1) {
    EXPECT_TRUE(IsOneLine(r.err)) << r.err;
  }
  EXPECT_FALSE(std::filesystem::exists(PathOf("OUT.DAR")));
}

// The two scale cases sit just outside the limits: 3 * 85 / 256 is below 1 and gives width 0,
// while 2048 * 4096 / 256 is 32768, one more than allowed. The axis without an option keeps its
// size, hence 0 x 2 and 32768 x 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeriveCommandBad,
    ::testing::Values(
        BadCase{"NoPattern", {"A", "-o", "OUT"}, 2, "--pattern is required"},
        BadCase{"ScaleZero",
                {"A", "--pattern", "0", "--scalex", "0", "-o", "OUT"},
                2,
                "--scalex must be an integer from 1 to 4096, not '0'"},
        BadCase{"PatternMissing", {"A", "--pattern", "3", "-o", "OUT"}, 1, "'"},
        BadCase{"ShortTbl",
                {"A", "--pattern", "0", "--tbl", "SHORT.TBL", "-o", "OUT"},
                1,
                "'"},
        BadCase{"NoArchive", {"missing.DAR", "--pattern", "0", "-o", "OUT"}, 1, ""},
        BadCase{"ScaledToNoPixels",
                {"A", "--pattern", "0", "--scalex", "85", "-o", "OUT"},
                1,
                "pattern 0 cannot be drawn at that scale: it would be 0 x 2 pixels, and a pattern "
                "holds 1 to 32767 each way\n"},
        BadCase{"ScaledPast32767",
                {"A", "--pattern", "1", "--scalex", "4096", "-o", "OUT"},
                1,
                "pattern 1 cannot be drawn at that scale: it would be 32768 x 1 pixels, and a "
                "pattern holds 1 to 32767 each way\n"}),
    CaseName());

}  // namespace
}  // namespace kelvo::testing

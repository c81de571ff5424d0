/*
 * Checks saving a ROP table to disk and loading one from a module's resources. The file tests
 * share a fixture that gives each test an empty folder and an error recorder, so a test can
 * compare the bytes written, the files left behind and the errors shown. The resource tests need
 * no folder and make their own recorder. Failures are checked from both sides: what was reported,
 * and that the old file or table still holds its former bytes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kelvo/color/rop_index.h"
#include "kelvo/kelvo.h"
#include "support/error_recorder.h"
#include "support/palettes.h"

namespace kelvo::color {
namespace {

namespace fs = std::filesystem;
using Table = std::vector<std::uint8_t>;

class RopFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture do not share files.
    // Removing the folder first clears what an interrupted run left.
    dir_ = fs::temp_directory_path() /
           ("kelvo-rop-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  static Table Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Table(std::istreambuf_iterator<char>(in), {});
  }

  static Table Translucent() {
    const testing::Palette palette = testing::CubePalette();
    Table table(kRopSize);
    RopInit(table.data());
    TranslucentRop(palette.data(), table.data(), 0, 255, 50);
    return table;
  }

  fs::path dir_;
  testing::ErrorRecorder errors_;
};

TEST_F(RopFileTest, WritesExactlyTheTableAndReplacesAnOldFile) {
  const fs::path path = dir_ / "HALF.ROP";
  std::ofstream(path) << "an older, shorter file";
  const Table table = Translucent();
  WriteRopToFile(table.data(), path.c_str());
  EXPECT_EQ(Read(path), table);
  EXPECT_TRUE(errors_.Boxes().empty());
  // A single entry means that no temporary file stayed beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(RopFileTest, MissingFolderReportsThePathAndCreatesNothing) {
  const fs::path path = dir_ / "missing" / "X.ROP";
  const Table table = Translucent();
  WriteRopToFile(table.data(), path.c_str());
  ASSERT_EQ(errors_.Boxes().size(), 1u);
  EXPECT_EQ(errors_.Boxes()[0].text, path.string() + ": ファイルのオープンに失敗しました");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(RopFileTest, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
  const fs::path path = dir_ / "KEEP.ROP";
  const Table old(kRopSize, 9);
  WriteRopToFile(old.data(), path.c_str());

  // A file size limit makes the write itself fail part way, even for root.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Past the size limit the system raises SIGXFSZ, which by default ends the process; once
  // ignored, the write returns an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const Table table = Translucent();
  WriteRopToFile(table.data(), path.c_str());
  // Limit and handler belong to the whole process, so both are put back before the checks and any
  // later test.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(errors_.Subjects(), std::vector<std::string>{path.string()});
  EXPECT_EQ(Read(path), old);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(RopResourceTest, CopiesTheResourceFoundByTextOrNumber) {
  testing::ErrorRecorder errors;
  Table expected(kRopSize);
  for (unsigned s = 0; s < 256; ++s) {
    // The cast keeps the low eight bits: s 100 and d 50 give 850, stored as 82.
    for (unsigned d = 0; d < 256; ++d) expected[RopIndex(s, d)] = static_cast<std::uint8_t>(7 * s + 3 * d);
  }
  Table table(kRopSize, 0);
  ReadRopFromResource(table.data(), KelvoMainModule(), "rop", "gradient");
  EXPECT_EQ(table, expected);
  Table byNumber(kRopSize, 0);
  // A null module with a numeric type and name must lead to the same bytes.
  ReadRopFromResource(byNumber.data(), nullptr, KELVO_RT_RCDATA, KELVO_RESOURCE_ID(7));
  EXPECT_EQ(byNumber, expected);
  EXPECT_TRUE(errors.Boxes().empty());
}

TEST(RopResourceTest, MissingOrShortResourceLeavesTheTable) {
  testing::ErrorRecorder errors;
  Table table(kRopSize, 5);
  ReadRopFromResource(table.data(), KelvoMainModule(), "ROP", "SHORT");
  ReadRopFromResource(table.data(), KelvoMainModule(), "ROP", "NOSUCH");
  ReadRopFromResource(table.data(), KelvoMainModule(), "ROP", KELVO_RESOURCE_ID(99));
  EXPECT_EQ(table, Table(kRopSize, 5));
  // SHORT is listed like the missing ones, and the next check finds the not-found text in its box.
  // A numeric name is reported as # and its number.
  EXPECT_EQ(errors.Subjects(), (std::vector<std::string>{"SHORT", "NOSUCH", "#99"}));
  EXPECT_NE(errors.Boxes()[0].text.find("ﾘｿｰｽが見つかりません"), std::string::npos);
}

}  // namespace
}  // namespace kelvo::color

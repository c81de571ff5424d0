// Replacing a file must change only its contents: not turn a link into a
// plain file, not widen its mode, not split it from its other names.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kelvo/platform/files.h"
#include "support/temp_dir.h"

namespace kelvo::platform {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& leaf) const { return (dir_.path() / leaf).string(); }

  // Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty
  // string, so a missing file shows up as a failed comparison.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  void Make(const std::string& leaf, const std::string& contents) const {
    std::ofstream(PathOf(leaf), std::ios::binary) << contents;
  }
  static bool Write(const std::string& path, const std::string& contents) {
    return WriteWholeFile(path.c_str(), contents.data(), contents.size());
  }
  // Names in the folder, sorted: a temporary left behind shows up here.
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
      names.push_back(entry.path().filename().string());
    }
    // The directory iterator gives no fixed order, so the names must be sorted before they are
    // compared with a literal list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A failed stat is reported with the path, but the caller still gets the zeroed struct back,
  // because an EXPECT does not end the function.
  static struct stat StatOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info;
  }

  kelvo::testing::TempDir dir_;
};

TEST_F(OutputFileTest, SymbolicLinkStaysALinkAndItsTargetGetsTheContents) {
  fs::create_directory(dir_.path() / "real");
  Make("real/table.rop", "old");
  struct Case {
    const char* link;
    const char* pointsTo;
  };
  // Absolute, relative from the link's own folder, and a chain of two links.
  const std::string absolute = PathOf("real/table.rop");
  // The order matters: chain.rop points to relative.rop, which the round before it has made.
  for (const Case& c :
       {Case{"absolute.rop", absolute.c_str()}, Case{"relative.rop", "real/table.rop"},
        Case{"chain.rop", "relative.rop"}}) {
    SCOPED_TRACE(c.link);
    fs::create_symlink(c.pointsTo, dir_.path() / c.link);
    // The text names the link, so a write that did nothing cannot pass on the contents left by the
    // previous round.
    ASSERT_TRUE(Write(PathOf(c.link), std::string("via ") + c.link));

    EXPECT_TRUE(fs::is_symlink(dir_.path() / c.link));
    // read_symlink gives the stored text and does not resolve it, so a link rewritten to another
    // spelling of the same path would fail here.
    EXPECT_EQ(fs::read_symlink(dir_.path() / c.link), c.pointsTo);
    EXPECT_EQ(Contents(absolute), std::string("via ") + c.link);
  }
  // Both folders are listed, because a temporary could be left beside the target or beside the
  // links.
  EXPECT_EQ(Entries(dir_.path() / "real"), std::vector<std::string>{"table.rop"});
  EXPECT_EQ(Entries(dir_.path()),
            (std::vector<std::string>{"absolute.rop", "chain.rop", "real", "relative.rop"}));
}

// A dangling link names the file to make, as writing through it would.
TEST_F(OutputFileTest, DanglingLinkGetsTheFileItPointsTo) {
  fs::create_directory(dir_.path() / "real");
  // The folder real exists but new.bmp does not, so the write has to create the target and not a
  // plain file in place of the link.
  fs::create_symlink("real/new.bmp", dir_.path() / "snapshot.bmp");

  ASSERT_TRUE(Write(PathOf("snapshot.bmp"), "fresh"));

  EXPECT_TRUE(fs::is_symlink(dir_.path() / "snapshot.bmp"));
  EXPECT_EQ(Contents(PathOf("real/new.bmp")), "fresh");
  EXPECT_EQ(Entries(dir_.path() / "real"), std::vector<std::string>{"new.bmp"});
}

TEST_F(OutputFileTest, LoopOfLinksFailsAndMakesNothing) {
  fs::create_symlink("b.rop", dir_.path() / "a.rop");
  fs::create_symlink("a.rop", dir_.path() / "b.rop");

  // Cleared first, so that ELOOP can only come from the call below.
  errno = 0;
  EXPECT_FALSE(Write(PathOf("a.rop"), "data"));
  EXPECT_EQ(errno, ELOOP);
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"a.rop", "b.rop"}));
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsMode) {
  // Under this mask a file created with 0666 ends up as 0644, which is none of the modes below, so
  // a mode left to the defaults would fail each round.
  const mode_t previous = ::umask(022);
  // 0444 lacks even the owner's write bit, yet the replacement is expected to succeed and to leave
  // the file read-only again.
  for (mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0755}, mode_t{0444}}) {
    SCOPED_TRACE(mode);
    const std::string path = PathOf("keep.tbl");
    Make("keep.tbl", "old");
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);

    EXPECT_TRUE(Write(path, "new"));

    EXPECT_EQ(Contents(path), "new");
    EXPECT_EQ(StatOf(path).st_mode & 07777, mode);
    // The next round then starts from a newly created file, and no mode carries over.
    fs::remove(path);
  }
  ::umask(previous);
}

// Only a privileged writer may give a file to someone else; as anyone else
// the old owner cannot be kept and the case has nothing to show.
TEST_F(OutputFileTest, ReplacedFileKeepsItsOwnerWhenTheWriterMayGiveIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs the right to give files away";
  const std::string path = PathOf("owned.rop");
  Make("owned.rop", "old");
  // The owner is set before the mode because chown may clear the set-user-ID bit that 04750 turns
  // on.
  ASSERT_EQ(::chown(path.c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod(path.c_str(), 04750), 0);

  ASSERT_TRUE(Write(path, "new"));

  const struct stat info = StatOf(path);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 8765u);
  EXPECT_EQ(info.st_mode & 07777, 04750u);
}

TEST_F(OutputFileTest, HardLinkedFileIsOverwrittenInPlaceForEveryName) {
  const std::string path = PathOf("shared.dar");
  // The old contents are 5000 bytes and the new ones 15, so an overwrite that did not cut the file
  // short would leave a tail of old bytes.
  Make("shared.dar", std::string(5000, 'o'));
  fs::create_hard_link(path, dir_.path() / "other-name.dar");
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  // Renaming a new file over this name would give it another inode and leave the second name with
  // the old contents. The same inode and a link count of 2 afterwards show that the two names
  // still share one file.
  const ino_t inode = StatOf(path).st_ino;

  ASSERT_TRUE(Write(path, "new and shorter"));

  EXPECT_EQ(Contents(path), "new and shorter");
  EXPECT_EQ(Contents(PathOf("other-name.dar")), "new and shorter");
  EXPECT_EQ(StatOf(path).st_ino, inode);
  EXPECT_EQ(StatOf(path).st_nlink, 2u);
  EXPECT_EQ(StatOf(path).st_mode & 07777, 0640u);
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"other-name.dar", "shared.dar"}));
}

// A file-size limit makes the temporary's write fail midway; the in-place
// copy must not have begun, so every name keeps the old contents.
TEST_F(OutputFileTest, WriteFailingMidwayLeavesAHardLinkedFileUntouched) {
  const std::string path = PathOf("shared.rop");
  Make("shared.rop", "old contents");
  fs::create_hard_link(path, dir_.path() / "other-name.rop");

  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
  // back without privilege. With 1024 bytes allowed, a write of 65536 cannot complete.
  small.rlim_cur = 1024;
  // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write call fails with an error instead.
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit is lifted, since the limit holds for every
  // file this process writes, including a test report.
  const bool written = Write(path, std::string(65536, 'n'));
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path), "old contents");
  EXPECT_EQ(Contents(PathOf("other-name.rop")), "old contents");
  EXPECT_EQ(Entries(dir_.path()), (std::vector<std::string>{"other-name.rop", "shared.rop"}));
}

TEST_F(OutputFileTest, PiecesBecomeTheFileOnlyOnCommit) {
  const std::string path = PathOf("snap.bmp");
  Make("snap.bmp", "old");
  {
    // Both pieces are accepted, but the path keeps its old contents while the file is open.
    // Leaving the scope without Commit has to discard the pieces and the temporary as well.
    OutputFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    ASSERT_TRUE(file.Write("ab", 2));
    ASSERT_TRUE(file.Write("cd", 2));
    EXPECT_EQ(Contents(path), "old");
  }  // not committed: dropped
  EXPECT_EQ(Contents(path), "old");
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"snap.bmp"});

  OutputFile file;
  ASSERT_TRUE(file.Open(path.c_str()));
  ASSERT_TRUE(file.Write("ab", 2));
  ASSERT_TRUE(file.Write("cd", 2));
  ASSERT_TRUE(file.Commit());
  EXPECT_EQ(Contents(path), "abcd");
  // Commit ends the object's use for this file: a later Write or Commit reports failure, and no
  // new temporary may appear in the folder.
  EXPECT_FALSE(file.Write("ef", 2));
  EXPECT_FALSE(file.Commit());
  EXPECT_EQ(Entries(dir_.path()), std::vector<std::string>{"snap.bmp"});
}

}  // namespace
}  // namespace kelvo::platform

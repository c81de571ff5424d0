/*
 * Checks whole-file writing and the reading class against real files in a temporary directory that
 * is made for each test and removed after it. Most tests write a known byte pattern, read it back,
 * and look at the directory listing to see that no temporary file was left behind. Tests that
 * change process-wide settings, such as the umask or the file-size limit, put them back before
 * checking results, since a failed ASSERT returns at once.
 */
#include "kelvo/platform/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kelvo::platform {
namespace {

namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the path has to be in a string it can
    // write to, and the final name is read from there.
    std::string pattern = (fs::path(::testing::TempDir()) / "kelvo-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string PathOf(const std::string& leaf) const { return (dir_ / leaf).string(); }

  // Reads with a standard stream rather than InputFile, so a fault in the class under test can't
  // hide one in the writing. A file that can't be opened gives an empty string.
  static std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // The names come in no fixed order, so a test expecting more than one must sort them. Names
  // starting with a dot are included, which lets a hidden temporary file show up.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  static std::vector<unsigned char> Ramp(std::size_t size) {
    std::vector<unsigned char> bytes(size);
    // The i / 256 part makes each block of 256 bytes differ from the one before: byte 0 is 0 but
    // byte 256 is 1. Data shifted by a block would otherwise look the same.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 31 + i / 256);
    return bytes;
  }

  fs::path dir_;
};

TEST_F(FilesTest, WrittenFileReadsBackWholeWithItsSize) {
  for (std::size_t size :
       {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{3'000'001}}) {
    SCOPED_TRACE(size);
    const std::vector<unsigned char> data = Ramp(size);
    const std::string path = PathOf("table.rop");
    ASSERT_TRUE(WriteWholeFile(path.c_str(), data.data(), data.size()));

    InputFile file;
    ASSERT_TRUE(file.Open(path.c_str()));
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(size));
    // Ten bytes more than the file holds are asked for, so the count returned must come from the
    // end of the file and not from the request.
    std::vector<unsigned char> back(size + 10, 0xCC);
    EXPECT_EQ(file.ReadFromStart(back.data(), back.size()), size);
    back.resize(size);
    EXPECT_EQ(back, data);
  }
  EXPECT_EQ(Entries(), std::vector<std::string>{"table.rop"});
}

TEST_F(FilesTest, ReadFromStartAlwaysBeginsAtTheStart) {
  const std::vector<unsigned char> data = Ramp(100);
  const std::string path = PathOf("ramp.bin");
  ASSERT_TRUE(WriteWholeFile(path.c_str(), data.data(), data.size()));
  InputFile file;
  ASSERT_TRUE(file.Open(path.c_str()));

  unsigned char head[10];
  // If the position carried over, the second pass would return bytes 10 to 19.
  for (int pass = 0; pass < 2; ++pass) {
    ASSERT_EQ(file.ReadFromStart(head, sizeof head), sizeof head);
    EXPECT_TRUE(std::equal(head, head + 10, data.begin()));
  }
}

// A read from an offset gives the bytes from there, and no more than the
// file holds past it: nothing at or past its end.
TEST_F(FilesTest, ReadAtGivesTheBytesFromItsOffset) {
  const std::vector<unsigned char> data = Ramp(1000);
  const std::string path = PathOf("ramp.bin");
  ASSERT_TRUE(WriteWholeFile(path.c_str(), data.data(), data.size()));
  InputFile file;
  ASSERT_TRUE(file.Open(path.c_str()));
  struct Case {
    std::uint64_t offset;
    std::size_t count, arrives;
  };
  for (const Case c : {Case{0, 10, 10}, Case{17, 300, 300}, Case{990, 30, 10}, Case{1000, 5, 0}, Case{5000, 5, 0}}) {
    std::vector<unsigned char> back(c.count, 0xCC);
    ASSERT_EQ(file.ReadAt(c.offset, back.data(), c.count), c.arrives) << c.offset;
    back.resize(c.arrives);
    // Offsets past the end are brought back to it, so that offset 5000 gives an empty range at
    // 1000 and not an iterator outside the data.
    const auto from = static_cast<std::size_t>(std::min<std::uint64_t>(c.offset, data.size()));
    EXPECT_EQ(back, std::vector<unsigned char>(data.begin() + static_cast<std::ptrdiff_t>(from),
                                               data.begin() + static_cast<std::ptrdiff_t>(from + c.arrives)))
        << c.offset;
  }
}

TEST_F(FilesTest, ExistingFileIsReplacedNotAppendedTo) {
  const std::string path = PathOf("out.rop");
  const std::string old(5000, 'o');
  ASSERT_TRUE(WriteWholeFile(path.c_str(), old.data(), old.size()));

  // The new contents are shorter than the old on purpose: overwriting without cutting the file
  // would leave 4997 old bytes after them.
  ASSERT_TRUE(WriteWholeFile(path.c_str(), "new", 3));

  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Entries(), std::vector<std::string>{"out.rop"});
}

TEST_F(FilesTest, NewFileGetsNormalPermissionsUnderTheUmask) {
  for (mode_t mask : {mode_t{022}, mode_t{077}, mode_t{0}}) {
    SCOPED_TRACE(mask);
    // The umask belongs to the whole process, so it is changed only around the write. Each mask
    // gets its own file name, because the permissions are those of a newly made file: 022 gives
    // 0644, 077 gives 0600 and 0 gives 0666.
    const mode_t previous = ::umask(mask);
    const std::string path = PathOf("perm-" + std::to_string(mask) + ".bin");
    const bool written = WriteWholeFile(path.c_str(), "x", 1);
    ::umask(previous);
    ASSERT_TRUE(written);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
  }
}

TEST_F(FilesTest, UnwritableTargetsFailAndCreateNothing) {
  fs::create_directory(dir_ / "folder");
  std::ofstream(dir_ / "folder" / "inside.txt") << "kept";
  std::ofstream(dir_ / "plain.txt") << "plain";

  // In turn: a directory that does not exist, a directory as the target, the same with a trailing
  // slash, and a plain file used as a directory.
  for (const std::string leaf : {"missing/out.rop", "folder", "folder/", "plain.txt/out.rop"}) {
    SCOPED_TRACE(leaf);
    EXPECT_FALSE(WriteWholeFile(PathOf(leaf).c_str(), "data", 4));
  }
  EXPECT_FALSE(WriteWholeFile(nullptr, "data", 4));
  EXPECT_FALSE(WriteWholeFile("", "data", 4));

  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  EXPECT_EQ(Contents((dir_ / "folder" / "inside.txt").string()), "kept");
  EXPECT_EQ(Contents((dir_ / "plain.txt").string()), "plain");
  auto entries = Entries();
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"folder", "plain.txt"}));
  // A temporary left inside the folder would not show in the listing above, so the folder is
  // counted separately.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "folder"), fs::directory_iterator()), 1);
}

// A file-size limit makes the write itself fail midway, after the temporary
// exists, which is the case the rename-over scheme is there for.
TEST_F(FilesTest, WriteFailingMidwayLeavesTheOldFileAndNoTemporary) {
  const std::string path = PathOf("keep.rop");
  const std::string old = "old contents";
  ASSERT_TRUE(WriteWholeFile(path.c_str(), old.data(), old.size()));

  rlimit previous{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit small = previous;
  // Only the soft limit is lowered; the hard one stays, so the process may raise it again
  // afterwards.
  small.rlim_cur = 1024;
  // Going over the limit raises SIGXFSZ, which ends the process by default. Ignoring it first
  // turns that into an ordinary write error.
  auto* previousHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::vector<unsigned char> data = Ramp(65536);
  // The result is kept and checked only after the limit and the handler are back, so that the
  // test's own output is not held to 1024 bytes.
  const bool written = WriteWholeFile(path.c_str(), data.data(), data.size());
  ::setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousHandler);

  EXPECT_FALSE(written);
  EXPECT_EQ(Contents(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"keep.rop"});
}

// What is no regular file is refused at once: a pipe without a writer
// would otherwise hold the open forever, and a device never ends.
TEST_F(FilesTest, OpenFailureGivesTheSystemErrorNumber) {
  fs::create_directory(dir_ / "folder");
  ASSERT_EQ(::mkfifo(PathOf("pipe").c_str(), 0600), 0);
  struct Case {
    std::string path;
    long error;
  };
  for (const Case& c : {Case{PathOf("absent.dar"), ENOENT}, Case{PathOf("folder"), EISDIR},
                        Case{PathOf("absent/x.dar"), ENOENT}, Case{"/dev/zero", EINVAL},
                        Case{PathOf("pipe"), EINVAL}}) {
    SCOPED_TRACE(c.path);
    InputFile file;
    EXPECT_FALSE(file.Open(c.path.c_str()));
    // A failed open keeps its error number for later, while the object acts as if no file were
    // open: size -1 and nothing to read.
    EXPECT_EQ(file.LastError(), c.error);
    EXPECT_EQ(file.Size(), -1);
    unsigned char byte = 0;
    EXPECT_EQ(file.ReadFromStart(&byte, 1), 0u);
  }
}

TEST_F(FilesTest, ReopeningSwitchesToTheNewFile) {
  const std::string first = PathOf("a.bin");
  const std::string second = PathOf("b.bin");
  ASSERT_TRUE(WriteWholeFile(first.c_str(), "first", 5));
  ASSERT_TRUE(WriteWholeFile(second.c_str(), "second!", 7));

  InputFile file;
  ASSERT_TRUE(file.Open(first.c_str()));
  ASSERT_TRUE(file.Open(second.c_str()));
  EXPECT_EQ(file.Size(), 7);
  // A failed open also lets go of the file that was open before, so the size becomes -1 and does
  // not stay 7.
  EXPECT_FALSE(file.Open(PathOf("none").c_str()));
  EXPECT_EQ(file.Size(), -1);
}

}  // namespace
}  // namespace kelvo::platform

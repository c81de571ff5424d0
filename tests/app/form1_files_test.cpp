// Files reached without the open dialog: dropped on the window, or chosen
// from the recent files under ファイル（F）.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/sample_archive.h"

namespace tintora::testing {
namespace {

class Form1FilesTest : public Form1Test {
 protected:
  // Writes an archive of count patterns into the test's temporary directory. A failed write is
  // recorded but the path is still returned, because ASSERT macros cannot be used in a function
  // that returns a value.
  std::string Archive(const std::string& name, int count) {
    const std::filesystem::path path = dir_.path() / name;
    EXPECT_TRUE(WriteSampleArchive(path, count));
    return path.string();
  }
};

TEST_F(Form1FilesTest, ADroppedFileOpensAsTheOpenCommandOpensIt) {
  form_->FormDragDrop(Archive("two.DAR", 2));
  EXPECT_TRUE(view_.dialogsRun.empty());
  EXPECT_EQ(form_->PatternCount, 2);
  // The highest entry number is the count less one.
  EXPECT_EQ(view_.maxima[UpDown::UD1], 1);
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));
  EXPECT_TRUE(WindowShows(Picture::Image2, 0, 0));

  form_->FormDragDrop((dir_.path() / "gone.DAR").string());
  EXPECT_EQ(view_.boxes, (std::vector<FakeForm1View::Box>{{"DAR read Err\n", "ERR\n", 1}}));
  EXPECT_EQ(errors_.Boxes().size(), 1u) << "the library reports the missing file first";
  EXPECT_EQ(form_->PatternCount, 0);
  EXPECT_EQ(PatCount, 0u);
}

TEST_F(Form1FilesTest, OpenedFilesAreRememberedNewestFirstOnceEachAndFailuresNot) {
  std::vector<std::string> names;
  // Eight files are two more than the list keeps, so the last check can see the oldest fall off.
  for (int i = 0; i < 8; ++i) names.push_back(Archive("a" + std::to_string(i) + ".DAR", 1));
  form_->FormDragDrop(names[0]);
  Open(names[1]);
  // Opening the first file again has to move it to the front; a second entry for it would make the
  // list three long.
  form_->FormDragDrop(names[0]);
  EXPECT_EQ(view_.recentFiles, (std::vector<std::string>{names[0], names[1]}));

  form_->FormDragDrop((dir_.path() / "gone.DAR").string());
  EXPECT_EQ(view_.recentFiles, (std::vector<std::string>{names[0], names[1]}));

  // Opened in order 0 to 7, the files end up newest first as 7 to 2, with 1 and 0 pushed out.
  for (const std::string& name : names) Open(name);
  EXPECT_EQ(view_.recentFiles,
            (std::vector<std::string>{names[7], names[6], names[5], names[4], names[3], names[2]}));
}

TEST_F(Form1FilesTest, ARecentFileIsKeptByItsAbsoluteNormalPath) {
  const std::string name = Archive("one.DAR", 1);
  // The directory must exist where the system resolves ".." on disk, or the detour through it
  // could not be opened.
  std::filesystem::create_directory(dir_.path() / "sub");
  form_->FormDragDrop((dir_.path() / "sub" / ".." / "one.DAR").string());
  EXPECT_EQ(view_.recentFiles, (std::vector<std::string>{name}));
}

TEST_F(Form1FilesTest, ARecentFileOpensAndAMissingOneIsDroppedWithAMessage) {
  const std::string one = Archive("one.DAR", 1);
  const std::string three = Archive("three.DAR", 3);
  const std::string gone = (dir_.path() / "gone.DAR").string();
  // The list is set directly, which lets it hold a file that was never opened.
  view_.recentFiles = {one, gone, three};

  form_->RecentFileClick(1);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_TRUE(view_.boxes[0].text.starts_with(gone + "\n")) << view_.boxes[0].text;
  EXPECT_NE(view_.boxes[0].text.find("見つかりません"), std::string::npos);
  EXPECT_EQ(view_.boxes[0].flags, 0x30u) << "OK with a warning icon";
  EXPECT_EQ(view_.recentFiles, (std::vector<std::string>{one, three}));
  // -1 is the count before the first open; a failed read would have left 0, as the dropped missing
  // file does.
  EXPECT_EQ(form_->PatternCount, -1) << "nothing was opened";
  EXPECT_TRUE(errors_.Boxes().empty());

  // Index 1 now means the three-pattern archive, since dropping the missing file moved it up.
  form_->RecentFileClick(1);
  EXPECT_EQ(form_->PatternCount, 3);
  EXPECT_EQ(view_.recentFiles, (std::vector<std::string>{three, one}));
  EXPECT_TRUE(PictureShows(Picture::Image1, 0, 0));

  // With two files left, 2 is the first index past the end.
  form_->RecentFileClick(2);
  form_->RecentFileClick(-1);
  EXPECT_EQ(form_->PatternCount, 3) << "an index beyond the list does nothing";
  EXPECT_EQ(view_.boxes.size(), 1u);
}

}  // namespace
}  // namespace tintora::testing

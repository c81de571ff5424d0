// The caption names the open file, and the dialogs start where the user's
// files are: the open dialog in the folder of the file opened last, the
// save dialogs beside the open file under its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/form1_fixture.h"
#include "app/sample_archive.h"

namespace tintora::testing {
namespace {

class Form1WindowTest : public Form1Test {
 protected:
  std::filesystem::path Archive(const std::filesystem::path& folder, const std::string& name) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    EXPECT_TRUE(WriteSampleArchive(path, 2));
    return path;
  }
};

TEST_F(Form1WindowTest, TheCaptionNamesTheOpenFileUntilAnOpenFails) {
  EXPECT_EQ(view_.windowCaption, "Tintora");
  Open(Archive(dir_.path() / "art", "walk.DAR"));
  EXPECT_EQ(view_.windowCaption, "walk.DAR - Tintora");
  form_->FormDragDrop(Archive(dir_.path(), "run.DAR").string());
  EXPECT_EQ(view_.windowCaption, "run.DAR - Tintora");
  // The failed open freed the patterns: no file is open any more.
  Open(dir_.path() / "gone.DAR");
  EXPECT_EQ(view_.windowCaption, "Tintora");
}

TEST_F(Form1WindowTest, TheOpenDialogStartsInTheFolderOfTheFileOpenedLast) {
  const std::filesystem::path art = dir_.path() / "art";
  Open(Archive(art, "walk.DAR"));
  view_.Answer(Dialog::OD1, false);
  form_->ToolButton1Click();
  // Kept from an earlier run: the recent files say where that was.
  const std::filesystem::path old = dir_.path() / "old";
  std::filesystem::create_directory(old);
  view_.recentFiles = {(old / "x.DAR").string()};
  view_.Answer(Dialog::OD1, false);
  form_->ToolButton1Click();
  // A folder that has gone since leaves the choice to the view.
  std::filesystem::remove(old);
  view_.Answer(Dialog::OD1, false);
  form_->ToolButton1Click();
  EXPECT_EQ(view_.dialogStarts, (std::vector<std::string>{"", art.string(), old.string(), ""}));
}

TEST_F(Form1WindowTest, SaveDialogsSuggestTheOpenFilesNameBesideIt) {
  const std::filesystem::path art = dir_.path() / "art";
  view_.Answer(Dialog::SD1, false);
  form_->ToolButton2Click();
  Open(Archive(art, "walk.DAR"));
  view_.Answer(Dialog::SD1, false);
  form_->ToolButton2Click();
  view_.positions[UpDown::UD1] = 1;
  view_.Answer(Dialog::SD2, false);
  form_->SaveSample1Click();
  // After a failed open nothing is open: the folder alone is suggested.
  Open(dir_.path() / "gone.DAR");
  view_.Answer(Dialog::SD1, false);
  form_->ToolButton2Click();
  EXPECT_EQ(view_.dialogStarts,
            (std::vector<std::string>{"", "", (art / "walk.ROP").string(),
                                      (art / "walk_1.png").string(), art.string(), art.string()}));
}

}  // namespace
}  // namespace tintora::testing

/*
 * Checks how kelvo::Notice formats a message and hands it to the handler that is set. Notices made
 * with no handler go nowhere, and a long text is cut without splitting a character.
 */
#include "kelvo/core/notice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "support/notice_recorder.h"

namespace {

using kelvo::testing::NoticeRecorder;

TEST(NoticeTest, HandlerGetsTheOperationAndTheFormattedTextAndErrnoIsKept) {
  NoticeRecorder recorder;
  errno = ENOENT;
  kelvo::Notice("KelvoSaveBMP", "cannot create '%s': %s", "x/y.bmp", "No such file or directory");
  // A caller may still need errno after giving a notice.
  EXPECT_EQ(errno, ENOENT);

  ASSERT_EQ(recorder.Notices().size(), 1u);
  EXPECT_EQ(recorder.Notices()[0].operation, "KelvoSaveBMP");
  EXPECT_EQ(recorder.Notices()[0].text, "cannot create 'x/y.bmp': No such file or directory");
}

void Count(const char*, const char*, void* user) { ++*static_cast<int*>(user); }

TEST(NoticeTest, InstallingGivesThePreviousAndNullSilencesAgain) {
  int calls = 0;
  EXPECT_EQ(KelvoSetNoticeHandler(&Count, &calls), nullptr);
  kelvo::Notice("PatAlloc2", "full");
  EXPECT_EQ(KelvoSetNoticeHandler(nullptr, nullptr), &Count);
  kelvo::Notice("PatAlloc2", "full");
  // Only the notice given while Count was set is counted.
  EXPECT_EQ(calls, 1);
}

TEST(NoticeTest, LongTextIsCutAtTheStartOfACharacter) {
  NoticeRecorder recorder;
  std::string wide;
  for (int i = 0; i < 600; ++i) wide += "画";
  kelvo::Notice("PatLoadBmpFile", "cannot open '%s'", wide.c_str());

  const std::string& text = recorder.Notices().at(0).text;
  EXPECT_LE(text.size(), 1023u);
  // The opening takes 13 bytes and each character 3. Of the 1010 bytes left, 336 characters fill
  // 1008, so the text ends at 1021.
  EXPECT_GE(text.size(), 1023u - 2);
  EXPECT_EQ(text.substr(0, 13), "cannot open '");
  EXPECT_EQ((text.size() - 13) % 3, 0u) << "a character was split";
}

}  // namespace

/*
 * Checks where message boxes and debug output end up: in their default places, in an installed
 * sink, or in a sink swapped in during a call. The sinks are shared by the whole process, so the
 * fixture takes out the current ones before each test and puts them back afterwards. Tests send
 * text through ShowMessageBox and WriteDebugOutput, then compare captured standard error, the
 * debug file or a string filled by their lambdas.
 */
#include "kelvo/platform/ui_sinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "support/temp_dir.h"

namespace kelvo::platform {
namespace {

// Puts the defaults in place for one test, with the debugger output going to
// a file of the test's own, and brings back whatever was there.
class UiSinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Installing an empty sink selects the default and returns the previous sink, so one call both
    // resets and saves.
    savedBox_ = SetMessageBoxSink({});
    savedDebug_ = SetDebugOutputSink({});
    ::setenv("KELVO_DEBUG_OUTPUT", DebugFile().c_str(), 1);
  }
  void TearDown() override {
    ::unsetenv("KELVO_DEBUG_OUTPUT");
    // Also drops sinks whose lambdas refer to locals of the finished test.
    SetMessageBoxSink(std::move(savedBox_));
    SetDebugOutputSink(std::move(savedDebug_));
  }
  std::string DebugFile() const { return (dir_.path() / "debug.txt").string(); }
  // Reads the file afresh on each call; a file not yet written gives an empty string.
  std::string DebugText() const {
    std::ifstream in(DebugFile(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  kelvo::testing::TempDir dir_;
  MessageBoxSink savedBox_;
  DebugOutputSink savedDebug_;
};

TEST_F(UiSinksTest, DefaultBoxIsOneLineOfStandardErrorAndTheDebugOutputGoesToItsFile) {
  ::testing::internal::CaptureStderr();
  // The line break inside the text must come out as a space, and one newline ends the box's line.
  ShowMessageBox("KelvoEnd: メッセージ\n(お伝えください)", "Kelvo Error", kErrorBoxStyle);
  WriteDebugOutput("raw text");
  WriteDebugOutput("\n");
  WriteDebugOutput("more");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Kelvo Error: KelvoEnd: メッセージ (お伝えください)\n");
  // Debug pieces are joined as they are, with no newline added between separate writes.
  EXPECT_EQ(DebugText(), "raw text\nmore");
}

TEST_F(UiSinksTest, WithoutAFileTheDebugOutputLeavesStandardErrorToTheBox) {
  ::unsetenv("KELVO_DEBUG_OUTPUT");
  ::testing::internal::CaptureStderr();
  // Both channels get the same text, so a debug copy leaking to standard error would show up as a
  // second line.
  ShowMessageBox("PatFree: test", "Kelvo Error", kErrorBoxStyle);
  WriteDebugOutput("PatFree: test");
  WriteDebugOutput("\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Kelvo Error: PatFree: test\n");
}

TEST_F(UiSinksTest, InstalledSinkReceivesAllAndEmptyRestoresTheDefault) {
  std::string seen;
  SetMessageBoxSink([&](std::string_view text, std::string_view caption, std::uint32_t style) {
    seen += std::string(caption) + "|" + std::string(text) + "|" + std::to_string(style) + ";";
  });
  SetDebugOutputSink([&](std::string_view text) { seen += "debug:" + std::string(text) + ";"; });

  ::testing::internal::CaptureStderr();
  ShowMessageBox("text", "Cap", 0x10);
  WriteDebugOutput("out");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen, "Cap|text|16;debug:out;");

  MessageBoxSink replaced = SetMessageBoxSink({});
  DebugOutputSink replacedDebug = SetDebugOutputSink({});
  ASSERT_TRUE(replaced);
  ASSERT_TRUE(replacedDebug);
  // A sink that was taken out is still callable and still appends to the same string.
  replaced("again", "Cap", 0);
  replacedDebug("again");
  EXPECT_EQ(seen, "Cap|text|16;debug:out;Cap|again|0;debug:again;");

  ::testing::internal::CaptureStderr();
  ShowMessageBox("text", "Cap", 0x10);
  WriteDebugOutput("out");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cap: text\n");
  // Only the second "out" is in the file; the first went to the installed sink.
  EXPECT_EQ(DebugText(), "out");
}

TEST_F(UiSinksTest, ReplacingTheDefaultGivesBackAnEmptySink) {
  EXPECT_FALSE(SetMessageBoxSink([](std::string_view, std::string_view, std::uint32_t) {}));
  EXPECT_FALSE(SetDebugOutputSink([](std::string_view) {}));
}

TEST_F(UiSinksTest, SinkMayReplaceItselfWhileRunning) {
  int calls = 0;
  // The running lambda is replaced from within its own call, so the caller must keep it alive
  // until it returns.
  SetDebugOutputSink([&](std::string_view) {
    ++calls;
    SetDebugOutputSink([&](std::string_view) { calls += 100; });
  });
  WriteDebugOutput("a");
  WriteDebugOutput("b");
  // The first write adds 1 and installs the replacement, the second adds 100.
  EXPECT_EQ(calls, 101);
}

}  // namespace
}  // namespace kelvo::platform

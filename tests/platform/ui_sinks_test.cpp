/*
 * Checks where message boxes and debug output go: to standard error by default, or to a callable
 * that a test installs. Each setter returns the sink it replaces, and an empty one stands for the
 * default. The fixture relies on this to save and restore the sinks around every test.
 */
#include "kelvo/platform/ui_sinks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace kelvo::platform {
namespace {

// Puts the defaults in place for one test and brings back whatever was there.
class UiSinksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedBox_ = SetMessageBoxSink({});
    savedDebug_ = SetDebugOutputSink({});
  }
  void TearDown() override {
    // Runs even when an ASSERT has ended the test early, so a sink that refers to a test's local
    // variables does not stay installed.
    SetMessageBoxSink(std::move(savedBox_));
    SetDebugOutputSink(std::move(savedDebug_));
  }

 private:
  MessageBoxSink savedBox_;
  DebugOutputSink savedDebug_;
};

TEST_F(UiSinksTest, DefaultsWriteToStandardError) {
  ::testing::internal::CaptureStderr();
  // A box is written as caption, colon, text and a newline. Debug text goes out as given, so its
  // newline has to be written separately.
  ShowMessageBox("KelvoEnd: メッセージ", "Kelvo Error", kErrorBoxStyle);
  WriteDebugOutput("raw text");
  WriteDebugOutput("\n");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Kelvo Error: KelvoEnd: メッセージ\nraw text\n");
}

TEST_F(UiSinksTest, InstalledSinkReceivesAllAndEmptyRestoresTheDefault) {
  std::string seen;
  SetMessageBoxSink([&](std::string_view text, std::string_view caption, std::uint32_t style) {
    seen += std::string(caption) + "|" + std::string(text) + "|" + std::to_string(style) + ";";
  });
  SetDebugOutputSink([&](std::string_view text) { seen += "debug:" + std::string(text) + ";"; });

  ::testing::internal::CaptureStderr();
  // The style 0x10 appears in the recorded text as decimal 16.
  ShowMessageBox("text", "Cap", 0x10);
  WriteDebugOutput("out");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(seen, "Cap|text|16;debug:out;");

  MessageBoxSink replaced = SetMessageBoxSink({});
  DebugOutputSink replacedDebug = SetDebugOutputSink({});
  ASSERT_TRUE(replaced);
  ASSERT_TRUE(replacedDebug);
  // A sink that has been handed back can still be called directly, and it adds to the same string.
  replaced("again", "Cap", 0);
  replacedDebug("again");
  EXPECT_EQ(seen, "Cap|text|16;debug:out;Cap|again|0;debug:again;");

  ::testing::internal::CaptureStderr();
  ShowMessageBox("text", "Cap", 0x10);
  WriteDebugOutput("out");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Cap: text\nout");
}

TEST_F(UiSinksTest, ReplacingTheDefaultGivesBackAnEmptySink) {
  EXPECT_FALSE(SetMessageBoxSink([](std::string_view, std::string_view, std::uint32_t) {}));
  EXPECT_FALSE(SetDebugOutputSink([](std::string_view) {}));
}

TEST_F(UiSinksTest, SinkMayReplaceItselfWhileRunning) {
  int calls = 0;
  SetDebugOutputSink([&](std::string_view) {
    ++calls;
    // The sink is replaced from inside its own call, so the running callable has to stay alive
    // until it returns. "a" adds 1 through the old sink and "b" adds 100 through the new one,
    // which makes 101.
    SetDebugOutputSink([&](std::string_view) { calls += 100; });
  });
  WriteDebugOutput("a");
  WriteDebugOutput("b");
  EXPECT_EQ(calls, 101);
}

}  // namespace
}  // namespace kelvo::platform

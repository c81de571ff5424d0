/*
 * Checks where the library's error reports go and how they read. A handler set with
 * KelvoSetErrorHandler collects reports in a vector passed as its user pointer, while an
 * ErrorRecorder shows what still reaches the message box and the debug output. Setting a handler
 * returns the one before it, and setting null brings the box and debug output back. The handler
 * outlives the call that set it, so the fixture removes it after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "support/error_recorder.h"

namespace {

using kelvo::testing::ErrorRecorder;

struct Caught {
  std::int32_t code;
  std::string subject;
  std::string text;
};

// `user` must point to a vector of Caught. The strings are copied, and std::string needs non-null
// pointers.
void Catch(std::int32_t code, const char* subject, const char* text, void* user) {
  static_cast<std::vector<Caught>*>(user)->push_back({code, subject, text});
}

void Ignore(std::int32_t, const char*, const char*, void*) {}

// Puts the default back whatever a test leaves installed.
class ErrorHandlerTest : public ::testing::Test {
 protected:
  // The tests' vectors are locals, so a handler left set would write into a dead one at the next
  // report.
  void TearDown() override { KelvoSetErrorHandler(nullptr, nullptr); }
  ErrorRecorder sinks_;
};

TEST_F(ErrorHandlerTest, HandlerTakesEveryReportInsteadOfTheBoxAndTheDebugOutput) {
  std::vector<Caught> caught;
  EXPECT_EQ(KelvoSetErrorHandler(&Catch, &caught), nullptr);

  KelvoError(-5, "DeleteRop");
  KelvoError(-3, nullptr);
  KelvoError(0, "KelvoSize");
  // Makes the library report by itself: this is the third entry, as code 0 above reports nothing.
  DeleteRop(nullptr);

  ASSERT_EQ(caught.size(), 3u);
  EXPECT_EQ(caught[0].code, -5);
  EXPECT_EQ(caught[0].subject, "DeleteRop");
  EXPECT_EQ(caught[0].text,
            "DeleteRop: ROPがCreateRopされていません\n(上記をアプリケーションの作者に正確にお伝えください)");
  EXPECT_EQ(caught[1].subject, "");
  // A null subject reaches the handler as an empty string, and the text keeps its ": ".
  EXPECT_EQ(caught[1].text, ": メモリ不足です");
  EXPECT_EQ(caught[2].code, -5);
  EXPECT_TRUE(sinks_.Boxes().empty());
  EXPECT_TRUE(sinks_.DebugWrites().empty());
}

TEST_F(ErrorHandlerTest, InstallingGivesThePreviousAndNullRestoresTheBoxAndDebugOutput) {
  std::vector<Caught> caught;
  KelvoSetErrorHandler(&Ignore, nullptr);
  EXPECT_EQ(KelvoSetErrorHandler(&Catch, &caught), &Ignore);
  EXPECT_EQ(KelvoSetErrorHandler(nullptr, nullptr), &Catch);

  KelvoError(-8, "KelvoEnd");

  EXPECT_TRUE(caught.empty());
  EXPECT_EQ(sinks_.Subjects(), std::vector<std::string>{"KelvoEnd"});
  EXPECT_EQ(sinks_.DebugWrites().size(), 2u);
}

TEST(KelvoErrorTextTest, EachCodeHasItsMessageInEnglish) {
  // Codes below -8 share "error", down to the smallest value; zero and positive codes are no
  // error.
  const std::vector<std::pair<std::int32_t, std::string>> table = {
      {-1, "resource not found"},
      {-2, "too many registered patterns"},
      {-3, "out of memory"},
      {-4, "cannot open the file"},
      {-5, "the ROP table was not made with CreateRop"},
      {-6, "invalid handle"},
      {-7, "the DAR archive is of an unknown version"},
      {-8, "the KELVO was not initialised with KelvoInit"},
      {-9, "error"},
      {INT32_MIN, "error"},
      {0, "no error"},
      {5, "no error"},
  };
  for (const auto& [code, text] : table) EXPECT_EQ(KelvoErrorText(code), text) << code;
}

}  // namespace

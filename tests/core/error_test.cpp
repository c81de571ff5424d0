/*
 * Checks how KelvoError turns a code and a subject into one text, which goes to a message box and
 * then to the debug output. A recorder captures both, and two tests put their own sinks in place
 * to see the order of the calls or to make the box fail. The later tests use subjects too long for
 * the limit of 383 bytes, where the subject has to give way and the message must stay whole.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "kelvo/kelvo.h"
#include "kelvo/platform/ui_sinks.h"
#include "support/error_recorder.h"

namespace {

using kelvo::testing::ErrorRecorder;

// In the cases below this request ends the text of each code but -3 and -4.
const std::string kSuffix = "\n(上記をアプリケーションの作者に正確にお伝えください)";

struct ReportCase {
  std::int32_t code;
  const char* subject;
  std::string expected;

  // GoogleTest calls this to describe a failing case. A null subject is replaced because streaming
  // a null char pointer is undefined.
  friend void PrintTo(const ReportCase& c, std::ostream* os) {
    *os << "code " << c.code << ", subject " << (c.subject ? c.subject : "(null)");
  }
};

class ErrorTextTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ErrorTextTest, BoxAndDebugOutputCarryTheComposedText) {
  const ReportCase& c = GetParam();
  ErrorRecorder recorder;
  KelvoError(c.code, c.subject);

  ASSERT_EQ(recorder.Boxes().size(), 1u);
  EXPECT_EQ(recorder.Boxes()[0].text, c.expected);
  EXPECT_EQ(recorder.Boxes()[0].caption, "Kelvo Error");
  EXPECT_EQ(recorder.Boxes()[0].style, 0x10u);
  // The line end arrives as a write of its own, not joined to the text.
  EXPECT_EQ(recorder.DebugWrites(), (std::vector<std::string>{c.expected, "\n"}));
}

// Codes from -9 down fall back to the plain word error. A null subject gives the same text as an
// empty one, and the percent signs must come through as they are, not be read as a format.
INSTANTIATE_TEST_SUITE_P(
    CodeTable, ErrorTextTest,
    ::testing::Values(
        ReportCase{-1, "ROP1", "ROP1: ﾘｿｰｽが見つかりません" + kSuffix},
        ReportCase{-2, "PatEntryDAR", "PatEntryDAR: 登録パターンが多すぎます" + kSuffix},
        ReportCase{-3, "CreateRop", "CreateRop: メモリ不足です"},
        ReportCase{-4, "/home/u/画像/sample.rop",
                   "/home/u/画像/sample.rop: ファイルのオープンに失敗しました"},
        ReportCase{-5, "DeleteRop", "DeleteRop: ROPがCreateRopされていません" + kSuffix},
        ReportCase{-6, "RopFromTbl", "RopFromTbl: ハンドルが無効です" + kSuffix},
        ReportCase{
            -7, "PatEntryDAR...",
            "PatEntryDAR...: DARが未知のバージョンです。新しいKelvoを入手してください" + kSuffix},
        ReportCase{-8, "KelvoEnd",
                   "KelvoEnd: KelvoInitされていないKELVO構造体が渡されました" + kSuffix},
        ReportCase{-9, "Subject", "Subject: error" + kSuffix},
        ReportCase{-100, "Subject", "Subject: error" + kSuffix},
        ReportCase{INT32_MIN, "Subject", "Subject: error" + kSuffix},
        ReportCase{-3, "", ": メモリ不足です"}, ReportCase{-3, nullptr, ": メモリ不足です"},
        ReportCase{-5, "100%s %d", "100%s %d: ROPがCreateRopされていません" + kSuffix}));

TEST(KelvoErrorTest, ZeroAndPositiveCodesReportNothing) {
  ErrorRecorder recorder;
  // Zero and above are not errors, so the subject is dropped without a trace.
  for (std::int32_t code : {0, 1, 8, INT32_MAX}) KelvoError(code, "KelvoSize");
  EXPECT_TRUE(recorder.Boxes().empty());
  EXPECT_TRUE(recorder.DebugWrites().empty());
}

TEST(KelvoErrorTest, BoxComesBeforeTheTwoDebugWrites) {
  ErrorRecorder restoresSinks;
  // Both sinks append to this one list, which is what makes the order between box and debug output
  // visible.
  std::vector<std::string> events;
  kelvo::platform::SetMessageBoxSink([&](std::string_view text, std::string_view, std::uint32_t) {
    events.push_back("box:" + std::string(text));
  });
  kelvo::platform::SetDebugOutputSink(
      [&](std::string_view text) { events.push_back("debug:" + std::string(text)); });

  KelvoError(-3, "CreateRop");

  EXPECT_EQ(events, (std::vector<std::string>{"box:CreateRop: メモリ不足です",
                                              "debug:CreateRop: メモリ不足です", "debug:\n"}));
}

TEST(KelvoErrorTest, BoxThatCannotBeShownStillLeavesTheDebugOutput) {
  ErrorRecorder recorder;
  kelvo::platform::SetMessageBoxSink([](std::string_view, std::string_view, std::uint32_t) {
    // The exception may not leave KelvoError, nor stop the debug writes that follow the box.
    throw std::runtime_error("no display");
  });

  KelvoError(-6, "TblColorMatch");

  EXPECT_EQ(recorder.DebugWrites(),
            (std::vector<std::string>{"TblColorMatch: ハンドルが無効です" + kSuffix, "\n"}));
}

// ---- Subjects too long for the 383 bytes of text ---------------------------

bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // A byte from 0x80 to 0xBF cannot start a character and yields 0. The lead byte 0xC3 of é
    // yields 2, so one more byte belongs to it.
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 0;
    // Catches a character cut off by the end of the text before the loop below would read past it.
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// Counts copies, not bytes: 300 of あ make 900 bytes.
std::string Repeat(const std::string& unit, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += unit;
  return out;
}

struct LongCase {
  std::int32_t code;
  std::string tail;  // what follows the subject
  std::string subject;

  friend void PrintTo(const LongCase& c, std::ostream* os) {
    *os << "code " << c.code << ", " << c.subject.size() << "-byte subject";
  }
};

class LongSubjectTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongSubjectTest, SubjectIsCutAtACharacterAndTheMessageStaysWhole) {
  const LongCase& c = GetParam();
  ErrorRecorder recorder;
  KelvoError(c.code, c.subject.c_str());

  ASSERT_EQ(recorder.Boxes().size(), 1u);
  const std::string& text = recorder.Boxes()[0].text;
  EXPECT_LE(text.size(), 383u);
  EXPECT_TRUE(IsValidUtf8(text));
  // Ends the test if the text is shorter than the tail, as the unsigned subtraction below would
  // wrap around.
  ASSERT_GE(text.size(), c.tail.size());
  ASSERT_EQ(text.substr(text.size() - c.tail.size()), c.tail);

  std::string kept = text.substr(0, text.size() - c.tail.size());
  // With the ellipsis taken off, what is left must be a plain prefix of the subject.
  if (kept.ends_with("…")) kept.resize(kept.size() - std::string("…").size());
  EXPECT_EQ(c.subject.substr(0, kept.size()), kept);
  // Only room for the ellipsis and for part of one character is given up.
  EXPECT_GE(kept.size() + 3 + 3 + c.tail.size(), 383u);
  EXPECT_EQ(recorder.DebugWrites()[0], text);
}

const std::string kTail3 = ": メモリ不足です";
const std::string kTail8 = ": KelvoInitされていないKELVO構造体が渡されました" + kSuffix;

// The repeated characters are one to four bytes long, and the short prefixes shift where the limit
// falls inside one. For é the tail takes 23 bytes and the ellipsis 3, which leaves 357, so 178
// characters or 356 bytes can stay.
INSTANTIATE_TEST_SUITE_P(
    Subjects, LongSubjectTest,
    ::testing::Values(LongCase{-3, kTail3, Repeat("a", 1000)},
                      LongCase{-8, kTail8, Repeat("/very/long/path", 40)},
                      LongCase{-3, kTail3, Repeat("é", 300)},
                      LongCase{-8, kTail8, Repeat("あ", 300)},
                      LongCase{-4, ": ファイルのオープンに失敗しました", "x" + Repeat("画", 200)},
                      LongCase{-4, ": ファイルのオープンに失敗しました", "xy" + Repeat("😀", 200)},
                      LongCase{-100, ": error" + kSuffix, "ab" + Repeat("😀", 200)}));

TEST(KelvoErrorTest, SubjectThatJustFitsIsKeptWhole) {
  const std::string tail = ": メモリ不足です";
  // The tail is 23 bytes long, so fits has 360 and the text fills the 383 exactly.
  const std::string fits(383 - tail.size(), 's');
  ErrorRecorder recorder;

  KelvoError(-3, fits.c_str());
  // One byte more brings in the ellipsis: 357 bytes of subject, 3 and 23 make 383 again.
  KelvoError(-3, (fits + "s").c_str());

  ASSERT_EQ(recorder.Boxes().size(), 2u);
  EXPECT_EQ(recorder.Boxes()[0].text, fits + tail);
  EXPECT_EQ(recorder.Boxes()[1].text,
            fits.substr(0, fits.size() - std::string("…").size()) + "…" + tail);
}

}  // namespace

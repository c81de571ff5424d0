// An up-down bound to an edit: the edit takes any text, the position keeps
// to valid texts, the arrows stay in the range and always report a click.
#include "app/qt/up_down_control.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

struct Case {
  const char* typed;
  int step;  // 0: only read the position
  int position;
  const char* text;
};

TEST(UpDownControl, PositionFollowsValidTextsAndArrowsStayInRange) {
  const std::vector<Case> cases{
      {"42", 0, 42, "42"},    {"abc", 0, 42, "abc"},  // not a number: the last valid position stays
      {"150", 0, 42, "150"},                          // out of range
      {"", 0, 42, ""},        {"abc", 1, 43, "43"},   // an arrow steps from the last valid position
      {"-1", -1, 41, "41"},   {"0", -1, 0, "0"},      // at the end: no step, the text stays
      {"100", 1, 100, "100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    QWidget parent;
    QLineEdit edit(&parent);
    UpDownControl upDown(&parent, &edit, 0, 100, 42);
    int clicks = 0;
    upDown.SetClickHandler([&clicks] { ++clicks; });
    upDown.Position();
    QTest::keyClicks(&edit, c.typed);
    if (c.step != 0) upDown.Step(c.step);
    EXPECT_EQ(upDown.Position(), c.position);
    EXPECT_EQ(edit.text().toStdString(), c.text);
    EXPECT_EQ(clicks, c.step != 0 ? 1 : 0);
  }
}

// "7" stays in the edit when a smaller archive lowers the maximum to 5; an
// arrow then must not leave "7" showing over another pattern.
TEST(UpDownControl, ArrowAfterTheMaximumFellBelowThePositionShowsTheNewPosition) {
  for (const int step : {-1, 1}) {
    SCOPED_TRACE(step);
    QWidget parent;
    QLineEdit edit(QStringLiteral("7"), &parent);
    UpDownControl upDown(&parent, &edit, 0, 10, 7);
    upDown.Position();
    upDown.SetMaximum(5);
    int changes = 0;
    QObject::connect(&edit, &QLineEdit::textChanged, [&changes] { ++changes; });
    upDown.Step(step);
    EXPECT_EQ(upDown.Position(), 5);
    EXPECT_EQ(edit.text().toStdString(), "5");
    EXPECT_EQ(changes, 1);
  }
}

TEST(UpDownControl, UpAndDownKeysInTheEditAreArrows) {
  QWidget parent;
  QLineEdit edit(QStringLiteral("5"), &parent);
  UpDownControl upDown(&parent, &edit, 0, 100, 5);
  int clicks = 0;
  upDown.SetClickHandler([&clicks] { ++clicks; });
  QTest::keyClick(&edit, Qt::Key_Up);
  EXPECT_EQ(edit.text().toStdString(), "6");
  QTest::keyClick(&edit, Qt::Key_Down);
  QTest::keyClick(&edit, Qt::Key_Down);
  EXPECT_EQ(edit.text().toStdString(), "4");
  EXPECT_EQ(clicks, 3);
}

using Edit2Test = QtFormTest;

// Edit2 keeps whatever is typed until the focus moves on to another control.
TEST_F(Edit2Test, TakesAnyTextAndOnlyAnOpacityOutlivesTheExit) {
  const std::vector<std::pair<const char*, const char*>> cases{
      {"abc", "100"}, {"150", "100"}, {"0", "0"}, {"55", "55"}};
  form_.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form_));
  auto* edit2 = Control<QLineEdit>("Edit2");
  for (const auto& [typed, after] : cases) {
    SCOPED_TRACE(typed);
    edit2->setFocus();
    edit2->selectAll();
    QTest::keyClicks(edit2, typed);
    EXPECT_EQ(edit2->text().toStdString(), typed);
    Control<QLineEdit>("Edit1")->setFocus();
    EXPECT_EQ(edit2->text().toStdString(), after);
  }
}

}  // namespace
}  // namespace tintora::qt::testing

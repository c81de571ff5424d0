// The form as built: places, texts, hints, ranges and states of its
// controls, its menu, caption and font.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/qt/main_form.h"
#include "app/qt/picture_box.h"
#include "app/qt/up_down_control.h"
#include "qt_form_fixture.h"

namespace tintora::qt::testing {
namespace {

using FormLayoutTest = QtFormTest;

// toStdString() yields UTF-8, so the Japanese literals below match only if the compiler stores
// them as UTF-8 too.
std::string Text(const QString& text) { return text.toStdString(); }

TEST_F(FormLayoutTest, ControlsSitWhereTheFormPlacesThem) {
  struct Placed {
    const char* name;
    QRect place;
  };
  // Places are left, top, width and height within the control's parent. Edit1 spans 88 to 129,
  // where UD1 begins, so the pair touches without a gap; Edit2 and UD2 do the same.
  const std::vector<Placed> controls{
      {"ToolButton1", {0, 0, 33, 25}}, {"ToolButton2", {0, 25, 33, 25}},
      {"Edit1", {88, 21, 41, 20}},     {"UD1", {129, 21, 15, 20}},
      {"CheckBox1", {80, 48, 65, 17}}, {"PageControl1", {152, 0, 417, 89}},
      {"CheckBox2", {176, 8, 97, 17}}, {"Edit2", {88, 37, 41, 20}},
      {"UD2", {129, 37, 15, 20}},      {"TB1", {168, 32, 150, 29}},
      {"Button1", {344, 34, 65, 25}},  {"Label6", {152, 8, 257, 25}},
  };
  for (const Placed& control : controls) {
    EXPECT_EQ(Control<QWidget>(control.name)->geometry(), control.place) << control.name;
  }
  // The client size is that of the central widget; the window itself also holds the menu bar.
  EXPECT_EQ(form_.centralWidget()->size(), QSize(MainForm::kClientWidth, MainForm::kClientHeight));
}

TEST_F(FormLayoutTest, TextsAndHintsAreTheFormsOwn) {
  struct Worded {
    const char* name;
    std::string text;
    std::string hint;
  };
  const std::vector<Worded> controls{
      {"ToolButton1", "", "DARの読み込み"},
      {"ToolButton2", "", "ROPの保存"},
      {"Edit1", "0", ""},
      {"UD1", "", "DAR番号を変更します"},
      {"CheckBox1", "背景白", "背景を白くします"},
      {"ComboBox2", "0", "まだ未対応です。"},
      {"CheckBox2", "グレースケール", ""},
      {"Edit2", "100", ""},
      {"UD2", "", "不透明率を指定して、ROP作成ボタンを押してください"},
      {"Button1", "Rop作成", "ROPを作成します。ROPが作成出来次第、ROP見本に反映されます。"},
  };
  for (const Worded& control : controls) {
    QWidget* widget = Control<QWidget>(control.name);
    QString text;
    // At most one of these casts succeeds. A widget that is none of the three kinds keeps the
    // empty text, so an empty entry in the table also stands for controls that have no text.
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) text = button->text();
    if (auto* combo = qobject_cast<QComboBox*>(widget)) text = combo->currentText();
    EXPECT_EQ(Text(text), control.text) << control.name;
    EXPECT_EQ(Text(widget->toolTip()), control.hint) << control.name;
  }
  struct Item {
    const char* name;
    std::string caption;
  };
  // Captions are compared exactly, with the & that marks the shortcut letter and with the brackets
  // as they are: full-width in File1, ASCII in Close1.
  const std::vector<Item> items{
      {"File1", "ファイル（&F）"},  {"Close1", "DARファイルの読み込み(&O)"},
      {"Save1", "ROPの保存（&S）"}, {"Exit1", "終了（&X）"},
      {"Help1", "ヘルプ(&H)"},      {"N1", "バージョン情報"},
      {"EditMenu1", "編集(&E)"},    {"CopySample1", "見本をコピー(&C)"},
      {"View1", "表示(&V)"},        {"Zoom1", "等倍(&1)"},
      {"Zoom2", "2倍(&2)"},         {"Zoom4", "4倍(&4)"},
      {"Zoom8", "8倍(&8)"},         {"ZoomIn1", "拡大(&I)"},
      {"ZoomOut1", "縮小(&U)"}};
  for (const Item& item : items) {
    // Menus are looked up first as QMenu, since their title is read from the menu; a name that is
    // no menu is taken as an action of the form.
    auto* menu = form_.menuBar()->findChild<QMenu*>(item.name);
    const QString caption = menu ? menu->title() : Control<QAction>(item.name)->text();
    EXPECT_EQ(Text(caption), item.caption) << item.name;
  }
  EXPECT_EQ(Text(form_.windowTitle()), "Tintora");
}

TEST_F(FormLayoutTest, FontIsAJapaneseGothicOfTwelvePixels) {
  // QFontInfo describes the font that the system matched, which may differ from the one asked for.
  // The test thus needs an installed font with Japanese support and fails without it.
  const QFontInfo font(Control<QWidget>("Edit1")->font());
  EXPECT_EQ(font.pixelSize(), 12);
  EXPECT_TRUE(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::Japanese))
      << Text(font.family());
}

TEST_F(FormLayoutTest, RangesAndStatesStartAsDesigned) {
  auto* ud1 = Control<UpDownControl>("UD1");
  EXPECT_EQ(ud1->Minimum(), 0);
  // This is the range before an archive is open; PreviewTest shows it narrowed to the entries of
  // the one it opens.
  EXPECT_EQ(ud1->Maximum(), 2048);
  auto* ud2 = Control<UpDownControl>("UD2");
  EXPECT_EQ(ud2->Maximum(), 100);
  EXPECT_EQ(ud2->Position(), 100);
  EXPECT_EQ(Control<UpDownControl>("UpDown1")->Maximum(), 255);
  auto* tb1 = Control<QSlider>("TB1");
  EXPECT_EQ(tb1->minimum(), 0);
  EXPECT_EQ(tb1->maximum(), 100);
  EXPECT_EQ(tb1->value(), 100);
  EXPECT_EQ(tb1->tickInterval(), 10);
  EXPECT_EQ(tb1->tickPosition(), QSlider::TicksBelow);
  EXPECT_FALSE(Control<QWidget>("ComboBox2")->isEnabled());
  // isVisible() is also false when a parent is hidden, as isEnabled() is when a parent is
  // disabled.
  EXPECT_FALSE(Control<QWidget>("UpDown3")->isVisible());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox1")->isChecked());
  EXPECT_FALSE(Control<QCheckBox>("CheckBox2")->isChecked());

  auto* pages = Control<QTabWidget>("PageControl1");
  EXPECT_EQ(pages->currentWidget(), Control<QWidget>("TabSheet1"));
  for (const char* hidden : {"TabSheet2", "TabSheet3"}) {
    QWidget* page = Control<QWidget>(hidden);
    EXPECT_FALSE(pages->isTabVisible(pages->indexOf(page))) << hidden;
    EXPECT_FALSE(page->isEnabled()) << hidden;
  }
  EXPECT_TRUE(pages->isTabVisible(pages->indexOf(Control<QWidget>("TabSheet1"))));
}

// After a resize the frames reach 6 pixels short of the right edge, and each
// picture's bitmap is as large as the picture.
TEST_F(FormLayoutTest, PicturesAndTheirBitmapsFollowTheWindowsSize) {
  form_.resize(800, 700);
  // The new size reaches the central widget only as events run, so the places are read after it
  // has arrived.
  ASSERT_TRUE(QTest::qWaitFor([this] { return form_.centralWidget()->width() == 800; }));
  const int clientWidth = form_.centralWidget()->width();
  for (const char* name : {"Image1", "Image2"}) {
    auto* picture = Control<PictureBox>(name);
    // The 2 is the gap from the picture to its frame's edge, the 6 the frame's distance from the
    // window's: at 800 pixels the picture must end at 792.
    EXPECT_EQ(picture->x() + picture->width() + 2 + 6, clientWidth) << name;
    EXPECT_EQ(picture->BitmapWidth(), picture->width()) << name;
    EXPECT_EQ(picture->BitmapHeight(), picture->height()) << name;
  }
  // Halving the height left for both frames may drop a pixel.
  EXPECT_NEAR(Control<QWidget>("Bevel2")->geometry().bottom() + 1 + 6,
              form_.centralWidget()->height(), 1);
}

}  // namespace
}  // namespace tintora::qt::testing

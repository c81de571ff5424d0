// Both pictures through a session: open, a 50% ROP, the white background,
// another entry, typed entries.
#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

#include "app/qt/up_down_control.h"
#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

class PreviewTest : public QtFormTest {
 protected:
  // Selecting the old text first makes the typed keys replace it. Real key events are sent, so the
  // edit box reacts as it does to a user, not as it does to setText.
  void TypeInEdit1(const char* text) {
    auto* edit1 = Control<QLineEdit>("Edit1");
    edit1->selectAll();
    QTest::keyClicks(edit1, text);
  }
};

// Colours are compared as "#rrggbb" text, the form ControlPixel and WindowPixel return, which also
// makes a failure readable.
std::string Name(const QColor& colour) { return colour.name().toStdString(); }

const std::string kBlack = Name(Qt::black);
const std::string kWhite = Name(Qt::white);

struct Seen {
  const char* picture;
  int x;
  int y;
  std::string colour;
};

// One action on the form and the pixels that must be seen straight after it.
struct Step {
  const char* what;
  std::function<void()> act;
  std::vector<Seen> seen;
};

TEST_F(PreviewTest, PicturesFollowOpenRopBackgroundAndEntry) {
  // The steps share one form and build on each other, so their order matters: the 50% table and
  // the white background stay in force while the entry changes. Image1 keeps the plain colours
  // throughout, and only Image2 shows them blended. Pixels at kHole and at kWidth0 + 3 show the
  // background through the pattern and beside it.
  const std::vector<Step> steps{
      {"open the archive",
       [this] { form_.OpenArchive(ArchivePath().string()); },
       {{"Image1", 2, 2, Name(kColour0)},
        {"Image1", kHole, 2, kBlack},
        {"Image1", kWidth0 + 3, 2, kBlack},
        {"Image2", 2, 2, Name(kColour0)},
        {"Image2", kHole, 2, kBlack}}},
      {"make a ROP at 50%",
       [this] {
         // Moving the track bar alone leaves the sample as it was; the button is what makes the
         // table from the new opacity.
         Control<QSlider>("TB1")->setValue(50);
         Control<QPushButton>("Button1")->click();
       },
       {{"Image1", 2, 2, Name(kColour0)},
        {"Image2", 2, 2, Name(kColour0OverBlack)},
        {"Image2", kHole, 2, kBlack}}},
      {"check the white background",
       [this] { Control<QCheckBox>("CheckBox1")->click(); },
       {{"Image1", 2, 2, Name(kColour0)},
        {"Image1", kHole, 2, kWhite},
        {"Image1", kWidth0 + 3, 2, kWhite},
        {"Image2", 2, 2, Name(kColour0OverWhite)},
        {"Image2", kWidth0 + 3, 2, kWhite}}},
      {"step to entry 1 with UD1's arrow",
       [this] { Control<QWidget>("UD1")->findChild<QToolButton*>("up")->click(); },
       {{"Image1", 2, kHeight1 - 1, Name(kColour1)},
        {"Image1", kWidth1, 2, kWhite},
        {"Image2", 2, 2, Name(kColour1OverWhite)}}},
      {"type an entry beyond the archive: UD1 keeps the last one in its range",
       [this] { TypeInEdit1("7"); },
       {{"Image1", 2, 2, Name(kColour1)}, {"Image2", 2, 2, Name(kColour1OverWhite)}}},
      {"type entry 0",
       [this] { TypeInEdit1("0"); },
       {{"Image1", 2, 2, Name(kColour0)}, {"Image2", 2, 2, Name(kColour0OverWhite)}}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    for (const Seen& seen : step.seen) {
      EXPECT_EQ(ControlPixel(seen.picture, seen.x, seen.y), seen.colour)
          << seen.picture << " at " << seen.x << ", " << seen.y;
    }
  }
}

// Reads the pixels from a picture of the whole window, so it also covers the form's own painting
// and the position of each picture, which ControlPixel cannot show.
TEST_F(PreviewTest, WindowShowsBothPicturesWhereTheyAre) {
  form_.OpenArchive(ArchivePath().string());
  Control<QSlider>("TB1")->setValue(50);
  Control<QPushButton>("Button1")->click();
  EXPECT_EQ(WindowPixel("Image1", 2, 2), Name(kColour0));
  EXPECT_EQ(WindowPixel("Image2", 2, 2), Name(kColour0OverBlack));
  EXPECT_EQ(WindowPixel("Image2", kWidth0 + 3, 2), kBlack);
}

// The swatch: a black ground, and inside it from (2, 2) a rectangle in the
// colour of UpDown1's palette entry.
TEST_F(PreviewTest, SwatchShowsThePaletteEntryUpDown1StepsTo) {
  form_.OpenArchive(ArchivePath().string());
  // Sets the value the step starts from: one step up from 20 must show entry 21.
  Control<QLineEdit>("Edit3")->setText(QStringLiteral("20"));
  // Its arrows sit on a disabled page; step it as they would.
  Control<UpDownControl>("UpDown1")->Step(1);
  // These edges are exclusive. With 257 - 3 = 254 and 25 - 3 = 22, the last coloured pixel checked
  // is (253, 21), and (255, 23) must already be black ground.
  const int right = 257 - 3;
  const int bottom = 25 - 3;
  EXPECT_EQ(ControlPixel("Label6", 1, 1), kBlack);
  EXPECT_EQ(ControlPixel("Label6", 3, 3), Name(kEntry21));
  EXPECT_EQ(ControlPixel("Label6", right - 1, bottom - 1), Name(kEntry21));
  EXPECT_EQ(ControlPixel("Label6", right + 1, bottom + 1), kBlack);
}

// The live preview: off, the sample keeps its table while the opacity
// moves; on, it follows the track bar and the typed number at once.
TEST_F(PreviewTest, TheLivePreviewMakesTheSampleFollowTheOpacity) {
  form_.OpenArchive(ArchivePath().string());
  auto* live = Control<QAction>("LivePreview1");
  EXPECT_TRUE(live->isCheckable());
  EXPECT_FALSE(live->isChecked());
  Control<QSlider>("TB1")->setValue(50);
  // The opacity is at 50 but the sample still shows the full colour, since neither the button nor
  // the live preview has applied it.
  EXPECT_EQ(ControlPixel("Image2", 2, 2), Name(kColour0));

  live->trigger();
  EXPECT_TRUE(live->isChecked());
  // Switching the preview on applies the opacity already set, without another move of the track
  // bar or a click on the button.
  EXPECT_EQ(ControlPixel("Image2", 2, 2), Name(kColour0OverBlack));
  // Back to 100 first, so that the 50 typed below has a visible change to make.
  Control<QSlider>("TB1")->setValue(100);
  EXPECT_EQ(ControlPixel("Image2", 2, 2), Name(kColour0));
  auto* edit2 = Control<QLineEdit>("Edit2");
  edit2->selectAll();
  QTest::keyClicks(edit2, "50");
  EXPECT_EQ(ControlPixel("Image2", 2, 2), Name(kColour0OverBlack));

  live->trigger();
  EXPECT_FALSE(live->isChecked());
  // With the preview off again, the sample keeps the 50% table it last had although the track bar
  // now stands at 100.
  Control<QSlider>("TB1")->setValue(100);
  EXPECT_EQ(ControlPixel("Image2", 2, 2), Name(kColour0OverBlack));
}

}  // namespace
}  // namespace tintora::qt::testing

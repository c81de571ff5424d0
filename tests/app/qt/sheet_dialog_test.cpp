// The dialog an image asks as it opens, on the real form: its Japanese
// texts, the answer registering the cells, the answer offered again for the
// same file in the next run; and the command line's sheet options.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <filesystem>
#include <string>

#include "app/qt/command_line.h"
#include "app/qt/sheet_dialog.h"
#include "app/qt/up_down_control.h"
#include "modal_watcher.h"
#include "qt_form_fixture.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

// The cell colours come from the constants the archive tests use, so ControlPixel results can be
// compared with kColour0 and kColour1 by name.
class SheetDialogTest : public ModalFormTest {
 protected:
  // A 4 x 2 indexed PNG: the left half entry 1, the right half entry 2, and
  // each half's bottom-right pixel entry 3.
  std::filesystem::path TwoCellImage() {
    // In Format_Indexed8 setPixel takes an entry number, not a colour, and the number must lie in
    // the colour table, so the table is set before the first pixel.
    QImage image(4, 2, QImage::Format_Indexed8);
    image.setColorTable({qRgb(0, 0, 0), kColour0.rgb(), kColour1.rgb(), qRgb(1, 2, 3)});
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 4; ++x) image.setPixel(x, y, x < 2 ? 1 : 2);
    }
    // (1, 1) and (3, 1) are the bottom-right corners of the two 2 x 2 cells. Entry 3 appears
    // nowhere else, so a key taken from the corner clears exactly one pixel per cell.
    image.setPixel(1, 1, 3);
    image.setPixel(3, 1, 3);
    const std::filesystem::path path = folder_.path() / "two.png";
    // EXPECT, not ASSERT: a fatal assertion returns without a value, which a function that returns
    // a path cannot do.
    EXPECT_TRUE(image.save(QString::fromStdString(path.string()), "PNG"));
    return path;
  }
};

// Holds copies of the dialog's texts and choice, so the checks can run after the dialog has
// closed.
struct SeenDialog {
  QString title;
  QStringList labels;
  QStringList kinds;
  QString cancelText;
  SheetChoice offered;
};

// Records the sheet dialog and answers it with `answer`.
SeenDialog AnswerSheetDialog(const std::function<void()>& open, const SheetChoice& answer) {
  // Filled by reference from the watcher's callback while open() is running, so both it and the
  // watcher must be in place before open() is called.
  SeenDialog seen;
  const ModalWatcher watcher([&](QWidget* modal) {
    auto* dialog = dynamic_cast<SheetDialog*>(modal);
    if (dialog == nullptr) return;
    seen.title = dialog->windowTitle();
    for (QLabel* label : dialog->findChildren<QLabel*>()) seen.labels << label->text();
    auto* kinds = dialog->findChild<QComboBox*>(QStringLiteral("transparent"));
    for (int i = 0; i < kinds->count(); ++i) seen.kinds << kinds->itemText(i);
    seen.cancelText = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->text();
    // Read before the fields below are filled in, so it is what the dialog proposed and not the
    // answer.
    seen.offered = dialog->Choice();
    dialog->findChild<QSpinBox*>(QStringLiteral("cellWidth"))->setValue(answer.cellWidth);
    dialog->findChild<QSpinBox*>(QStringLiteral("cellHeight"))->setValue(answer.cellHeight);
    // The enumerator's value serves as the row number, so the combo box must list its kinds in the
    // order of TransparentColour.
    kinds->setCurrentIndex(static_cast<int>(answer.transparent));
    dialog->findChild<QSpinBox*>(QStringLiteral("transparentIndex"))->setValue(answer.index);
    dialog->accept();
  });
  open();
  return seen;
}

TEST_F(SheetDialogTest, AnImageAsksInJapaneseAndOpensAsTheCellsAnswered) {
  const std::filesystem::path image = TwoCellImage();
  // Cells of 2 x 2 cut the 4 x 2 image into 4 / 2 = 2 across and 2 / 2 = 1 down, so patterns 0 and
  // 1.
  const SheetChoice answer{2, 2, TransparentColour::BottomRight, 0};
  const SeenDialog seen =
      AnswerSheetDialog([&] { form_.OpenArchive(image.string()); }, answer);
  EXPECT_EQ(seen.title, QStringLiteral("two.png を開く"));
  EXPECT_TRUE(seen.labels.contains(QStringLiteral("セルの幅(&W):"))) << seen.labels.join(u'|').toStdString();
  EXPECT_TRUE(seen.labels.contains(QStringLiteral("透明色(&T):")));
  EXPECT_EQ(seen.kinds, (QStringList{QStringLiteral("なし"), QStringLiteral("パレット番号"),
                                     QStringLiteral("右下のピクセル"),
                                     QStringLiteral("アルファチャンネル")}));
  EXPECT_EQ(seen.cancelText, QStringLiteral("キャンセル"));
  EXPECT_EQ(seen.offered, SheetChoice{}) << "a file never opened starts from the default";

  // The maximum is the last pattern number, not the count: two cells give 1.
  EXPECT_EQ(Control<UpDownControl>("UD1")->Maximum(), 1) << "two cells";
  EXPECT_EQ(ControlPixel("Image1", 0, 0), kColour0.name().toStdString());
  // Entry 3 is #010203, not black, so #000000 here can only be the background showing through.
  EXPECT_EQ(ControlPixel("Image1", 1, 1), "#000000") << "its bottom-right pixel is transparent";
  // In the image, x = 2 already has the second cell's colour; black shows that the pattern ends
  // after two columns.
  EXPECT_EQ(ControlPixel("Image1", 2, 0), "#000000") << "cell 0 is two pixels wide";
  Control<QLineEdit>("Edit1")->setText(QStringLiteral("1"));
  EXPECT_EQ(ControlPixel("Image1", 0, 0), kColour1.name().toStdString());
  EXPECT_EQ(ControlPixel("Image1", 1, 1), "#000000") << "its bottom-right pixel is transparent";

  // A second form stands for the next run: the answer has to reach it from outside the first
  // form's own members.
  MainForm next(BoxMode::Modal);
  next.show();
  const SeenDialog again = AnswerSheetDialog([&] { next.OpenArchive(image.string()); }, answer);
  EXPECT_EQ(again.offered, answer) << "the answer is kept for the file from one run to the next";
}

TEST_F(SheetDialogTest, CancellingTheDialogOpensNothing) {
  // An archive is opened first so that there is a title which a cancelled dialog has to leave as
  // it was.
  form_.OpenArchive(ArchivePath().string());
  const ModalWatcher cancel([](QWidget* modal) {
    if (auto* dialog = dynamic_cast<SheetDialog*>(modal)) dialog->reject();
  });
  form_.OpenArchive(TwoCellImage().string());
  EXPECT_EQ(form_.windowTitle(), QStringLiteral("test.dar - Tintora"));
}

TEST_F(SheetDialogTest, AChoiceGivenBeforehandOpensWithoutAsking) {
  // The callback counts and also rejects, so an unexpected dialog ends in a wrong count and does
  // not wait for an answer.
  int asked = 0;
  const ModalWatcher count([&asked](QWidget* modal) {
    if (auto* dialog = dynamic_cast<SheetDialog*>(modal)) {
      ++asked;
      dialog->reject();
    }
  });
  form_.OpenArchive(TwoCellImage().string(), SheetChoice{1, 1, TransparentColour::None, 0});
  EXPECT_EQ(asked, 0);
  // Cells of 1 x 1 make 4 x 2 = 8 patterns, numbered 0 to 7.
  EXPECT_EQ(Control<UpDownControl>("UD1")->Maximum(), 7);
}

TEST(TintoraSheetOptions, TheCommandLineTakesTheDialogsChoices) {
  using Kind = TransparentColour;
  // Without a sheet option the result is nullopt, not a default choice. One option alone fills the
  // other fields: --cells alone keeps the Alpha kind, and --key alone leaves the cell size 0 x 0.
  const struct {
    std::vector<std::string_view> arguments;
    std::optional<SheetChoice> sheet;
  } cases[] = {
      {{"a.png"}, std::nullopt},
      {{"--cells", "16,8", "a.png"}, SheetChoice{16, 8, Kind::Alpha, 0}},
      {{"--key", "5", "a.png"}, SheetChoice{0, 0, Kind::PaletteIndex, 5}},
      {{"a.png", "--key-corner", "--cells", "0,4"}, SheetChoice{0, 4, Kind::BottomRight, 0}},
      {{"--key-alpha", "a.png"}, SheetChoice{0, 0, Kind::Alpha, 0}},
  };
  for (const auto& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments);
    // Fatal, because the archive and sheet checks mean little once parsing has failed; the problem
    // text says why.
    ASSERT_EQ(line.action, CommandLine::Action::Run) << line.problem;
    EXPECT_EQ(line.archive, std::optional<std::string>("a.png"));
    EXPECT_EQ(line.sheet, c.sheet) << c.arguments.size();
  }
  // 256 is one past the last palette index. Giving the same key option twice is refused just like
  // giving two different ones.
  const struct {
    std::vector<std::string_view> arguments;
    const char* problem;
  } misuses[] = {
      {{"--cells", "16"}, "--cells takes W,H"},
      {{"--cells", "16,x"}, "--cells takes W,H"},
      {{"--cells", "-1,4"}, "--cells takes W,H"},
      {{"--cells"}, "--cells needs a value"},
      {{"--key", "256"}, "--key takes a palette index from 0 to 255"},
      {{"--key", "1", "--key-corner"}, "give at most one of --key, --key-corner and --key-alpha"},
      {{"--key-alpha", "--key-alpha"}, "give at most one of"},
  };
  for (const auto& c : misuses) {
    const CommandLine line = ParseCommandLine(c.arguments);
    EXPECT_EQ(line.action, CommandLine::Action::Misuse) << c.problem;
    // Compared as a prefix, so a row may give just the start of the message, as the last one does.
    EXPECT_TRUE(line.problem.starts_with(c.problem)) << line.problem;
  }
}

}  // namespace
}  // namespace tintora::qt::testing

// The executable's command line, run as a user would run it.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "test_archive.h"

namespace tintora::qt::testing {
namespace {

struct Finished {
  int exitCode;
  std::string out;
  std::string err;
};

// Each run keeps its settings (the recent files) in a folder of its own.
// A file-size limit, when given, holds for the run's writes.
Finished RunTintora(const QStringList& arguments, std::optional<rlim_t> fileSizeLimit = {}) {
  const kelvo::testing::TempDir config;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                     QString::fromStdString(config.path().string()));
  QProcess process;
  process.setProcessEnvironment(environment);
  if (fileSizeLimit) {
    process.setChildProcessModifier([limit = *fileSizeLimit] {
      const rlimit bytes{limit, limit};
      setrlimit(RLIMIT_FSIZE, &bytes);
    });
  }
  process.start(QStringLiteral(TINTORA_EXECUTABLE), arguments);
  EXPECT_TRUE(process.waitForFinished(60000)) << "tintora did not finish";
  return {process.exitCode(), process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

QString PathOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// Opened at 100%, both pictures show pattern 0 whole but for its hole.
TEST(TintoraCommandLine, ScreenshotShowsTheOpenedArchiveInBothPictures) {
  kelvo::testing::TempDir folder;
  WriteTestArchive(folder.path() / "test.dar");
  const Finished run =
      RunTintora({QStringLiteral("--screenshot"), PathOf(folder.path() / "shot.png"),
                  PathOf(folder.path() / "test.dar")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage shot(PathOf(folder.path() / "shot.png"));
  ASSERT_FALSE(shot.isNull());
  int pattern = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) pattern += shot.pixelColor(x, y) == kColour0 ? 1 : 0;
  }
  // The hole takes one column over the full height, hence kWidth0 - 1, and the pattern appears in
  // two pictures. The scan covers the whole window, so the sum holds only while nothing else there
  // has exactly this colour.
  EXPECT_EQ(pattern, 2 * (kWidth0 - 1) * kHeight0);
}

struct Case {
  const char* what;
  std::vector<std::string> arguments;  // "@" stands for the test's folder
  int exitCode;
  std::string errorSays;
};

TEST(TintoraCommandLine, ProblemsAreReportedWithoutWaitingForAnyone) {
  const std::vector<Case> cases{
      {"a missing archive still gives a picture",
       {"--screenshot", "@/shot.png", "@/missing.dar"},
       0,
       "DAR read Err"},
      {"an unwritable picture",
       {"--screenshot", "@/no/such/folder/shot.png"},
       1,
       "shot.png: No such file or directory"},
      {"an unknown option", {"--colour"}, 2, "usage: tintora"},
      {"two archives", {"a.dar", "b.dar"}, 2, "usage: tintora"},
      {"a screenshot without a file", {"--screenshot"}, 2, "usage: tintora"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kelvo::testing::TempDir folder;
    QStringList arguments;
    for (std::string argument : c.arguments) {
      if (argument.starts_with('@')) argument.replace(0, 1, folder.path().string());
      arguments << QString::fromStdString(argument);
    }
    const Finished run = RunTintora(arguments);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_NE(run.err.find(c.errorSays), std::string::npos) << run.err;
  }
}

// The write fails with its message, and the writer removes its temporary,
// instead of the file-size-limit signal ending the tool midway.
TEST(TintoraCommandLine, AScreenshotPastTheFileSizeLimitFailsAndLeavesNothing) {
  kelvo::testing::TempDir folder;
  const std::filesystem::path shot = folder.path() / "shot.png";
  const Finished run = RunTintora({QStringLiteral("--screenshot"), PathOf(shot)}, 1024);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("tintora: cannot write the PNG file " + shot.string() + ": File too large\n"),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << "a file was left behind";
}

TEST(TintoraCommandLine, HelpGoesToStandardOutput) {
  const Finished run = RunTintora({QStringLiteral("--help")});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.out.find("--screenshot OUT.png"), std::string::npos) << run.out;
}

// The project's version, the one the kelvo command prints too.
TEST(TintoraCommandLine, VersionGoesToStandardOutputAndNoWindowOpens) {
  const Finished run = RunTintora({QStringLiteral("--version")});
  EXPECT_EQ(run.exitCode, 0);
  // Compares the entire output, line end included, so an extra line would fail.
  EXPECT_EQ(run.out, "tintora " KELVO_VERSION "\n");
  EXPECT_EQ(run.err, "");
}

// An image named on the command line opens as one chosen in the open dialog.
TEST(TintoraCommandLine, ScreenshotShowsAnOpenedImage) {
  kelvo::testing::TempDir folder;
  QImage image(4, 3, QImage::Format_Indexed8);
  // Index 0 is black and index 1 the colour counted below; filling with 1 gives all 12 pixels that
  // colour, so the two pictures together must show 24.
  image.setColorTable({qRgb(0, 0, 0), kColour1.rgb()});
  image.fill(1);
  ASSERT_TRUE(image.save(PathOf(folder.path() / "blue.png"), "PNG"));
  const Finished run =
      RunTintora({QStringLiteral("--screenshot"), PathOf(folder.path() / "shot.png"),
                  PathOf(folder.path() / "blue.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage shot(PathOf(folder.path() / "shot.png"));
  int blue = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) blue += shot.pixelColor(x, y) == kColour1 ? 1 : 0;
  }
  EXPECT_EQ(blue, 2 * 4 * 3);
}

// The sheet options open an image as its cells without asking: cell 0 of
// 2 x 3 is shown, in both pictures.
TEST(TintoraCommandLine, SheetOptionsOpenAnImageAsItsCells) {
  kelvo::testing::TempDir folder;
  QImage image(4, 3, QImage::Format_Indexed8);
  image.setColorTable({qRgb(0, 0, 0), kColour1.rgb()});
  image.fill(1);
  ASSERT_TRUE(image.save(PathOf(folder.path() / "sheet.png"), "PNG"));
  const Finished run = RunTintora({QStringLiteral("--screenshot"), PathOf(folder.path() / "shot.png"),
                                   QStringLiteral("--cells"), QStringLiteral("2,3"),
                                   QStringLiteral("--key-alpha"), PathOf(folder.path() / "sheet.png")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const QImage shot(PathOf(folder.path() / "shot.png"));
  int blue = 0;
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) blue += shot.pixelColor(x, y) == kColour1 ? 1 : 0;
  }
  EXPECT_EQ(blue, 2 * 2 * 3);
}

}  // namespace
}  // namespace tintora::qt::testing

// Tintora: opens a DAR archive or an image, shows a pattern plainly and
// through a ROP table, builds the table for an opacity or for greyscale and
// saves it.
#include <QApplication>
#include <QTimer>
#include <csignal>
#include <exception>
#include <iostream>
#include <string_view>
#include <vector>

#include "app/qt/command_line.h"
#include "app/qt/desktop_clipboard.h"
#include "app/qt/form_font.h"
#include "app/qt/main_form.h"
#include "app/qt/message_boxes.h"
#include "app/qt/screenshot.h"
#include "app/qt/translation.h"
#include "kelvo/platform/ui_sinks.h"

namespace {

using tintora::qt::CommandLine;
using tintora::qt::MainForm;

// Shows the window, opens the archive once it has its size, and leaves the
// rest to the user.
int RunInteractive(MainForm& form, const CommandLine& line) {
  form.show();
  if (line.archive)
    QTimer::singleShot(0, &form, [&form, &line] { form.OpenArchive(*line.archive, line.sheet); });
  return QApplication::exec();
}

int RunScreenshot(MainForm& form, const CommandLine& line) {
  form.show();
  QApplication::processEvents();
  if (line.archive) form.OpenArchive(*line.archive, line.sheet);
  QApplication::processEvents();
  std::string problem;
  if (tintora::qt::SaveScreenshot(form, *line.screenshot, &problem)) return 0;
  std::cerr << "tintora: " << problem << '\n';
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A write past the file-size limit then fails like any other write, with
  // its box or message, instead of the signal ending the tool unsaved.
  std::signal(SIGXFSZ, SIG_IGN);
  const CommandLine line =
      tintora::qt::ParseCommandLine(std::vector<std::string_view>(argv + 1, argv + argc));
  if (line.action == CommandLine::Action::Help) {
    std::cout << tintora::qt::kUsage;
    return 0;
  }
  if (line.action == CommandLine::Action::Version) {
    std::cout << "tintora " KELVO_VERSION "\n";
    return 0;
  }
  if (line.action == CommandLine::Action::Misuse) {
    std::cerr << "tintora: " << line.problem << '\n' << tintora::qt::kUsage;
    return 2;
  }
  // A screenshot needs no screen.
  if (line.screenshot && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }

  QApplication application(argc, argv);
  // Ties the window to the installed desktop entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral("tintora"));
  QApplication::setFont(tintora::qt::FormFont());
  tintora::qt::InstallJapaneseTranslation(application);
  const tintora::qt::DesktopClipboard clipboard;
  const auto boxes =
      line.screenshot ? tintora::qt::BoxMode::StandardError : tintora::qt::BoxMode::Modal;
  try {
    MainForm form(boxes);
    return line.screenshot ? RunScreenshot(form, line) : RunInteractive(form, line);
  } catch (const std::exception& error) {
    tintora::qt::ShowBox(nullptr, boxes, error.what(), "Tintora", kelvo::platform::kErrorBoxStyle);
    return 0;
  }
}

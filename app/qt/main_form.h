// The tool's main window: builds the form, its view and its controller, and
// wires every control event to the controller's handler for it.
#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/form1.h"
#include "app/qt/form_controls.h"
#include "app/qt/form_menu.h"
#include "app/qt/message_boxes.h"

namespace tintora::qt {

class FormCanvas;
class QtForm1View;

class MainForm : public QMainWindow {
 public:
  // The form's window: 709 x 587 with a sizing frame, caption and menu bar,
  // leaving this client area.
  static constexpr int kClientWidth = 701;
  static constexpr int kClientHeight = 541;

  explicit MainForm(BoxMode boxMode);
  ~MainForm() override;

  // Opens the archive as if the user had chosen it in the open dialog; an
  // image with a sheet choice opens with it without asking.
  void OpenArchive(const std::string& path, const std::optional<SheetChoice>& sheet = std::nullopt);

 protected:
  // A drag carrying a local file may drop; the first local file dropped is
  // opened as the open command opens a chosen one.
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  using Handler = void (TForm1::*)();
  using Run = std::function<void(TForm1&)>;

  void Wire();
  // Runs a handler, showing an exception that escapes it instead of letting
  // it unwind through Qt, then repaints the pictures the handler may have
  // drawn into.
  void Dispatch(const Run& run);
  // The same without the repaint, for handlers run while painting.
  void Call(const Run& run);

  BoxMode boxMode_;
  std::optional<LibraryErrorBoxes> errorBoxes_;
  FormCanvas* canvas_;
  Form1Widgets widgets_;
  Form1Menu menu_;
  std::unique_ptr<QtForm1View> view_;
  // Ended first, while the view and the controls it reaches still exist.
  std::unique_ptr<TForm1> form_;
};

}  // namespace tintora::qt

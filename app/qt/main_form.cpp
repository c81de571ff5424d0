/*
 * Puts the window together and turns what the user does into calls on the controller. The
 * constructor builds the controls and the menu, then the view that works on them, then the
 * controller that works through the view, and connects the events last. From there an event goes
 * through Dispatch, or through Call while painting, to a TForm1 handler, which acts back on the
 * widgets through the view. Both drop the event once form_ is empty, which the destructor relies
 * on.
 */
#include "app/qt/main_form.h"

#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMetaObject>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <exception>

#include "app/qt/copy_shortcut.h"
#include "app/qt/focus_exit.h"
#include "app/qt/form_canvas.h"
#include "app/qt/form_font.h"
#include "app/qt/picture_box.h"
#include "app/qt/qt_form1_view.h"
#include "app/qt/swatch_label.h"
#include "app/qt/up_down_control.h"

namespace tintora::qt {

MainForm::MainForm(BoxMode boxMode) : boxMode_(boxMode), canvas_(new FormCanvas(this)) {
  // In the screenshot mode this stays empty: a modal box would wait for a click that never comes.
  if (boxMode_ == BoxMode::Modal) errorBoxes_.emplace(this);
  setWindowTitle(QStringLiteral("Tintora"));
  setFont(FormFont());
  setCentralWidget(canvas_);
  widgets_ = BuildControls(canvas_);
  menu_ = BuildMenu(menuBar());
  move(227, 152);
  // The window's height includes the menu bar, so its hint is added: with a hint of 22, 541 + 22 =
  // 563 leaves the canvas its 541.
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  view_ = std::make_unique<QtForm1View>(*this, *canvas_, widgets_, menu_, boxMode_);
  form_ = std::make_unique<TForm1>(*view_);
  setAcceptDrops(true);
  for (QLineEdit* edit : canvas_->findChildren<QLineEdit*>()) PassCopyWithoutSelection(edit);
  Wire();
}

// The controls go before the members they call back into: a control losing
// the focus as it is deleted finds no controller and does nothing.
MainForm::~MainForm() {
  form_.reset();
  // Taking the canvas passes its ownership here; left to the base class, it would go only after
  // the members its handlers use.
  delete takeCentralWidget();
}

void MainForm::OpenArchive(const std::string& path, const std::optional<SheetChoice>& sheet) {
  view_->PresetOpenFileName(path);
  if (sheet) view_->PresetSheetChoice(*sheet);
  Dispatch(&TForm1::ToolButton1Click);
}

namespace {

// The first local file a drag carries, or none.
std::optional<QString> DroppedFile(const QMimeData* data) {
  if (data == nullptr) return std::nullopt;
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile()) return url.toLocalFile();
  }
  return std::nullopt;
}

}  // namespace

void MainForm::dragEnterEvent(QDragEnterEvent* event) {
  // Without this Qt sends no drop event.
  if (DroppedFile(event->mimeData())) event->acceptProposedAction();
}

// The file opens once the drop is over: a box the open shows must not hold
// up the program the file was dragged from.
void MainForm::dropEvent(QDropEvent* event) {
  const std::optional<QString> file = DroppedFile(event->mimeData());
  if (!file) return;
  event->acceptProposedAction();
  const std::string fileName = file->toStdString();
  // The name travels as a copy, since the event is gone when the queued call runs.
  QMetaObject::invokeMethod(
      this, [this, fileName] { Dispatch([fileName](TForm1& form) { form.FormDragDrop(fileName); }); },
      Qt::QueuedConnection);
}

// Every control event and the handler it runs.
void MainForm::Wire() {
  // The lambdas take no arguments, so they fit signals with and without them: Qt drops what a slot
  // does not take.
  const auto on = [this](Handler handler) { return [this, handler] { Dispatch(handler); }; };
  connect(widgets_.toolButton1, &QToolButton::clicked, this, on(&TForm1::ToolButton1Click));
  connect(menu_.close1, &QAction::triggered, this, on(&TForm1::ToolButton1Click));
  connect(widgets_.toolButton2, &QToolButton::clicked, this, on(&TForm1::ToolButton2Click));
  connect(menu_.save1, &QAction::triggered, this, on(&TForm1::ToolButton2Click));
  connect(menu_.exit1, &QAction::triggered, this, on(&TForm1::Exit1Click));
  connect(menu_.n1, &QAction::triggered, this, on(&TForm1::N1Click));
  connect(widgets_.edit1, &QLineEdit::textChanged, this, on(&TForm1::Edit1Change));
  connect(widgets_.checkBox1, &QCheckBox::clicked, this, on(&TForm1::CheckBox1Click));
  widgets_.upDown1->SetClickHandler(on(&TForm1::UpDown1Click));
  connect(widgets_.checkBox2, &QCheckBox::clicked, this, on(&TForm1::CheckBox2Click));
  OnFocusExit(widgets_.edit2, on(&TForm1::Edit2Exit));
  connect(widgets_.edit2, &QLineEdit::textChanged, this, on(&TForm1::Edit2Change));
  connect(widgets_.tb1, &QSlider::valueChanged, this, on(&TForm1::TB1Change));
  connect(widgets_.button1, &QPushButton::clicked, this, on(&TForm1::Button1Click));
  QTabWidget* pages = widgets_.pageControl1;
  // The tab bar reports a click before it switches, so PageControl1Changing still finds the old
  // page current; PageControl1Change follows from currentChanged. A click on the tab already shown
  // changes nothing and is passed over.
  connect(pages->tabBar(), &QTabBar::tabBarClicked, this, [this, pages](int index) {
    if (index != pages->currentIndex()) Dispatch(&TForm1::PageControl1Changing);
  });
  connect(pages, &QTabWidget::currentChanged, this, on(&TForm1::PageControl1Change));
  canvas_->SetPaintHandler([this] { Call(&TForm1::FormPaint); });
  canvas_->SetResizeHandler(on(&TForm1::FormResize));

  for (std::size_t i = 0; i < menu_.recentFiles.size(); ++i) {
    const int index = static_cast<int>(i);
    connect(menu_.recentFiles[i], &QAction::triggered, this,
            [this, index] { Dispatch([index](TForm1& form) { form.RecentFileClick(index); }); });
  }
  connect(menu_.copySample1, &QAction::triggered, this, on(&TForm1::CopySample1Click));
  connect(menu_.saveSample1, &QAction::triggered, this, on(&TForm1::SaveSample1Click));
  // An action sends triggered when the user picks it, not when setChecked is called, so
  // CheckLivePreview and CheckZoom run no handler.
  connect(menu_.livePreview1, &QAction::triggered, this, on(&TForm1::LivePreview1Click));
  for (std::size_t i = 0; i < menu_.zooms.size(); ++i) {
    // The handler gets the factor, not the index: the third item sends 4.
    const int zoom = kZoomFactors[i];
    connect(menu_.zooms[i], &QAction::triggered, this,
            [this, zoom] { Dispatch([zoom](TForm1& form) { form.ZoomItemClick(zoom); }); });
  }
  connect(menu_.zoomIn1, &QAction::triggered, this, on(&TForm1::ZoomIn1Click));
  widgets_.image1->SetScrollHandler(on(&TForm1::Image1Scroll));
  widgets_.image2->SetScrollHandler(on(&TForm1::Image2Scroll));
  connect(menu_.zoomOut1, &QAction::triggered, this, on(&TForm1::ZoomOut1Click));
  const auto zoomByWheel = [this](bool in) {
    Dispatch(in ? &TForm1::ZoomIn1Click : &TForm1::ZoomOut1Click);
  };
  widgets_.image1->SetZoomHandler(zoomByWheel);
  widgets_.image2->SetZoomHandler(zoomByWheel);
}

void MainForm::Dispatch(const Run& run) {
  // Call tests this too, but while the controls are being deleted the updates below must not touch
  // them either.
  if (!form_) return;
  Call(run);
  // The controller draws through device contexts, which Qt does not notice, so the repaint has to
  // be asked for.
  widgets_.image1->update();
  widgets_.image2->update();
  widgets_.label6->update();
}

void MainForm::Call(const Run& run) {
  if (!form_) return;
  try {
    run(*form_);
  } catch (const std::exception& error) {
    ShowBox(this, boxMode_, error.what(), windowTitle().toStdString(),
            kelvo::platform::kErrorBoxStyle);
  }
}

}  // namespace tintora::qt

#include "app/qt/main_form.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <exception>

#include "app/qt/focus_exit.h"
#include "app/qt/form_canvas.h"
#include "app/qt/form_font.h"
#include "app/qt/picture_box.h"
#include "app/qt/qt_form1_view.h"
#include "app/qt/swatch_label.h"
#include "app/qt/up_down_control.h"

namespace tintora::qt {

MainForm::MainForm(BoxMode boxMode) : boxMode_(boxMode), canvas_(new FormCanvas(this)) {
  if (boxMode_ == BoxMode::Modal) errorBoxes_.emplace(this);
  setWindowTitle(QStringLiteral("Tintora"));
  setFont(FormFont());
  setCentralWidget(canvas_);
  widgets_ = BuildControls(canvas_);
  menu_ = BuildMenu(menuBar());
  move(227, 152);
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  view_ = std::make_unique<QtForm1View>(*this, *canvas_, widgets_, boxMode_);
  form_ = std::make_unique<TForm1>(*view_);
  Wire();
}

// The controls go before the members they call back into: a control losing
// the focus as it is deleted finds no controller and does nothing.
MainForm::~MainForm() {
  form_.reset();
  delete takeCentralWidget();
}

void MainForm::OpenArchive(const std::string& path) {
  view_->PresetOpenFileName(path);
  Dispatch(&TForm1::ToolButton1Click);
}

// Every control event and the handler it runs.
void MainForm::Wire() {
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
  connect(widgets_.tb1, &QSlider::valueChanged, this, on(&TForm1::TB1Change));
  connect(widgets_.button1, &QPushButton::clicked, this, on(&TForm1::Button1Click));
  QTabWidget* pages = widgets_.pageControl1;
  connect(pages->tabBar(), &QTabBar::tabBarClicked, this, [this, pages](int index) {
    if (index != pages->currentIndex()) Dispatch(&TForm1::PageControl1Changing);
  });
  connect(pages, &QTabWidget::currentChanged, this, on(&TForm1::PageControl1Change));
  canvas_->SetPaintHandler([this] { Call(&TForm1::FormPaint); });
  canvas_->SetResizeHandler(on(&TForm1::FormResize));
}

void MainForm::Dispatch(Handler handler) {
  if (!form_) return;
  Call(handler);
  widgets_.image1->update();
  widgets_.image2->update();
  widgets_.label6->update();
}

void MainForm::Call(Handler handler) {
  if (!form_) return;
  try {
    (form_.get()->*handler)();
  } catch (const std::exception& error) {
    ShowBox(this, boxMode_, error.what(), windowTitle().toStdString(),
            kelvo::platform::kErrorBoxStyle);
  }
}

}  // namespace tintora::qt

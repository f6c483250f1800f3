// The result window.
#include "gui/ResultWindow.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/Binding.h"

namespace gui {

// The model is held by reference and must outlive the window.
ResultWindow::ResultWindow(core::TfmResult& model, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      model_(model) {
  setObjectName("TfmResult");
  setWindowTitle(qs(model_.caption));
  setModal(true);

  QPlainTextEdit* text = newMemo(model_.meResult, this);
  // Result files are laid out in columns: a fixed-pitch font keeps them lined up.
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Both scroll bars are always on, so long and wide result lines can be reached.
  text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QPushButton* exit = newButton(model_.btIzhod, [this] { reject(); }, this);
  exit->setDefault(true);

  auto* panel = new QHBoxLayout;
  panel->addStretch();
  panel->addWidget(exit);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  layout->addWidget(text, 1);
  layout->addLayout(panel);
  resize(760, 480);
}

// Esc, the close box and "Izhod" all end here, so the model's btIzhodClick runs before the dialog
// closes.
void ResultWindow::reject() {
  model_.btIzhodClick();
  QDialog::reject();
}

}  // namespace gui

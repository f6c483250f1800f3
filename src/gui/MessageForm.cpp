// The message dialog window.
#include "gui/MessageForm.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "gui/Binding.h"

namespace gui {

// Gives each push button the object name that button() lookups and tests find it by; a value
// outside the listed cases falls through to "Button".
const char* buttonName(core::MsgDlgBtn which) {
  switch (which) {
    case core::mbYes: return "Yes";
    case core::mbNo: return "No";
    case core::mbOK: return "OK";
    case core::mbCancel: return "Cancel";
    case core::mbAbort: return "Abort";
    case core::mbRetry: return "Retry";
    case core::mbIgnore: return "Ignore";
    case core::mbAll: return "All";
    case core::mbHelp: return "Help";
    case core::mbPopravi: return "Popravi";
  }
  return "Button";
}

namespace {

// An mtCustom type, or any value not listed, gives SP_CustomBase, which the constructor takes as
// "no icon" and then leaves the image label out.
QStyle::StandardPixmap iconOf(core::MsgDlgType type) {
  switch (type) {
    case core::MsgDlgType::mtWarning: return QStyle::SP_MessageBoxWarning;
    case core::MsgDlgType::mtError: return QStyle::SP_MessageBoxCritical;
    case core::MsgDlgType::mtInformation: return QStyle::SP_MessageBoxInformation;
    case core::MsgDlgType::mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    case core::MsgDlgType::mtCustom: break;
  }
  return QStyle::SP_CustomBase;
}

}  // namespace

MessageForm::MessageForm(const core::MessageDialog& model, QWidget* parent)
    : QDialog(parent, kWindowFlags),
      model_(model) {
  setObjectName("MessageForm");
  setWindowTitle(qs(model_.caption));
  setModal(true);

  // Line breaks of the text are CR LF (or a lone CR); the last ones only add empty space.
  QString shown = qs(model_.text);
  // CR LF is replaced before a lone CR, so each pair becomes one break, not two: "a\r\nb\r\n"
  // becomes "a\nb\n", and the loop below chops it to "a\nb".
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
  while (shown.endsWith(QLatin1Char('\n'))) shown.chop(1);
  auto* text = new QLabel(shown, this);
  text->setObjectName("Message");
  text->setTextInteractionFlags(Qt::TextSelectableByMouse);
  text->setWordWrap(true);
  // The text wraps within half the screen's width, as wide as it needs up to there.
  const QScreen* screen = QGuiApplication::primaryScreen();
  const int half = screen ? screen->availableGeometry().width() / 2 : 640;
  // The box is very tall so that only its width limits the wrapping: with half = 960, a text
  // needing 400 pixels gets a minimum width of 402, and a longer one wraps at 960.
  const QRect need = text->fontMetrics().boundingRect(QRect(0, 0, half, 100000), Qt::TextWordWrap, text->text());
  text->setMinimumWidth(std::min(half, need.width() + 2));

  auto* top = new QHBoxLayout;
  top->setSpacing(12);
  const QStyle::StandardPixmap icon = iconOf(model_.type);
  if (icon != QStyle::SP_CustomBase) {
    auto* image = new QLabel(this);
    image->setObjectName("Image");
    image->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(32, 32));
    image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    top->addWidget(image, 0, Qt::AlignTop);
  }
  top->addWidget(text, 1);

  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  row->addStretch();
  // All buttons share one minimum width: at least 75 pixels, or wider when "Prekliči" plus 24
  // pixels of padding needs more.
  const int minWidth = std::max(75, fontMetrics().horizontalAdvance(QStringLiteral("Prekliči")) + 24);
  for (std::size_t i = 0; i < model_.buttons.size(); ++i) {
    const core::DialogButton& b = model_.buttons[i];
    auto* button = new QPushButton(qs(b.caption), this);
    button->setObjectName(buttonName(b.button));
    button->setMinimumWidth(minWidth);
    // With auto-default off, Enter presses only the model's default button, not whichever button
    // happens to have focus.
    button->setAutoDefault(false);
    const int index = static_cast<int>(i);
    connect(button, &QPushButton::clicked, this, [this, index] { press(index); });
    row->addWidget(button);
    buttons_.push_back(button);
  }
  row->addStretch();
  // A negative index means the model has no default button; otherwise the index must lie within
  // the buttons, because it is not checked here.
  if (model_.defaultButton >= 0) {
    buttons_[model_.defaultButton]->setDefault(true);
    buttons_[model_.defaultButton]->setFocus();
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(14, 14, 14, 12);
  layout->setSpacing(14);
  layout->addLayout(top);
  layout->addLayout(row);
  layout->setSizeConstraint(QLayout::SetMinimumSize);
}

// buttons_ runs parallel to model_.buttons because both are filled in the same loop, so the first
// model button of that kind gives its push button.
QPushButton* MessageForm::button(core::MsgDlgBtn which) const {
  for (std::size_t i = 0; i < model_.buttons.size(); ++i)
    if (model_.buttons[i].button == which) return buttons_[i];
  return nullptr;
}

// The help button calls the help action, if one is set, and keeps the dialog open. Any other
// button stores its result and closes the dialog, rejected only when the result is mrNone.
void MessageForm::press(int index) {
  if (model_.buttons[index].button == core::mbHelp) {
    if (help_) help_();
    return;
  }
  result_ = model_.resultOf(index);
  done(result_ == core::mrNone ? QDialog::Rejected : QDialog::Accepted);
}

// Esc and the close box both arrive here. Without a cancel button nothing happens, and the dialog
// stays open.
void MessageForm::reject() {
  if (model_.cancelButton >= 0) press(model_.cancelButton);
}

// The size is adjusted once the dialog is shown, so the frame is measured at its final size and
// then centred on the primary screen.
void MessageForm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
}

// result_ is reset first, so an earlier run's answer is never returned. The result comes from the
// pressed button, not from exec's return code.
int MessageForm::run() {
  result_ = core::mrNone;
  exec();
  return result_;
}

}  // namespace gui

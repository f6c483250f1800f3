// The login dialog window.
#include "gui/ConnectDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "gui/Binding.h"

namespace gui {

ConnectDialog::ConnectDialog(core::LoginDialog& model, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), model_(model) {
  setObjectName("TfmConnectOn");
  setWindowTitle(qs(model_.caption));
  setModal(true);

  QLineEdit* user = newEdit(model_.edUser, this);
  QLineEdit* password = newPasswordEdit(model_.edPassword, this);
  QComboBox* databases = newList(model_.cbDatabases, this);
  databases->setMinimumContentsLength(16);
  QCheckBox* save = newCheck(model_.cbShraniNastavitev, QStringLiteral("Shrani nastavitev"), this);
  QPushButton* connectButton = newButton(model_.btConnect, [this] { connectClicked(); }, this);
  // Exit goes through reject, so the model is told before the dialog closes.
  QPushButton* exitButton = newButton(model_.btExit, [this] { reject(); }, this);
  connectButton->setDefault(true);
  // Exit is not auto-default, so Enter in the fields triggers Connect.
  exitButton->setAutoDefault(false);

  auto* form = new QFormLayout;
  form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
  form->addRow(QStringLiteral("&Uporabnik:"), user);
  form->addRow(QStringLiteral("&Geslo:"), password);
  form->addRow(QStringLiteral("&Baza:"), databases);
  form->addRow(QString(), save);

  auto* buttons = new QDialogButtonBox(this);
  buttons->addButton(connectButton, QDialogButtonBox::AcceptRole);
  buttons->addButton(exitButton, QDialogButtonBox::RejectRole);
  // The box would close the dialog on its own; the model decides instead.
  disconnect(buttons, nullptr, this, nullptr);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addSpacing(6);
  layout->addWidget(buttons);
  setMinimumWidth(360);

  setTabOrder(user, password);
  setTabOrder(password, databases);
  setTabOrder(databases, save);
  setTabOrder(save, connectButton);
  setTabOrder(connectButton, exitButton);

  // The timer fires once, 500 ms after activate starts it, and only when the model reports its
  // auto timer running. On timeout the model acts first and the dialog then closes if the model is
  // done.
  tiAuto_.setSingleShot(true);
  tiAuto_.setInterval(500);
  connect(&tiAuto_, &QTimer::timeout, this, [this] {
    model_.tiAutoTimer();
    closeIfDone();
  });
}

void ConnectDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The dialog is centred on the primary screen's available area on every show.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r = frameGeometry();
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  // activated_ makes activation run on the first show only.
  if (activated_) return;
  activated_ = true;
  // Activation runs once the dialog is on the screen, as the window's activation does.
  QTimer::singleShot(0, this, [this] { activate(); });
}

void ConnectDialog::activate() {
  model_.FormActivate();
  // The edits are found by objectName, which newEdit set from the field names.
  auto* user = findChild<QLineEdit*>(QString::fromStdString(model_.edUser.name()));
  auto* password = findChild<QLineEdit*>(QString::fromStdString(model_.edPassword.name()));
  // Focus goes to the user edit when no user is filled in, otherwise to the password.
  if (user && password) (model_.edUser.text().empty() ? user : password)->setFocus();
  if (model_.autoTimerRunning()) tiAuto_.start();
}

void ConnectDialog::connectClicked() {
  // The timer is stopped so the automatic attempt cannot run after a manual one.
  tiAuto_.stop();
  model_.btConnectClick();
  closeIfDone();
}

void ConnectDialog::closeIfDone() {
  // While the model is not closed the dialog stays open; once it is, lConnect decides between
  // Accepted and Rejected.
  if (model_.closed()) done(model_.lConnect() ? QDialog::Accepted : QDialog::Rejected);
}

void ConnectDialog::reject() {
  // Qt routes Esc and the close button to reject as well, so every way out stops the timer and
  // tells the model first.
  tiAuto_.stop();
  model_.btExitClick();
  QDialog::reject();
}

}  // namespace gui

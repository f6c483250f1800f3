// TfmConnectOn drawn: the login dialog "Connect" over its model (core/LoginDialog.h, connect/connOn.h). The
// fields "Uporabnik:", "Geslo:" (masked) and "Baza:" (the database aliases, choice only), the check box
// "Shrani nastavitev", and the buttons "&Prijava" (default) and "&Izhod".
//
// When the dialog is first shown it activates its model (fields filled, aliases listed); when the model asks
// for the automatic connect, a one-shot 500 ms timer presses "Prijava" by itself while the dialog is on the
// screen. A failed connect leaves the dialog open (the model shows "NEDOVOLJEN DOSTOP"); a successful one
// closes it.
//
// Contract: the model outlives the dialog. Esc and the close box act as "Izhod".
#pragma once

#include <QDialog>
#include <QTimer>

#include "core/LoginDialog.h"

namespace gui {

class ConnectDialog : public QDialog {
 public:
  ConnectDialog(core::LoginDialog& model, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void reject() override;

 private:
  void activate();
  void connectClicked();
  void closeIfDone();

  core::LoginDialog& model_;
  QTimer tiAuto_;
  bool activated_ = false;
};

}  // namespace gui

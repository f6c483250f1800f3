// The login dialog as the core sees it: its fields and its actions. The dialog itself (TfmConnectOn, in
// connect/) implements the actions; the core only hands a dialog to the Ui port to be shown, so nothing in the
// core depends on the layer above it.
//
// Contract: activate() fills the fields and may start the automatic-connect timer; a front end that shows the
// dialog calls tiAutoTimer() once, 500 ms later, when autoTimerRunning() says so; btConnectClick() and
// btExitClick() may close the dialog (closed()). lConnect() tells whether the last connect action succeeded.
#pragma once

#include <string>

#include "core/Field.h"

namespace core {

class LoginDialog {
 public:
  virtual ~LoginDialog() = default;

  std::string caption = "Connect";
  TextField edUser{"edUser"};
  TextField edPassword{"edPassword"};  // shown as '*' per character
  ListField cbDatabases{"cbDatabases"};
  CheckField cbShraniNastavitev{"cbShraniNastavitev"};
  ButtonField btConnect{"btConnect", "&Prijava"};
  ButtonField btExit{"btExit", "&Izhod"};

  virtual void FormActivate() = 0;
  virtual bool autoTimerRunning() const = 0;
  virtual void tiAutoTimer() = 0;
  virtual void btConnectClick() = 0;
  virtual void btExitClick() = 0;
  virtual bool closed() const = 0;
  virtual bool lConnect() const = 0;
  // Why the last connect action failed (the database's message), "" after a success. Never holds a password.
  virtual const std::string& lastError() const = 0;
};

}  // namespace core

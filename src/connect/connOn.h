// The login dialog TfmConnectOn as a model, and the password rule connectGeslo.
//
// The dialog fills its fields from the shared state when it is activated, lists the database aliases, and
// connects by itself (its 500 ms timer, run by the front end) when it knows a password and the state asks for
// an automatic login. The connect action opens the one session osOracle; it shows "NEDOVOLJEN DOSTOP" on any
// failure and then leaves the credentials of the state as they were. After a successful login it learns
// whether the run-log table can be read (p_kvtShrani).
//
// connectGeslo decides which password an unattended login uses: a given text of two or more characters
// itself; otherwise a password stored for the user on the alias (TKript); otherwise the built-in password of
// a one-character code of the deployment; otherwise none (the login then needs a person).
//
// Contract: nothing here writes a password anywhere: the settings file receives "xxxxx" (ShraniNastavitev),
// the password store is left as it is, and error texts never contain the password.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "connect/Secrets.h"
#include "core/KvtState.h"
#include "core/LoginDialog.h"

namespace connect {

class TfmConnectOn : public core::LoginDialog {
 public:
  explicit TfmConnectOn(core::KvtState& kvt) : kvt_(kvt) {}

  void FormActivate() override;
  bool autoTimerRunning() const override { return tiAuto_; }
  void tiAutoTimer() override;
  void btConnectClick() override;
  void btExitClick() override { closed_ = true; }
  bool closed() const override { return closed_; }
  bool lConnect() const override { return lConnect_; }
  const std::string& lastError() const override { return lastError_; }

 private:
  core::KvtState& kvt_;
  bool tiAuto_ = false;
  bool lConnect_ = false;
  bool closed_ = false;
  std::string lastError_;
};

// The stored password of a user on an alias ("" when none); may throw KriptError.
using StoredPassword = std::function<std::string(const std::string& instanca, const std::string& upor)>;

// Sets `geslo` and `pautoG` from the alias, the user and the given password text (see the file comment).
void connectGeslo(const std::vector<LoginCode>& codes, const StoredPassword& stored, const std::string& instanca,
                  const std::string& upor, const std::string& sGeslo, std::string& geslo, bool& pautoG);

}  // namespace connect

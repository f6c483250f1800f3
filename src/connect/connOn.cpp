// The login dialog model and the password rule.
#include "connect/connOn.h"

#include "base/Text.h"

namespace connect {

void TfmConnectOn::FormActivate() {
  lConnect_ = false;
  edUser.setText(kvt_.currUser);
  edPassword.setText(kvt_.currPassword);
  std::vector<std::string> aliases;
  try {
    aliases = kvt_.osOracle.aliases();
  } catch (const std::exception& e) {
    lastError_ = e.what();
  }
  cbDatabases.setItems(aliases);
  int chosen = -1;
  for (std::size_t i = 0; i < aliases.size(); ++i)
    if (base::iequalsAscii(aliases[i], kvt_.currServer)) {
      chosen = static_cast<int>(i);
      break;
    }
  cbDatabases.setItemIndex(chosen);
  kvt_.processEvents();
  if (!edPassword.text().empty() && kvt_.p_autoConnect) tiAuto_ = true;
}

void TfmConnectOn::tiAutoTimer() {
  tiAuto_ = false;
  btConnectClick();
}

void TfmConnectOn::btConnectClick() {
  lConnect_ = false;
  lastError_.clear();
  db::Session& s = kvt_.osOracle;
  try {
    // Ending a session keeps its work, as a normal logoff does on the database the system was made for: a
    // script's SQL line is committed by the next commit of the session, and a new CONNECT is one.
    if (s.connected()) s.commit();
    s.setConnected(false);
  } catch (const std::exception&) {
    // Closing a session that is not open is no failure of the login.
  }
  s.logonUsername = edUser.text();
  s.logonPassword = edPassword.text();
  s.logonDatabase = cbDatabases.text();
  try {
    s.setConnected(true);
    lConnect_ = true;
    kvt_.currPassword = edPassword.text();
    kvt_.currServer = cbDatabases.text();
    kvt_.currUser = edUser.text();
    if (cbShraniNastavitev.checked()) kvt_.ShraniNastavitev();
  } catch (const std::exception& e) {
    lastError_ = e.what();
    kvt_.ui().showMessage("NEDOVOLJEN DOSTOP");
  }
  s.logonPassword.clear();  // the session is open; the password is not kept in a second place
  if (!lConnect_) return;
  kvt_.currUser = edUser.text();
  kvt_.currServer = cbDatabases.text();
  try {
    kvt_.quARDO_KVT.close();
    kvt_.quARDO_KVT.open();
    kvt_.p_kvtShrani = true;
  } catch (const std::exception&) {
    kvt_.p_kvtShrani = false;
  }
  try {
    kvt_.quARDO_KVT.close();
  } catch (const std::exception&) {
  }
  closed_ = true;
}

void connectGeslo(const std::vector<LoginCode>& codes, const StoredPassword& stored, const std::string& instanca,
                  const std::string& upor, const std::string& sGeslo, std::string& geslo, bool& pautoG) {
  if (utf8Length(sGeslo) >= 2) {
    geslo = sGeslo;
    pautoG = true;
    return;
  }
  pautoG = true;
  const std::string shranjeno = stored ? stored(instanca, upor) : std::string();
  if (!shranjeno.empty()) {
    geslo = shranjeno;
    return;
  }
  for (const LoginCode& c : codes)
    if (!sGeslo.empty() && c.code == sGeslo) {
      geslo = c.password;
      return;
    }
  pautoG = false;
}

}  // namespace connect


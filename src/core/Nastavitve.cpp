// Reading and writing the keys of VELARIS.INI.
#include "core/Nastavitve.h"

#include "base/Ini.h"
#include "base/Text.h"

namespace core {

bool flagIzBesedila(std::string_view text) { return text != "N"; }
const char* flagVBesedilo(bool flag) { return flag ? "D" : "N"; }

Nastavitve preberiNastavitve(const base::IniFile& ini) {
  Nastavitve d;  // the defaults
  Nastavitve n;
  n.currUser = ini.readString("KVT", "CURR_USER", d.currUser);
  n.currServer = base::upperAscii(ini.readString("KVT", "CURR_SERVER", d.currServer));
  n.currSaveDir = ini.readString("KVT", "CURR_SAVE_DIR", d.currSaveDir);
  n.currDirLog = ini.readString("KVT", "CURR_DIR_LOG", d.currDirLog);
  n.currReplSaveDir = ini.readString("KVT", "CURR_REPL_SAVE_DIR", d.currReplSaveDir);
  n.currReplDirLog = ini.readString("KVT", "CURR_REPL_DIR_LOG", d.currReplDirLog);
  n.currOwner = ini.readString("KVT", "CURR_OWNER", d.currOwner);
  n.currReplikacija = flagIzBesedila(ini.readString("KVT", "CURR_REPLIKACIJA", "N"));
  n.currSamoPreverjanje = flagIzBesedila(ini.readString("KVT", "CURR_SAMO_PREVERJANJE", "N"));
  n.currLargeRBName = base::upperAscii(ini.readString("PL/SQL", "CURR_LARGERB", d.currLargeRBName));
  n.currShrani = ini.readString("VELARIS", "CURR_SHRANI", d.currShrani);
  return n;
}

void zapisiNastavitve(base::IniFile& ini, const Nastavitve& n) {
  ini.writeString("KVT", "CURR_USER", n.currUser);
  ini.writeString("KVT", "CURR_SERVER", n.currServer);
  ini.writeString("KVT", "CURR_PASSWORD", "xxxxx");
  ini.writeString("KVT", "CURR_SAVE_DIR", n.currSaveDir);
  ini.writeString("KVT", "CURR_DIR_LOG", n.currDirLog);
  ini.writeString("KVT", "CURR_REPL_SAVE_DIR", n.currReplSaveDir);
  ini.writeString("KVT", "CURR_REPL_DIR_LOG", n.currReplDirLog);
  ini.writeString("KVT", "CURR_OWNER", n.currOwner);
  ini.writeString("KVT", "CURR_SAMO_PREVERJANJE", flagVBesedilo(n.currSamoPreverjanje));
  ini.writeString("KVT", "CURR_REPLIKACIJA", flagVBesedilo(n.currReplikacija));
}

}  // namespace core

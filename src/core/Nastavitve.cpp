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

namespace {

// Reading trims a value and drops one pair of surrounding quotes: a value that would lose blanks or quotes
// that way is written inside one more pair, so that the next start reads what was saved.
void zapisiVrednost(base::IniFile& ini, std::string_view key, const std::string& value) {
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  const bool spremeni =
      !value.empty() && (blank(value.front()) || blank(value.back()) ||
                         (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                          value.back() == value.front()));
  ini.writeString("KVT", key, spremeni ? "\"" + value + "\"" : value);
}

}  // namespace

void zapisiNastavitve(base::IniFile& ini, const Nastavitve& n) {
  zapisiVrednost(ini, "CURR_USER", n.currUser);
  zapisiVrednost(ini, "CURR_SERVER", n.currServer);
  ini.writeString("KVT", "CURR_PASSWORD", "xxxxx");
  zapisiVrednost(ini, "CURR_SAVE_DIR", n.currSaveDir);
  zapisiVrednost(ini, "CURR_DIR_LOG", n.currDirLog);
  zapisiVrednost(ini, "CURR_REPL_SAVE_DIR", n.currReplSaveDir);
  zapisiVrednost(ini, "CURR_REPL_DIR_LOG", n.currReplDirLog);
  zapisiVrednost(ini, "CURR_OWNER", n.currOwner);
  ini.writeString("KVT", "CURR_SAMO_PREVERJANJE", flagVBesedilo(n.currSamoPreverjanje));
  ini.writeString("KVT", "CURR_REPLIKACIJA", flagVBesedilo(n.currReplikacija));
}

}  // namespace core

// Reading and writing the keys of VELARIS.INI.
#include "core/Nastavitve.h"

#include <cctype>

#include "base/Env.h"
#include "base/Ini.h"
#include "base/Path.h"
#include "base/Text.h"

namespace core {

// Only the exact text "N" is false. Because of that, a lowercase "n" or an empty value written by
// hand switches a flag on.
bool flagIzBesedila(std::string_view text) { return text != "N"; }
const char* flagVBesedilo(bool flag) { return flag ? "D" : "N"; }

Nastavitve preberiNastavitve(const base::IniFile& ini) {
  Nastavitve d;  // the defaults
  Nastavitve n;
  // Each key falls back to the same member of the default-constructed d, so a missing key yields
  // the default from Nastavitve. CURR_PASSWORD is never read.
  n.currUser = ini.readString("KVT", "CURR_USER", d.currUser);
  n.currServer = base::upperAscii(ini.readString("KVT", "CURR_SERVER", d.currServer));
  n.currSaveDir = ini.readString("KVT", "CURR_SAVE_DIR", d.currSaveDir);
  n.currDirLog = ini.readString("KVT", "CURR_DIR_LOG", d.currDirLog);
  n.currReplSaveDir = ini.readString("KVT", "CURR_REPL_SAVE_DIR", d.currReplSaveDir);
  n.currReplDirLog = ini.readString("KVT", "CURR_REPL_DIR_LOG", d.currReplDirLog);
  n.currOwner = ini.readString("KVT", "CURR_OWNER", d.currOwner);
  // The fallback is "N" rather than d's flag, so a missing key reads as false.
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
  // Any byte at or below the space counts as blank, control characters included. The cast keeps
  // UTF-8 bytes above 0x7F from counting as blank.
  auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  // " x" is written as "\" x\"" and 'a' as "\"'a'\"". A lone quote character (size 1) and an empty
  // value are written unchanged.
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

namespace {

// $<variable>/velaris/<sub>, else $HOME/<fallback>/velaris/<sub>, with a trailing '/'.
std::string xdgMapa(base::Env& env, const char* spremenljivka, const char* privzeto, const char* pod) {
  // An empty variable is treated the same as an unset one. Example: with XDG_DATA_HOME unset,
  // HOME=/home/u and pod "kvt", the result is /home/u/.local/share/velaris/kvt/.
  std::string osnova = env.variable(spremenljivka).value_or(std::string());
  if (osnova.empty()) {
    const std::string home = env.variable("HOME").value_or(std::string());
    osnova = base::joinPath(home.empty() ? std::string(".") : home, privzeto);
  }
  return base::withTrailingSeparator(base::joinPath(base::joinPath(osnova, "velaris"), pod));
}

// Ties a settings key to its Nastavitve member through a pointer to member. The same table drives
// both the replacement and the restoring of the four directories.
struct PotNastavitve {
  const char* kljuc;
  std::string Nastavitve::*polje;
  const char* spremenljivka;
  const char* privzeto;
  const char* pod;
};

const PotNastavitve kPoti[] = {
    {"CURR_SAVE_DIR", &Nastavitve::currSaveDir, "XDG_DATA_HOME", ".local/share", "kvt"},
    {"CURR_DIR_LOG", &Nastavitve::currDirLog, "XDG_STATE_HOME", ".local/state", ""},
    {"CURR_REPL_SAVE_DIR", &Nastavitve::currReplSaveDir, "XDG_DATA_HOME", ".local/share", "repl"},
    {"CURR_REPL_DIR_LOG", &Nastavitve::currReplDirLog, "XDG_STATE_HOME", ".local/state", "repl"},
};

}  // namespace

bool jePogonskaPot(std::string_view pot) {
  // Only a letter followed by a colon is checked, so "1:x" is not a drive path. The unsigned cast
  // keeps isalpha defined for bytes above 0x7F.
  return pot.size() >= 2 && std::isalpha(static_cast<unsigned char>(pot[0])) && pot[1] == ':';
}

std::vector<NadomestnaPot> nadomestiPogonskePoti(Nastavitve& n, base::Env& env) {
  std::vector<NadomestnaPot> nadomestne;
  for (const PotNastavitve& p : kPoti) {
    std::string& vrednost = n.*p.polje;
    if (!jePogonskaPot(vrednost)) continue;
    std::string nova = xdgMapa(env, p.spremenljivka, p.privzeto, p.pod);
    // The original value is recorded before vrednost is overwritten. Moving nova first would lose
    // the value that obnoviIzvirnePoti needs to write back.
    nadomestne.push_back({p.kljuc, vrednost, nova});
    vrednost = std::move(nova);
  }
  return nadomestne;
}

// A directory is restored only while it still equals its replacement. A directory changed after
// the replacement, for example on the settings page, keeps its new value.
void obnoviIzvirnePoti(Nastavitve& n, const std::vector<NadomestnaPot>& nadomestne) {
  for (const NadomestnaPot& z : nadomestne)
    for (const PotNastavitve& p : kPoti)
      if (z.kljuc == p.kljuc && n.*p.polje == z.nadomestna) n.*p.polje = z.izvirna;
}

}  // namespace core

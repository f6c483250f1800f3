// The settings file VELARIS.INI: every key the system reads, with its default, and what it writes back.
//
// Sections KVT (this system's), PL/SQL (the large rollback segment's name) and VELARIS (the sibling program's,
// read only). Flags are written "D"/"N" and read as true unless the text is exactly "N". CURR_PASSWORD is never
// read and always written as "xxxxx": the password is not kept in clear. CURR_LARGERB and CURR_SHRANI are never
// written. Pure mapping between an IniFile and a value; the caller loads and saves the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base {
class Env;
class IniFile;
}

namespace core {

struct Nastavitve {
  std::string currUser;
  std::string currServer;  // upper-cased on reading
  std::string currSaveDir = "d:\\ardovit\\kvt\\";
  std::string currDirLog = "d:\\ardovit\\";
  std::string currReplSaveDir = "d:\\ardovit\\repl\\";
  std::string currReplDirLog = "d:\\ardovit\\repl\\log\\";
  std::string currOwner;
  bool currReplikacija = false;
  bool currSamoPreverjanje = false;
  std::string currLargeRBName = "LARGERB";  // upper-cased on reading
  std::string currShrani = "N";
};

// True unless the text is exactly "N" (a small n, an empty text or anything else is true).
bool flagIzBesedila(std::string_view text);
const char* flagVBesedilo(bool flag);  // "D" or "N"

Nastavitve preberiNastavitve(const base::IniFile& ini);
// Writes the KVT keys (CURR_USER ... CURR_REPLIKACIJA, CURR_PASSWORD as "xxxxx") into ini; each value
// reads back as written (one more pair of quotes where reading would trim or unquote it).
void zapisiNastavitve(base::IniFile& ini, const Nastavitve& n);

// ---- directories that are Windows drive paths, on a system without drives ----
//
// The defaults (d:\ardovit\kvt\ ...) and settings written on Windows name drives. Here such a path would
// become a relative directory literally named "d:" in the working directory, so the four directory settings
// that are drive paths are used as XDG locations instead:
//   CURR_SAVE_DIR       $XDG_DATA_HOME/velaris/kvt/        (default ~/.local/share/velaris/kvt/)
//   CURR_DIR_LOG        $XDG_STATE_HOME/velaris/           (default ~/.local/state/velaris/)
//   CURR_REPL_SAVE_DIR  $XDG_DATA_HOME/velaris/repl/
//   CURR_REPL_DIR_LOG   $XDG_STATE_HOME/velaris/repl/
// The settings file keeps its values: writing the settings back writes the drive path again for a
// directory that still has its replacement (the sibling program on Windows reads the same file).

// "d:\x", "D:/x", "d:" and "d:x": a drive letter and a colon.
bool jePogonskaPot(std::string_view pot);

struct NadomestnaPot {
  std::string kljuc;       // "CURR_SAVE_DIR"
  std::string izvirna;     // the value in the settings file
  std::string nadomestna;  // the directory used, with a trailing '/'
};

// Replaces the drive paths among the four directories of `n`; returns what it replaced.
std::vector<NadomestnaPot> nadomestiPogonskePoti(Nastavitve& n, base::Env& env);
// Puts the settings file's own values back for the directories that still hold their replacement.
void obnoviIzvirnePoti(Nastavitve& n, const std::vector<NadomestnaPot>& nadomestne);

}  // namespace core

// The settings file VELARIS.INI: every key the system reads, with its default, and what it writes back.
//
// Sections KVT (this system's), PL/SQL (the large rollback segment's name) and VELARIS (the sibling program's,
// read only). Flags are written "D"/"N" and read as true unless the text is exactly "N". CURR_PASSWORD is never
// read and always written as "xxxxx": the password is not kept in clear. CURR_LARGERB and CURR_SHRANI are never
// written. Pure mapping between an IniFile and a value; the caller loads and saves the file.
#pragma once

#include <string>
#include <string_view>

namespace base {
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

}  // namespace core

// PorociloTeka: what a run did, task by task, for the machine-readable run report (velaris-cli --report).
//
// The script runner opens an entry for every REFRESH and PREPARE item (zacniNalogo) and closes it
// (koncajNalogo); while an entry is open, the shared reporting operations of KvtState add to it what they
// see: each record error's message (napakaZapisa), the result file (ustvariRezultat), the run-log kind and
// mark (shranivARDOKVT), and the counters of each table at the end of a refresh (stevci). Nothing here
// writes a file or changes what the tasks write: the log lines, result files and run-log rows stay as they
// are. Outside an open entry (an interactive run, a task started from a page) the calls do nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/DateTime.h"

namespace core {

struct TabelaPorocila {
  std::string tabela;  // "OMRA.KA000HED", a general table's name, "GRUPE" ...
  long long prebrano = 0, novo = 0, spremenjeno = 0, napake = 0;
};

struct NalogaPorocila {
  std::string ukaz;         // "REFRESH" or "PREPARE"
  std::string element;      // the item as the script names it ("SKS", "KR031ORG")
  bool splosna = false;     // a general table (no built-in set of that name)
  std::string instalacija;  // the database alias the task ran on
  std::string uporabnik;    // the user logged in
  std::string shema;        // the installation's served-schema user ("OMRA", or the installation's own)
  base::DateTime zacetek, konec;
  bool samoPreverjanje = false;  // a refresh that only checked
  std::string izid;              // "done", "failed", "stopped", "skipped", "not available"
  std::string razlog;            // why it was skipped, stopped or failed
  std::vector<TabelaPorocila> tabele;
  std::vector<std::string> napake;     // each record error: the record and the database's message
  std::string rezultat;                // the result file written (path as opened)
  std::optional<std::string> vrstaKvt;   // the run-log row's kind ("SKS", "PARAMETRI", the table)
  std::optional<std::string> oznakaKvt;  // its error mark, "N" or "D"
};

class PorociloTeka {
 public:
  NalogaPorocila& zacniNalogo(NalogaPorocila naloga);
  void koncajNalogo(const base::DateTime& konec, const std::string& izid, const std::string& razlog = {});
  // The open entry, or nullptr.
  NalogaPorocila* odprta() { return odprta_ ? &naloge_.back() : nullptr; }

  void napaka(const std::string& sporocilo);
  void rezultat(const std::string& pot);
  void runLog(const std::string& vrsta, const std::string& oznaka);
  // Counters of one table; a table reported twice (a set that closes per part) keeps the last counters.
  void stevci(const std::string& tabela, long long prebrano, long long novo, long long spremenjeno,
              long long napake);

  const std::vector<NalogaPorocila>& naloge() const { return naloge_; }

 private:
  std::vector<NalogaPorocila> naloge_;
  bool odprta_ = false;
};

}  // namespace core

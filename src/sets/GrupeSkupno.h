// What the groups-style sets (GRUPE, GRUPE023) share: the group initialisation text "xg_grupe.str" and its
// entries (tipGrupaStr), time stamps as the transfer files and the database write them, number fields of
// the transfer files, the statement runner izvediStavek, a table's trigger switched off for one step, and
// the closing counter table ("napGrupe.txt", "napGrupe023.txt").
//
// Contract: nothing here throws but db::Error from the database (and NapakaPolja for a field text that is
// not what its column needs, which the caller counts as an error of its record). Triggers are always named
// in the current installation's schema (zamenjave), and a switched-off trigger is switched on again however
// its step ends.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/DateTime.h"
#include "core/Field.h"
#include "db/Query.h"
#include "sets/FixedSet.h"

namespace core {
class KvtState;
}
namespace dbf {
class TXBase;
}

namespace sets {

// ---------------------------------------------------------------------------------------------- init text

inline constexpr const char* kGrupInitDatoteka = "xg_grupe.str";

// One entry of the group initialisation text.
struct tipGrupaStr {
  std::string grupa;                    // the group code (the header up to its first blank)
  bool storitve = false;                // the header contains "STORITVE": services are exported
  std::vector<std::string> aktivnosti;  // the activity lines, trimmed, in order
  bool imaGlavo = false;                // the entry has its header line

  // Every activity of the group is taken: no activity lines, or the only one is "*".
  bool vseAktivnosti() const { return aktivnosti.empty() || (aktivnosti.size() == 1 && aktivnosti[0] == "*"); }
  // An activity is taken when it is all of them or its code is one of the lines, exactly.
  bool vzemiAktivnost(const std::string& koda) const;
};

struct GrupInit {
  std::vector<tipGrupaStr> vnosi;  // [0] = the lines before the first "###"; then one per "###"
  std::vector<std::string> kode;   // the header codes, in order, each once
  bool imaLocila = false;          // the text has at least one "###"

  // The options of a group: the first entry (from 0) whose code is `koda`; none matching: all activities,
  // no services.
  tipGrupaStr moznosti(const std::string& koda) const;
};

// Parses the lines of the initialisation text (no limit on the number of entries).
GrupInit beriGrupInit(const std::vector<std::string>& vrstice);

// The file's lines in UTF-8 (windows-1250 on disk); nullopt when it does not exist or cannot be read.
std::optional<std::vector<std::string>> naloziGrupInit(core::KvtState& kvt, const std::string& pot);
// Writes the lines (windows-1250, CR LF), replacing the file. False (reported) when it cannot be written.
bool shraniGrupInit(core::KvtState& kvt, const std::string& pot, const std::vector<std::string>& vrstice);

// ---------------------------------------------------------------------------------------------- transfer files

// A fixed transfer file of a groups-style set and the table object that holds it.
struct DatotekaGrup {
  dbf::TXBase* ta;
  std::string ime;  // "xgk23grp.dbf"
};

// The first of the files missing in the transfer directory, as a path ("" when all are there): a prepare
// checks all before it empties any, a refresh before it changes anything.
std::string manjkajocaDatoteka(core::KvtState& kvt, const std::vector<DatotekaGrup>& datoteke);
// Opens the files in order (odpriDBF), each emptied when `prazni`, each on its first record. False when one
// could not be opened (reported by odpriDBF).
bool odpriDatotekeGrup(core::KvtState& kvt, const std::vector<DatotekaGrup>& datoteke, bool prazni);
void zapriDatotekeGrup(const std::vector<DatotekaGrup>& datoteke);

// ---------------------------------------------------------------------------------------------- time stamps

// 'DD.MM.YYYY HH24:MI:SS' as the prepare writes it: the time only when not midnight, then without dots.
std::string datumZaDBF(const std::string& t);
// A stamp as a transfer file or the database gives it: DD.MM.YYYY or DDMMYYYY, optionally a blank and
// HH:MI:SS. Empty text: nullopt with `prazen` set; anything else that is no valid moment: nullopt.
std::optional<base::DateTime> preberiCas(const std::string& t, bool* prazen = nullptr);
// -1, 0, 1 as moment a is before, equal to, after moment b; an empty stamp is before every moment. Throws
// NapakaPolja for a text that is no stamp.
int primerjajCasa(const std::string& a, const std::string& b);
// The stamp in the form the statements' to_date masks read ('DD.MM.YYYY HH24:MI:SS'); "" for an empty one.
std::string datumZaBazo(const std::string& t);

// ---------------------------------------------------------------------------------------------- numbers

// A field text that does not fit its column (a number, a time stamp).
class NapakaPolja : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "" -> Null; otherwise an integer, or NapakaPolja.
db::Value celoPolje(const std::string& polje, const std::string& besedilo);
// "" -> Null; "." or "," as the decimal separator (one "," and no "." is a decimal comma); or NapakaPolja.
db::Value decimalnoPolje(const std::string& polje, const std::string& besedilo);

// nicCePrazno: see sets/FixedSet.h.

// ---------------------------------------------------------------------------------------------- statements

// Runs an insert or update that is bound already, and commits (the izvediStavek of sets/FixedSet.h, whose
// counter is `stevilo` shown in `edNapake`). A database error: the counter is raised, label + ":" + the
// message is noted in `memo` and, in an attended run, asked about (No clears `nadaljuj`); in an unattended
// run nobody is asked and the message goes to the progress output. Returns whether it went through.
inline bool izvediStavek(core::KvtState& kvt, db::Query& q, const std::string& oznaka, long long& stevilo,
                         core::TextField& edNapake, core::MemoField& memo, bool& nadaljuj) {
  return izvediStavek(kvt, q, {}, oznaka, stevilo, edNapake, memo, nadaljuj);
}

// One trigger statement, "ALTER TRIGGER OMRA.<name> DISABLE|ENABLE", in the current installation's schema.
// A failure is shown (to the progress output in an unattended run) and noted in `memo`; the run goes on.
void izvediDDL(core::KvtState& kvt, const std::string& besedilo, core::MemoField* memo = nullptr);

// A table's trigger off for the lifetime of the object, on again at its end (also when an error ends it).
class IzklopTrigerja {
 public:
  IzklopTrigerja(core::KvtState& kvt, std::string triger, core::MemoField* memo = nullptr);
  ~IzklopTrigerja();
  IzklopTrigerja(const IzklopTrigerja&) = delete;
  IzklopTrigerja& operator=(const IzklopTrigerja&) = delete;

 private:
  core::KvtState& kvt_;
  std::string triger_;
  core::MemoField* memo_;
};

// A set's "task running" flag, held for the lifetime of the object (a second start is refused meanwhile).
class ZasedenaNaloga {
 public:
  explicit ZasedenaNaloga(bool& tece) : tece_(tece) { tece_ = true; }
  ~ZasedenaNaloga() { tece_ = false; }
  ZasedenaNaloga(const ZasedenaNaloga&) = delete;
  ZasedenaNaloga& operator=(const ZasedenaNaloga&) = delete;

 private:
  bool& tece_;
};

// ---------------------------------------------------------------------------------------------- closing

struct VrsticaZakljucka {
  std::string oznaka;  // "GRUPE      " (with its blanks)
  const core::TextField* vseh;
  const core::TextField* novih;
  const core::TextField* popr;
  const core::TextField* napak;
  bool dvaTab = false;  // "HC-ji      " is followed by two TABs
};

// The closing table: CR LF; 16 blanks, the column heads; 16 blanks, 94 "-"; a row per table ("napak" as
// the field shows it). Written by ZakljucnaTabela (sets/FixedSet.h) as one text.
std::string tabelaZakljucka(const std::vector<VrsticaZakljucka>& vrstice);

// Closing steps shared by the groups-style refreshes: `tabela` added to `memo`, the memo saved to `ime`
// (in the program's working directory; "Napaka pri pisanju v LOG datoteko" when it cannot be written),
// the log line date + `naslovLoga` + table, and in an attended run the result window when the memo held
// notes before the table, otherwise `konec` (unless a script prepared something). Returns whether the memo
// held notes.
bool zakljuciGrupe(core::KvtState& kvt, core::MemoField& memo, const std::string& tabela, const std::string& ime,
                   const std::string& naslovLoga, const std::string& konec);

// The path of a file of the program's working directory.
std::string vDelovnemDirektoriju(core::KvtState& kvt, const std::string& ime);

}  // namespace sets

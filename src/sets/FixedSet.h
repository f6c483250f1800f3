// The fixed-set transfer pattern: what every built-in data set (SKS, OBR, PARAM, PALETE, GRUPE ...) shares
// in its prepare and refresh tasks, so that each set's file only states its tables, statements, compared
// columns and texts.
//
// Prepare (per set): PripravaDatotek creates each table's empty transfer file (under a working name, put in
// place at the prepare's normal end) from the dictionary and opens
// it; Izvoz (izvozi for a whole query) writes one DBF record per row ("*" in POPRAVI, the named columns as
// 8-bit text) and reports every value its field is too narrow for.
//
// Refresh (per set), in the order a run goes through them:
//   odpriDatoteke        the set's DBF files (odpriDBF; a failure stops before anything changes)
//   Osvezitev::zacni     button off, pKonec/changes/continue flags, error prefix, run timer, check-only flag,
//                        counters cleared
//   ustvariRezultat      rezultati\ under the transfer directory, the result file rewritten, its title line
//   obstajaDatoteka      the existence check of the page's path (stops after the title line)
//   pripraviStavek       a statement's lines joined, passed through zamenjave, variables declared
//   record loops         tece() before every record; novo()/popravek() count, list and flag; izvedi() runs a
//                        bound insert or update and commits, or counts, lists and asks about the error;
//                        napakaZapisa() does the same for an error found before the database; the details of
//                        a master come from an IndeksZapisov built once per run
//   zakljuci             error message and mark, run-log row, summary lines to the log, result file closed,
//                        closing question or message, the idle page
//
// Contract: counters are kept as the texts of the page's fields; a counter that never moved is an empty
// text. Database errors of an executed insert or update are caught by izvedi; every other error (a lookup,
// a sequence block, a result file that cannot be written) escapes to the caller, which ends the task there
// (its click handler still closes the DBF files and enables its button). Nothing here talks to a person
// except through the KvtState's Ui.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/TextFile.h"
#include "core/ADialogs.h"
#include "core/Field.h"
#include "db/Query.h"

namespace base {
class File;
}
namespace core {
class KvtState;
}
namespace dbf {
class TXBase;
}

namespace sets {

inline constexpr const char* kCrLf = "\r\n";
// The error prefix of a refresh unless a table says otherwise.
inline constexpr const char* kNapakaPredpona = "NAPAKA \r\n";

// ---------------------------------------------------------------------------------------------- prepare

struct DatotekaPrenosa {
  dbf::TXBase* ta;
  std::string tabela;  // table of OMRA and name of its transfer file ("KA000HED")
  bool memo = false;   // the file gets a dBase III memo file (.DBT) for its M fields (whole CLOB texts)
};

// The transfer files of one prepare, written under a working name beside each transfer file and put in
// place only when the prepare ends normally, so that a prepare that fails, is stopped or is killed never
// leaves a partly written file that a refresh would take for a whole one.
//
// pripravi() (step 1 of every prepare) first takes the exclusive lock of every transfer file that exists
// (a prepare or refresh holding one of them: reported, nothing is touched), then creates for each table an
// empty file from the dictionary (owner "OMRA") under its working name (base::workingPath) and opens it in
// the table's component with odpriDBF; the set writes its records there. potrdi() closes them and renames
// each over its transfer file (the memo file first); the locks are released after the renames. A prepare
// that ends without potrdi() (an error, "Prekini", an escaping exception) removes the working files: the
// transfer files stay as they were, and the progress output says so.
//
// With Vir::Obstojece (the groups-style sets, whose files ship with the installation) every file must exist:
// each is opened (and so locked) in a table component of its own and the working file gets its structure
// (and a memo file when it has one) instead of the dictionary's; `tabela` is then the file's name.
class PripravaDatotek {
 public:
  enum class Vir { Slovar, Obstojece };
  PripravaDatotek(core::KvtState& kvt, std::vector<DatotekaPrenosa> datoteke, Vir vir = Vir::Slovar);
  ~PripravaDatotek();
  PripravaDatotek(const PripravaDatotek&) = delete;
  PripravaDatotek& operator=(const PripravaDatotek&) = delete;

  // False when a file is locked or could not be created or opened (already reported; the script ends).
  bool pripravi();
  // False when the prepare was stopped (pKonec) or a file could not be put in place (reported).
  bool potrdi();

 private:
  void opusti();
  void sprostiZaklepe();
  bool zakleniObstojece();
  bool odpriDelovne();

  core::KvtState& kvt_;
  std::vector<DatotekaPrenosa> datoteke_;
  Vir vir_;
  std::vector<std::unique_ptr<base::File>> zaklepi_;      // Vir::Slovar: the locks of the existing files
  std::vector<std::unique_ptr<dbf::TXBase>> obstojece_;  // Vir::Obstojece: the existing files, open
  std::vector<bool> memo_;                                // per file: it has a memo file
  bool zacet_ = false;
};

// Step 3 for one transfer file: writes records from query rows (POPRAVI "*", then each of `polja` read by
// name as text and written, converted to windows-1250, into the field of the same name). A text column wider
// than 255 has a 255-character field (the layout of every transfer file), so a longer value cannot travel
// whole: every value that loses characters is reported with its table, the key columns `kljuc` and the
// column, as a line of the run's progress output (standard error of the headless program), and kept in
// prirezane() for the prepare's closing report (porociPrirezane).
class Izvoz {
 public:
  Izvoz(core::KvtState& kvt, dbf::TXBase& ta, std::string tabela, std::vector<std::string> polja,
        std::vector<std::string> kljuc);
  // One record from the current row of `q`.
  void zapisi(const db::Query& q);
  // The open query `q` from its current row to its end, one record per row; the window processes events
  // after every record. Returns the number of records written by this call.
  long long izvozi(db::Query& q);
  long long zapisov() const { return zapisov_; }
  const std::vector<std::string>& prirezane() const { return prirezane_; }

 private:
  core::KvtState& kvt_;
  dbf::TXBase& ta_;
  std::string tabela_;
  std::vector<std::string> polja_;
  std::vector<int> sirine_;  // width of each field of polja_ (0: the file lacks it)
  std::vector<std::string> kljuc_;
  std::vector<std::string> prirezane_;
  long long zapisov_ = 0;
};

// The whole open query into `ta` (an Izvoz whose key is the first of `polja`). Returns the records written.
long long izvozi(core::KvtState& kvt, db::Query& q, dbf::TXBase& ta, const std::vector<std::string>& polja);

// Puts a UTF-8 value into a DBF field as windows-1250 text. Returns false when the value is longer than the
// field and was cut to its width (a field the file lacks takes nothing and is not a cut).
bool vpisiPolje(dbf::TXBase& ta, const std::string& polje, const std::string& vrednost);

// The values a prepare had to cut to their field's width, each named by table, key and column; reported
// once at the end of the prepare (shown and counted in the run's tally), since the receiving site gets them
// shortened.
class OdrezaneVrednosti {
 public:
  // vpisiPolje, noting a cut of `polje` in the record of `tabela` whose key is `kljuc`.
  void vpisi(dbf::TXBase& ta, const std::string& tabela, const std::string& kljuc, const std::string& polje,
             const std::string& vrednost);
  const std::vector<std::string>& opisi() const { return opisi_; }
  // "Vrednosti, daljše od polja, so odrezane:" and one line per cut; nothing when there was none.
  void porocaj(core::KvtState& kvt) const;

 private:
  std::vector<std::string> opisi_;
};

// At the end of an attended prepare: one message listing the values that were cut (at most 20 lines and
// the number of the others). Nothing when none was cut or in an unattended run (each went to the progress
// output already).
void porociPrirezane(core::KvtState& kvt, const std::vector<std::string>& prirezane);

// Turns a comma-separated list of LIKE patterns into a condition on `stolpec` whose patterns are bound
// variables (:filter1, :filter2 ...) of `q`: "Z%,P1%,G34" gives (sifra000 like :filter1 or sifra000 like
// :filter2 or sifra000 like :filter3). Each part is trimmed; a trailing "," changes nothing; beyond the
// first part at most 100 characters of the rest are used; an empty filter gives one empty pattern, which
// selects nothing. The variables are declared and set on `q` (whose variables must be cleared before).
struct FilterPogoj {
  std::string pogoj;                  // the condition text, with its parentheses
  std::vector<std::string> vzorci;    // the patterns, in order (bound as :filter1 ...)
};
FilterPogoj razcleniFilter(const std::string& filter, const std::string& stolpec);
void vezi(db::Query& q, const FilterPogoj& f);

// ---------------------------------------------------------------------------------------------- refresh

// A directory field's text followed by a name, as the pages show paths (the field normally ends with its
// separator; one is put in between when it does not).
std::string vPotu(const std::string& dir, const std::string& ime);

// A DBF field's text as a whole number (blanks around it allowed); nullopt when it is empty or not one.
std::optional<long long> celoStevilo(const std::string& besedilo);

// The records of a detail transfer file by the text of one field (the key of the master they belong to),
// each list in file order. Built once per run with one pass over the file, so the details of every master
// are found in time linear in the file, whatever order the file's records are in (a file written elsewhere
// need not group them by master). Leaves the table on its first record.
class IndeksZapisov {
 public:
  void zgradi(dbf::TXBase& ta, const std::string& polje);
  // The record numbers whose field text is `kljuc` (raw windows-1250 text without trailing blanks).
  const std::vector<std::uint32_t>& zapisi(const std::string& kljuc) const;

 private:
  std::unordered_map<std::string, std::vector<std::uint32_t>> zapisi_;
};

// Switches triggers by name: "ALTER TRIGGER " + name + " " + `beseda` ("DISABLE" or "ENABLE") in `q`, one
// after the other. A trigger that does not exist or cannot be altered is skipped; the next one still runs.
void preklopiSprozilce(db::Query& q, const std::vector<std::string>& imena, const std::string& beseda);

// The counters of one table on a refresh page: records read, new, changed, errors.
class Stevci {
 public:
  Stevci(core::TextField& edVsi, core::TextField& edNovi, core::TextField& edPopravki, core::TextField& edNapake)
      : edVsi_(edVsi), edNovi_(edNovi), edPopravki_(edPopravki), edNapake_(edNapake) {}

  void pocisti();  // counts zero, fields empty
  void naNic();    // counts zero, fields keep their texts
  void stejVse() { ++vsi; }
  void pokaziVse();
  void dodajNovo();
  void dodajPopravek();
  void dodajNapako();

  core::TextField& edNapake() { return edNapake_; }
  const core::TextField& edVsi() const { return edVsi_; }
  const core::TextField& edNovi() const { return edNovi_; }
  const core::TextField& edPopravki() const { return edPopravki_; }
  const core::TextField& edNapake() const { return edNapake_; }

  long long vsi = 0, novi = 0, popravki = 0, napake = 0;

 private:
  core::TextField& edVsi_;
  core::TextField& edNovi_;
  core::TextField& edPopravki_;
  core::TextField& edNapake_;
};

struct SpremenljivkaStavka {
  std::string ime;
  db::VarType tip;
};

// Step 5: clears `q` (closed, no lines, no variables), sets its text to the lines joined by line breaks and
// passed through zamenjave with the kind "SQL", and declares the variables.
void pripraviStavek(core::KvtState& kvt, db::Query& q, const std::vector<std::string>& vrstice,
                    const std::vector<SpremenljivkaStavka>& spremenljivke);

// A DBF field's text (without trailing blanks) in UTF-8; a field the file lacks reads as "".
std::string besediloPolja(dbf::TXBase& ta, const std::string& polje);

// The differences of a set's end of refresh.
struct KonecOsvezitve {
  struct Tabela {
    const Stevci* stevci;
    std::string oznaka;     // "  OMRA.KA000HED  INS:"
    bool popravki = true;   // the line carries "  UPD:" and the changed counter (a set without updates: no)
  };
  std::vector<Tabela> tabele;       // in the order of the summary lines
  std::string sporociloNapake;      // shown when any error counter is not empty
  bool napakaPrekoInfo = true;      // through infoMessage (not in unattended runs), else always shown
  std::string vrsta;                // kind of the run-log row
  std::string konecPreverjanja;     // closing question of a check-only run ("Konec preverjanja ... ")
  std::string konecOsvezevanja;     // closing question of a refresh
  std::string sporociloKonca;       // closing message without changes
  const core::CheckField* cbSamoPreverjanje = nullptr;  // read at the end for the question's text
  std::string tabela;               // the general table last loaded; appended to the closing question
};

// The state of one refresh run and the steps of the pattern.
class Osvezitev {
 public:
  explicit Osvezitev(core::KvtState& kvt);

  // Step 1: opens the set's DBF files (a detail table with the search field that joins it to its master). A
  // file that cannot be opened ends the task before anything changes, and a script run after it.
  struct Odpiranje {
    dbf::TXBase* ta;
    std::string tabela;
    std::string iskalnoPolje;
  };
  bool odpriDatoteke(const std::vector<Odpiranje>& datoteke);
  // Step 2.
  void zacni(core::ButtonField& btOsvezi, const core::CheckField& cbSamoPreverjanje,
             const std::vector<Stevci*>& stevci);
  // Step 3: rezultati\ under currSaveDir, then the result file `pot` created anew with its title line. False
  // (reported and counted) when it cannot be created: the task ends before anything changes.
  bool ustvariRezultat(const std::string& pot, const std::string& naslov);
  // Step 4: false (after "Datoteka " + prikaz + " ne obstaja" and closing the result file) when the file at
  // `pot` is missing; `prikaz` is the path as the message shows it. The stop is counted as a failure of the run.
  bool obstajaDatoteka(const std::string& pot, const std::string& prikaz);

  // Step 6: true while the loops go on (continue flag set, no "Prekini").
  bool tece() const;
  // A new record: counted, listed, changes flag set.
  void novo(Stevci& s, const std::string& vrstica);
  // A changed record: counted, its lines listed, changes flag set.
  void popravek(Stevci& s, const std::vector<std::string>& vrstice);
  // Unless check-only: binds (inside the error handling, so a value that does not convert is an error of
  // this record), executes and commits (unless sprotnaPotrditev is off). A database error is counted,
  // `vrsticaNapake` is listed (when not empty) and, when `vprasaj` in an attended run, the question prefix +
  // message is asked with `tip`; No ends the loops. In an unattended run nobody is asked and the message goes
  // to the progress output, introduced by `vrsticaNapake`, else by `zapis` (the record), else by the prefix.
  // Returns whether the statement went through (true in check-only runs).
  bool izvedi(db::Query& q, const std::function<void(db::Query&)>& vezi, Stevci& s,
              const std::string& vrsticaNapake, bool vprasaj, core::MsgDlgType tip = core::MsgDlgType::mtWarning,
              const std::string& zapis = "");
  // The error half of izvedi, for a set that runs its statements itself (several in one transaction): the
  // error `sporocilo` of a record is counted on `s`, `vrsticaNapake` listed (when not empty), the question
  // asked in an attended run when `vprasaj` (No ends the loops), the message printed in an unattended one.
  void napakaStavka(Stevci& s, const std::string& sporocilo, const std::string& vrsticaNapake, bool vprasaj,
                    core::MsgDlgType tip = core::MsgDlgType::mtWarning);
  // An error of one record found without the database (a key field that is not a number ...): counted,
  // listed as `vrsticaNapake` when not empty, asked about (prefix + `sporocilo`) or, unattended, sent to the
  // progress output as `zapis` + ": " + `sporocilo`. Returns false when the answer was No (the loops end).
  bool napakaZapisa(Stevci& s, const std::string& vrsticaNapake, const std::string& sporocilo,
                    const std::string& zapis, bool vprasaj = true);
  // A new surrogate key from a sequence block whose integer out variable is "naslednji"; a value below 1
  // raises (no row may get such a key).
  long long naslednjiKljuc(db::Query& sekvenca);
  // Steps 7 to 12. A run that "Prekini" or Ctrl+C stopped, or that stopped itself, is recorded with the
  // error mark "D": it did not do all its work.
  void zakljuci(const KonecOsvezitve& k);

  base::TextFileWriter& rezultat() { return rezultat_; }
  core::KvtState& kvt() { return kvt_; }

  std::string napaka = "N";   // error mark of the run-log row
  bool samoPreverjanje = false;
  bool nadaljuj = true;       // set false by a No to an error question
  bool spremembe = false;     // something new or changed (also in check-only runs)
  bool sprotnaPotrditev = true;  // izvedi commits each statement (a set that groups a master with its
                                 // details in one transaction turns it off and commits or rolls back itself)
  std::string predpona = kNapakaPredpona;

 private:
  core::KvtState& kvt_;
  base::TextFileWriter rezultat_;
};

// Turns the summary lines of a refresh into meDyn's form: the first table's line begins with the date,
// "  REFRESH:" and a blank, every further one with 21 blanks; then the user, the table's label and its
// new, changed and error counters as their fields show them.
std::vector<std::string> vrsticePovzetka(const std::string& datum, const std::string& uporabnik,
                                         const std::vector<KonecOsvezitve::Tabela>& tabele);

// The counters of one table for the run report (KvtState::porocilo): `oznaka` is the table's label as the
// summary line or the closing table shows it ("  OMRA.KA000HED  INS:", "GRUPE      "), trimmed to its name.
void porociStevce(core::KvtState& kvt, const std::string& oznaka, const Stevci& s);
// The same from the texts of counter fields (an empty field is 0).
void porociStevce(core::KvtState& kvt, const std::string& oznaka, const core::TextField& vseh,
                  const core::TextField& novih, const core::TextField& popr, const core::TextField& napak);

// ---------------------------------------------------------------- closing counter table (groups style)

// A counter field's text, or "0" when it is empty.
std::string nicCePrazno(const std::string& besedilo);

// The closing table of counters of the groups-style refreshes (palettes, groups, groups 023), the one writer
// of that table: an empty line; then lines that each begin with 16 blanks: the column header, a line of
// dashes and one row per table: its label, the separator, and the four counters separated by tabs ("vseh",
// "novih" and "popr" through nicCePrazno, "napak" too when napakeNicCePrazno).
struct ZakljucnaTabela {
  struct Vrstica {
    std::string oznaka;          // "palete  "
    std::string locilo = "\t";   // between the label and the first counter
    const core::TextField* vseh;
    const core::TextField* novih;
    const core::TextField* popr;
    const core::TextField* napak;

    Vrstica(std::string oznaka, std::string locilo, const Stevci* s)
        : Vrstica(std::move(oznaka), std::move(locilo), &s->edVsi(), &s->edNovi(), &s->edPopravki(), &s->edNapake()) {}
    Vrstica(std::string oznaka, std::string locilo, const core::TextField* vseh, const core::TextField* novih,
            const core::TextField* popr, const core::TextField* napak)
        : oznaka(std::move(oznaka)), locilo(std::move(locilo)), vseh(vseh), novih(novih), popr(popr), napak(napak) {}
  };
  std::string glava;             // "tabela  \t\tvseh\tnovih\tpopr\tnapak"
  int crtic = 68;
  bool napakeNicCePrazno = true;
  std::vector<Vrstica> vrstice;

  std::vector<std::string> besedilo() const;  // the lines, the empty first one included
  std::string niz() const;                    // the same lines as one text, each ended by CR LF
};

// Saves the lines of meDyn (the notes of a run and its closing table) to `ime` ("napGrupe.txt") in the
// program's working directory (KvtOptions::workDir, else the process's), replacing an older file. A file
// that cannot be written is reported ("Napaka pri pisanju v LOG datoteko") and counted; the caller goes on
// with its log line. Returns whether it was written; `pot` gets the path written.
bool shraniZakljucek(core::KvtState& kvt, const std::string& ime, std::string* pot = nullptr);

// izvediStavek of the groups-style refreshes: binds (inside the error handling; `vezi` may be empty when
// the statement is bound already), executes and commits. A database error raises the counter `stevilo`
// shown in `edNapake`; the text oznaka + ":" + message is asked about (Yes/No, warning; in an unattended run
// printed instead) and added as a line to `memo`; No clears `nadaljuj`. Returns whether the statement went
// through. The one implementation: the forms below and sets::izvediStavek of GrupeSkupno.h call it.
bool izvediStavek(core::KvtState& kvt, db::Query& q, const std::function<void(db::Query&)>& vezi,
                  const std::string& oznaka, long long& stevilo, core::TextField& edNapake, core::MemoField& memo,
                  bool& nadaljuj);
// The same, counted on `s`.
inline bool izvediStavek(core::KvtState& kvt, db::Query& q, const std::function<void(db::Query&)>& vezi,
                         const std::string& oznaka, Stevci& s, core::MemoField& memo, bool& nadaljuj) {
  return izvediStavek(kvt, q, vezi, oznaka, s.napake, s.edNapake(), memo, nadaljuj);
}

}  // namespace sets

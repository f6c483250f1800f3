// KvtState: the state every task shares, and the operations on it that tasks call.
//
// It owns what the main window owns — the database session osOracle and its statements (quDyn ...), the ten
// DBF tables taDBF ... taDBF9, the settings, the call parameters, the run flags and the installation state —
// and the fields of the pages that several tasks read (meDyn, the settings page, the transfer-directory
// fields). It has no widgets: a person is reached only through the Ui port. TfmKVT (app/main.h) builds on it
// with start-up, the login flow and the script runner; tasks are handed a KvtState&.
//
// Contract: operations report to the person through the Ui exactly where the system's messages say so, and
// otherwise let db::Error escape to the calling task. Files go through the base::Env handed in. Every
// failure that an unattended run must not hide is also counted in the run's error tally (napakeTeka()), from
// which the headless front end takes its exit code.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/DateTime.h"
#include "base/TextFile.h"
#include "core/ADialogs.h"
#include "core/Field.h"
#include "core/Nastavitve.h"
#include "core/PorociloTeka.h"
#include "core/Ui.h"
#include "db/Query.h"
#include "db/Session.h"
#include "dbf/XBase1.h"

namespace base {
class Env;
}

namespace core {

// What the front end hands the state when it creates it.
struct KvtOptions {
  base::Env* env = nullptr;         // nullptr: base::Env::defaultEnv()
  std::string iniPath;              // the settings file VELARIS.INI, as the front end's start-up found it
  db::EmbeddedOptions database;     // where the embedded engine keeps its databases
  std::string appTitle = "velaris";  // caption of the message dialog: the program's name
  std::string version;              // the program's version text ("0.1.0")
  std::string programDate;          // the program file's modification date, "DD.MM.YYYY"
  std::string workDir;              // where the marker file vecInstalacij is looked up ("" = current dir)
};

// One installation of a database that hosts several (the installations table, in userIndex order).
struct Instalacija {
  std::string bUserOmra, bPassOmra;
  std::string bUserRavido, bPassRavido;
  std::string bInstance;
  int bUserIndex = 0;
  std::string bScriptStatus;
};

class KvtState {
 public:
  static constexpr const char* kTabNull = "TabNull";
  static constexpr const char* kTabNastavi = "tabNastavi";
  static constexpr const char* kTabHelp = "tabHelp";

  KvtState(Ui& ui, KvtOptions options);
  virtual ~KvtState();
  KvtState(const KvtState&) = delete;
  KvtState& operator=(const KvtState&) = delete;

  Ui& ui() { return ui_; }
  base::Env& env() { return *env_; }
  const KvtOptions& options() const { return options_; }

  // ---- session and statements (all bound to osOracle) ----
  db::Session osOracle;
  db::Query quDyn, quDyn1, quDyn2, quDyn3, quDyn4, quDyn5, quDyn6, quDyn7, quDyn8, quDyn9, quDyn10, quDyn11;
  db::Query quSeq, quSeq1, quSeq2, quSeq3, quSeq4;
  db::Query quTmp, quCol, quARDO_KVT;
  db::Query quInsert, quInsert1, quInsert2, quUpdate, quUpdate1, quUpdate2;
  db::Query quTemporary, quSQL, quUpdateARDO_KVT;

  // ---- the ten DBF tables (the tasks open and close them) ----
  dbf::TXBase taDBF, taDBF1, taDBF2, taDBF3, taDBF4, taDBF5, taDBF6, taDBF7, taDBF8, taDBF9;

  // ---- settings ----
  std::string currUser, currServer, currPassword, currShrani;
  std::string currSaveDir, currDirLog, currReplSaveDir, currReplDirLog;
  std::string currOwner, currLargeRBName;
  bool currSamoPreverjanje = false;
  bool currReplikacija = false;

  // ---- call parameters and run flags ----
  bool declRunParam = false;
  std::string runParamType, runParamvalue1, runParamvalue2, runParamvalue3, runParamvalue4, runParamvalue5;
  bool p_replikacija = false;
  bool pAutomatika = false;
  bool pautoG = false;
  bool p_autoConnect = false;
  bool p_prvicNaFormi = false;
  bool pKonec = false;
  bool p_autoPrepare = false;
  bool p_kvtShrani = false;
  std::string p_sourceBase, p_destBase, currInclude;
  std::vector<std::string> p_sl;

  // ---- installations ----
  bool currMoreInstall = false;
  std::string currInstanceAs;
  std::string currUserAsOmra = "OMRA", currPassAsOmra;
  std::string currUserAsRavido = "RAVIDO", currPassAsRavido;
  int currUserIndex = -1;
  int p_iMUStevecVseh = 0;
  std::vector<Instalacija> p_instalacije;  // positions 1 .. p_iMUStevecVseh are [0 .. count-1]

  // ---- general table in work (the structure itself belongs to the structure files) ----
  std::string currTabela;

  // ---- run timing and last refreshes ----
  base::DateTime p_startniCas;
  int p_refrZadnji = 0;
  std::vector<std::pair<std::string, std::string>> p_zadnjeOsvezitve;  // (kind, "DD.MM.YYYY HH24:MI")

  // ---- texts ----
  const std::string p_crlf = "\r\n";
  const std::string p_nizMain = "OSVEŽEVANJE TABEL";
  std::string pOrgMainCaption = p_nizMain;

  // ---- fields shared by several pages ----
  TextField Caption{"Caption", "OSVEŽEVANJE TABEL"};  // the main window's caption
  TextField pcKVT{"pcKVT", kTabNull};                 // the page now shown
  MemoField meDyn{"meDyn"};                           // log buffer and listing buffer
  MemoField meMU{"meMU"};                             // the marker file's lines
  // settings page "Nastavitve:"
  TextField edOwner{"edOwner"};
  CheckField cbReplikacija{"cbReplikacija"};
  TextField edNPot{"edNPot"};
  TextField edNPotLog{"edNPotLog"};
  CheckField cbNSamoPreverjanje{"cbNSamoPreverjanje"};
  TextField edNReplPot{"edNReplPot"};
  TextField edNReplPotLog{"edNReplPotLog"};
  ButtonField btNShrani{"btNShrani", "Shrani"};
  // transfer-directory fields and check-only boxes of the refresh pages that the settings fill
  TextField edPotSKS{"edPotSKS"};
  TextField edPotOBR{"edPotOBR"};
  CheckField cbSamoPregled{"cbSamoPregled"};
  CheckField cbSKSsamoPreverjanje{"cbSKSsamoPreverjanje"};
  CheckField cbOBRsamoPreverjanje{"cbOBRsamoPreverjanje"};
  // menus
  MenuField mmOsvezevanje{"mmOsvezevanje", "Osveževanje"};
  MenuField mmPriprava{"mmPriprava", "Priprava"};
  MenuField mmActivateLargeRB{"mmActivateLargeRB", "LargeRB ON"};

  // ---- settings file ----
  const std::string& iniPath() const { return options_.iniPath; }
  // Steps 1-3 of reading the settings: keys into the state and the settings controls, replication switch.
  void preberiNastavitveIzDatoteke();
  // Writes the KVT keys; a file that cannot be written is reported ("Nastavitev ni mogoče shraniti v: " + path)
  // and the run goes on. Returns whether it was written.
  bool ShraniNastavitev();
  // Directory settings that are Windows drive paths are used as XDG locations (core/Nastavitve.h); says once,
  // through the progress output, which of them are in effect and why. The front end calls it once the
  // call parameters (which may override the directories) are taken.
  void sporociNadomestnePoti();
  const std::vector<NadomestnaPot>& nadomestnePoti() const { return nadomestnePoti_; }

  // ---- call parameters: up to six are kept, further ones ignored ----
  void zajemiKlicneParametre(const std::vector<std::string>& params);
  // The path fields of the refresh pages follow the transfer directory wherever it is set (the settings with
  // replication on, call parameter 5, the script's REPLIKACIJA), so a set checks for its files and writes its
  // result file in the directory it opens its DBF files from.
  void uskladiPotiPrenosa();

  // ---- window ----
  void showPage(const std::string& page);
  void OmogociMenije(bool enabled);
  void processEvents() { ui_.processEvents(); }
  // "Prekini" on a page, or Ctrl+C in an unattended run: a stop the person asked for. The task in work stops
  // before its next record (pKonec) and a script run ends after it. A task that sets pKonec itself (a
  // numbering that gives no key, a No to a question) stops only itself; the next task clears pKonec.
  void prekini() {
    pKonec = true;
    prekinilUporabnik_ = true;
  }
  bool prekinilUporabnik() const { return prekinilUporabnik_; }

  // ---- directories ----
  bool preveriDirektorij(TextField& edit);
  bool preveriDirektorije();

  // ---- schema substitution and installations ----
  std::string zamenjave(const std::string& niz, const std::string& tip = "SQL") const;
  bool aliJeVecInstacijNaTrenutniInstanci(const std::string& instanca);
  void NapolniMUuser();
  void naloziInstalacije();
  void nastaviInstalacijo(const Instalacija& ins);

  // ---- logging and run reporting ----
  std::string imeLogDatoteke() const;
  void DajVLog();
  void uraStart();
  int uraKonec();
  void shranivARDOKVT(const std::string& vrsta, const std::string& napaka);
  void naloziZadnjeOsvezitve();
  std::string najdizadnjiRefresh(const std::string& vrsta) const;
  void infoMessage(const std::string& niz);
  int AMessageDlg(const std::string& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext = 0);
  void pregledRezultata(const std::string& fileName);
  void initLogParam();

  // ---- housekeeping ----
  void preklopiTrigerje(const std::string& owner, const std::string& table, const std::string& action);
  void mmActivateLargeRBClick();

  // ---- DBF ----
  // Opens a transfer file of currSaveDir for reading (the engine adds ".DBF" and finds the name in any case)
  // and sets the field Seek compares; reports "NE MOREM ODPRETI tabele: " + fileName and returns false when
  // the file cannot be opened. The caller decides what the failure means for the run.
  bool odpriDBF(dbf::TXBase& table, const std::string& fileName, const std::string& searchField);

  // ---- errors of a task ----
  // An error that ends a task or one of its steps: shown to the person and counted in the run's tally.
  void porociNapako(const std::string& sporocilo);
  // An error of one record (a refused insert or update): the page's counter `stevec` shows `stevilo` + 1 at
  // once and the window processes its messages. In an attended run, when `vprasaj`, the person is asked
  // `vprasanje` with Yes and No; in an unattended run nobody is asked and `sporocilo` (the database's message
  // with the record it belongs to) goes to the progress output. Returns false only for a No.
  bool napakaZapisa(TextField& stevec, long long& stevilo, const std::string& vprasanje, const std::string& sporocilo,
                    bool vprasaj = true, MsgDlgType tip = MsgDlgType::mtWarning);

  // ---- result files ----
  // Creates the result file anew (its directory too). A file that cannot be created is reported with
  // porociNapako ("Napaka pri pisanju v: " + path) and false returned: the task ends before it changes anything.
  bool ustvariRezultat(base::TextFileWriter& rezultat, const std::string& path);
  // Closes it; a write that failed on the way is reported the same way, and false returned.
  bool zapriRezultat(base::TextFileWriter& rezultat);

  // ---- the run's error tally ----
  void zabeleziNapako(const std::string& opis);
  // An error escaped a task (a structure file that cannot be read, a transfer file that cannot be opened, a
  // filter the database refuses): it is counted like zabeleziNapako, and a script run ends after the task
  // that reported it, since a later line may rely on this one. The task still writes what it owes (log
  // line, run-log row) before it returns.
  void koncajSkripto(const std::string& opis) {
    zabeleziNapako(opis);
    skriptaKoncana_ = true;
  }
  // The same for an error that was already counted (porociNapako, ustvariRezultat ...).
  void koncajSkripto() { skriptaKoncana_ = true; }
  bool skriptaKoncana() const { return skriptaKoncana_; }
  int napakeTeka() const { return static_cast<int>(opisiNapak_.size()); }
  const std::vector<std::string>& opisiNapak() const { return opisiNapak_; }

  // ---- what the run did, task by task (the machine-readable run report) ----
  PorociloTeka& porocilo() { return porocilo_; }
  const PorociloTeka& porocilo() const { return porocilo_; }

 protected:
  Ui& ui_;
  base::Env* env_;
  KvtOptions options_;
  std::vector<std::string> opisiNapak_;
  bool prekinilUporabnik_ = false;
  bool skriptaKoncana_ = false;
  PorociloTeka porocilo_;
  std::vector<NadomestnaPot> nadomestnePoti_;
  bool nadomestnePotiSporocene_ = false;
};

// Closes a DBF table if it is open. A close that fails leaves nothing the caller could still do for the file
// (a transfer file is only read by the refresh), so it is not reported.
void zapriTiho(dbf::TXBase& table);

// Seconds of the time-of-day part of (to - from): whole days are not counted (a 25-hour run gives 3600).
int sekundeMedCasoma(const base::DateTime& from, const base::DateTime& to);

}  // namespace core

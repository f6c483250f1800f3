// Groups and activities (GRUPE): groups (KA061GRP) with their activities (KA060AK0) and the activities'
// services (KA062NHC), their links to activities (PO061GRP), departments (PO061SPG) and laboratory tests
// (PO065HC0), the tests (KA055HC0) with their sub-test links (PO055SHC), laboratory definitions (KA055LAB)
// and test services (KA062NHH), carried in ten transfer files of the transfer directory:
//   xgk61grp xgk60ak0 xgo61grp xgo61spg xgo65hc0 xgo55shc xgk55hc0 xgk62nhc xgk55lab xgk62nhh (.dbf)
// The files are never created here (velaris-db templates makes them); the prepare empties and refills them.
//
// The groups to carry are named by the initialisation text "xg_grupe.str" of the transfer directory, which
// the prepare page edits (meGrupInit). The main window holds one Grupe; the script runner presses what a
// user presses:
//   PREPARE item "GRUPE":  mmGrupeaktivnostiClick(kvt, g); btPrGrupeClick(kvt, g);
//   REFRESH item "GRUPE":  mmOsveziGrupeClick(kvt, g); btOsveziGrupeClick(kvt, g);
//   "Prekini":             btGrupePrekiniClick(kvt)
//
// Contract: the refresh switches each table's trigger off only for its own step and on again however the
// step ends; an insert or update the database refuses, a code the database lacks and a field text that does
// not fit its column are errors of their record (counted, noted, run marked "D", the run goes on); an error
// of a lookup query ends the run (reported, mark "D", the trigger on again, the script ends after it). The
// run-log mark is "D" whenever any counter of errors moved or the run was stopped.
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"

namespace core {
class KvtState;
}
namespace dbf {
class TXBase;
}

namespace sets {

inline constexpr const char* kTabPrGrupe = "tabPrGrupe";
inline constexpr const char* kTabOsveziGrupe = "tabOsveziGrupe";
inline constexpr const char* kNapGrupe = "napGrupe.txt";

// Page of the prepare ("NASTAVITVE so v datoteki : XG_GRUPE.STR").
struct StranPrGrupe {
  core::MemoField meGrupInit{"meGrupInit"};
  core::ButtonField btPrGrupe{"btPrGrupe", "Pripravi"};
  core::ButtonField btShrGrupeInit{"btShrGrupeInit", "Shrani inicializacijo"};
  core::ButtonField btPrGrupeShrani{"btPrGrupeShrani", "Shrani"};  // hidden
  StranPrGrupe() { btPrGrupeShrani.setVisible(false); }
};

// The four counters of one table on the refresh page, and the records its loop has read: every record of the
// file, also those a loop skips without counting them in `vseh` (the progress of the loop, shown nowhere else).
struct StevciGrupe {
  core::TextField vseh, novih, popr, napak;
  core::TextField prebranih;
  explicit StevciGrupe(const std::string& ime)
      : vseh("ed" + ime + "Vseh"), novih("ed" + ime + "Novih"), popr("ed" + ime + "Popr"), napak("ed" + ime + "Nap"),
        prebranih("ed" + ime + "Prebranih") {}
  void pocisti() {
    for (core::TextField* f : {&vseh, &novih, &popr, &napak, &prebranih}) f->setText("");
  }
};

// A row of a groups-style refresh: the table's name, its counters and the transfer file its loop reads (what
// the desktop page and the headless progress both show).
struct VrsticaGrup {
  const char* oznaka;
  StevciGrupe* stevci;
  const dbf::TXBase* datoteka;
};

// Page of the refresh; rows in the order the page and the closing table show them.
struct StranOsveziGrupe {
  StevciGrupe grupe{"Grupe"};  // "GRUPE"
  StevciGrupe akt{"Akt"};      // "AKTIVNOSTI"
  StevciGrupe p061{"061"};     // "PO061GRP"
  StevciGrupe hc{"055K"};   // "HC-ji"
  StevciGrupe p061s{"061S"};   // "PO061SPG"
  StevciGrupe p065{"065"};     // "PO065HC0"
  StevciGrupe p055s{"055S"};   // "PO055SHC"
  StevciGrupe k062{"062"};     // "KA062NHC"
  StevciGrupe lab{"Lab"};      // "KA055LAB"
  StevciGrupe nhh{"Nhh"};      // "KA062NHH"
  core::ButtonField btOsveziGrupe{"btOsveziGrupe", "Osveži"};
  core::ButtonField btGrupePrekini{"btGrupePrekini", "Prekini"};
};

struct Grupe {
  StranPrGrupe tabPrGrupe;
  StranOsveziGrupe tabOsveziGrupe;
  bool tece = false;  // a prepare or refresh of the set is running (a second start is refused)
  // Of the last refresh: records deleted by the pruning step.
  long long izbrisanihPovezav = 0;
};

// ---- prepare ----
// Loads "xg_grupe.str" of the transfer directory into meGrupInit when it exists; shows the page.
void mmGrupeaktivnostiClick(core::KvtState& kvt, Grupe& g);
void btPrGrupeClick(core::KvtState& kvt, Grupe& g);
void btShrGrupeInitClick(core::KvtState& kvt, Grupe& g);
// The export; false when it could not start (a transfer file missing, reported) or stopped on an error.
bool pripraviGrupe(core::KvtState& kvt, Grupe& g);

// ---- refresh ----
void mmOsveziGrupeClick(core::KvtState& kvt, Grupe& g);
void btOsveziGrupeClick(core::KvtState& kvt, Grupe& g);
void btGrupePrekiniClick(core::KvtState& kvt);
// The refresh; `memo` receives the notes of failed records and the closing table (the main window passes meDyn).
void osveziGrupe(core::KvtState& kvt, Grupe& g, core::MemoField& memo);
// The refresh's rows, one per step in the order they run, each with the transfer file its loop reads.
std::vector<VrsticaGrup> vrsticeOsvezitve(core::KvtState& kvt, Grupe& g);

}  // namespace sets

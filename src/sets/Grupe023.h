// Groups 023 (GRUPE023): the groups of table KA023GRP with their laboratory tests (links PO011HC0 to
// KA055HC0) and their services (links PO023GRP to KA011NHC), carried in three transfer files of the transfer
// directory:
//   xgk23grp.dbf (groups)   xgp11hc0.dbf (test links)   xgp23grp.dbf (service links)
// The files are never created here (velaris-db templates makes them); the prepare empties and refills them.
//
// The groups to carry are the codes of the 023 list, one per line, which the prepare page edits
// (meGrupInit023) and saves in "xg_023.str" of the transfer directory; the menu item loads it. There is no
// scripted prepare of this set. The main window holds one Grupe023; the script runner presses what a user
// presses:
//   REFRESH item "GRUPE023":  mmGrupe023Click(kvt, g); btOsvezi023Click(kvt, g);  (check-only box unticked)
//   "Prekini":                btPrekini023Click(kvt)
//
// The refresh matches rows by codes (CODE_023, CODE_055, CODE_011), updates a row only when the record's
// DATUMIPL is a later moment than the row's (rule Newer), and stamps every row it writes with the receiving
// database's time and user, so a second refresh with the same files changes nothing. It switches no trigger
// (these tables have none).
//
// Contract: a code the database lacks, a field text that does not fit its column and a statement the
// database refuses are errors of their record (counted, reported, the run goes on); a No to a refused
// statement or "Prekini" ends the remaining loops, and the closing steps (the closing table
// "napGrupe023.txt", the log line) always run. A run with any error is counted in the run's tally (no
// run-log row records this set). An error of a lookup query ends the loops (reported, the script ends after
// the task).
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"
#include "sets/Grupe.h"

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPripr023 = "tabPripr023";
inline constexpr const char* kTabOsvezi023 = "TabOsvezi023";
inline constexpr const char* kNapGrupe023 = "napGrupe023.txt";
inline constexpr const char* kInit023Datoteka = "xg_023.str";

// Page of the prepare ("NASTAVITVE so v datoteki : XG_023.STR").
struct StranPripr023 {
  core::MemoField meGrupInit023{"meGrupInit023"};
  core::ButtonField btPripravi023{"btPripravi023", "Pripravi"};
  core::ButtonField btShrInit023{"btShrInit023", "Shrani inicializacijo"};
  core::ButtonField btShrani023{"btShrani023", "Shrani"};  // hidden
  StranPripr023() { btShrani023.setVisible(false); }
};

// Page of the refresh; rows in the order the page shows them.
struct StranOsvezi023 {
  StevciGrupe g023{"023"};      // "KA023GRO": ed023Vseh ...
  StevciGrupe po011{"Po011"};   // "PO011HC0": edPo011Vseh ...
  StevciGrupe po023{"Po023"};   // "PO023GRP": edPo023Vseh ...
  core::CheckField cb023SamoPreverjanje{"cb023SamoPreverjanje"};
  core::ButtonField btOsvezi023{"btOsvezi023", "Osveži"};
  core::ButtonField btPrekini023{"btPrekini023", "Prekini"};
};

struct Grupe023 {
  StranPripr023 tabPripr023;
  StranOsvezi023 TabOsvezi023;
  bool tece = false;  // a prepare or refresh of the set is running (a second start is refused)
};

// The code list of the 023 list: each line trimmed, empty lines and repeats dropped, in order.
std::vector<std::string> seznamGrup023(const std::vector<std::string>& vrstice);

// ---- prepare ----
// Loads "xg_023.str" of the transfer directory into meGrupInit023 when it exists; shows the page.
void mmpriprGrupe0231Click(core::KvtState& kvt, Grupe023& g);
void btPripravi023Click(core::KvtState& kvt, Grupe023& g);
// Saves meGrupInit023 to "xg_023.str" of the transfer directory (never the groups' "xg_grupe.str").
bool btShrInit023Click(core::KvtState& kvt, Grupe023& g);
// The export; false when it could not start (a transfer file missing, reported) or stopped on an error.
bool pripraviGrupe023(core::KvtState& kvt, Grupe023& g);

// ---- refresh ----
void mmGrupe023Click(core::KvtState& kvt, Grupe023& g);
void btOsvezi023Click(core::KvtState& kvt, Grupe023& g);
void btPrekini023Click(core::KvtState& kvt);
// The refresh; `memo` receives the notes of failed records and the closing table (the main window passes meDyn).
void osveziGrupe023(core::KvtState& kvt, Grupe023& g, core::MemoField& memo);
// The refresh's rows (groups, their tests, their services), each with the transfer file its loop reads.
std::vector<VrsticaGrup> vrsticeOsvezitve023(core::KvtState& kvt, Grupe023& g);

}  // namespace sets

// The parameters (PARAM): parameter definitions in OMRA.KA007PAR, their values in OMRA.PR107PAR and the
// extension of a value in OMRA.PR207EXT, carried in KA007PAR.DBF, PR107PAR.DBF and PR207EXT.DBF.
//
// The refresh only adds what the target lacks: a parameter (by class and attribute) that exists is never
// compared or changed, and its values are not touched. A new parameter arrives with all its values and the
// first extension of each value in one transaction, committed or rolled back as a whole. The audit triggers
// of the three tables are off while the refresh runs and on again after every ending of it.
//
// The pages "Priprava parametrov" (tabPripravaParametri) and "Osveževanje parametrov" (tabOsveziParametri)
// are fields here. The refresh page has no path field of its own: it opens the DBF files from the
// directory of edPotOBR and writes its result file under edPotSKS (both follow the transfer directory).
//   REFRESH item "PARAM":  cbOsveziParametri.setChecked(false); mmOsveziParametriClick; btOsveziParamClick
//   PREPARE item "PARAM":  mmPripraviParametriClick; btPripravaParClick  (filters edFilterPar, edFIlter107)
//   "Prekini":             btParPrekiniClick
//
// Contract: the filters are conditions an administrator writes (edFilterPar a whole "where ..." clause,
// edFIlter107 a condition on PR107PAR columns), used as written; a filter the database refuses ends the
// prepare with the database's error. An insert the database refuses, or a key field that is not a whole
// number, is an error of its record: counted, asked about (shown on the progress output when unattended),
// and the whole parameter is rolled back. Any other error escapes to the caller after the click handler has
// rolled back the parameter in work, switched the triggers on again, closed the DBF tables and enabled its
// button.
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"
#include "sets/FixedSet.h"

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPripravaParametri = "tabPripravaParametri";
inline constexpr const char* kTabOsveziParametri = "tabOsveziParametri";

// The audit triggers the refresh switches off and on again.
extern const std::vector<std::string> kSprozilciParametrov;

// Page "Priprava parametrov".
struct StranPripravaParametri {
  core::TextField edFilterPar{"edFilterPar", "%"};   // "Filter (007):"  (% za VSE, ali  pa cel WHERE pogoj )
  core::TextField edFIlter107{"edFIlter107", "%"};   // "Filter(107):"
  core::CheckField cbSamoDef{"cbSamoDef"};           // "Samo default podatki iz PR107PAR"
  core::ButtonField btPripravaPar{"btPripravaPar", "Priprava"};
  core::TextField ed007PrPar{"ed007PrPar"};
  core::TextField ed107PrPar{"ed107PrPar"};
  core::TextField ed207PrPar{"ed207PrPar"};
};

// Page "Osveževanje parametrov".
struct StranOsveziParametri {
  // groups "KA007PAR", "PR107PAR", "PR207EXT": "Števec:", "Novih:", "Napak:"
  core::TextField edSt007{"edSt007"};
  core::TextField edIns007{"edIns007"};
  core::TextField edErr007{"edErr007"};
  core::TextField edSt107{"edSt107"};
  core::TextField edIns107{"edIns107"};
  core::TextField edErr107{"edErr107"};
  core::TextField edSt207{"edSt207"};
  core::TextField edIns207{"edIns207"};
  core::TextField edErr207{"edErr207"};
  core::CheckField cbOsveziParametri{"cbOsveziParametri"};  // "samo preveri"
  core::ButtonField btOsveziParam{"btOsveziParam", "Osveži"};
  core::ButtonField btParPrekini{"btParPrekini", "Prekini"};
  // No changed counters: the refresh never updates. These stay empty.
  core::TextField edUpd007{"edUpd007"}, edUpd107{"edUpd107"}, edUpd207{"edUpd207"};
};

// What the main window keeps for the parameters.
struct Param {
  StranPripravaParametri tabPripravaParametri;
  StranOsveziParametri tabOsveziParametri;
  // The general table last loaded from a structure file (ends the closing question); null: none.
  const std::string* tabela = nullptr;
};

// ---- prepare ----
void mmPripraviParametriClick(core::KvtState& kvt, Param& par);
void btPripravaParClick(core::KvtState& kvt, Param& par);
// The export; false when the transfer files could not be created or opened (reported).
bool pripraviPAR(core::KvtState& kvt, Param& par);

// ---- refresh ----
void mmOsveziParametriClick(core::KvtState& kvt, Param& par);
void btOsveziParamClick(core::KvtState& kvt, Param& par);
void btParPrekiniClick(core::KvtState& kvt);
void osveziPAR(core::KvtState& kvt, Param& par);

}  // namespace sets

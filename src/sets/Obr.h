// The report forms (OBR): form headers in OMRA.KA900REP, their fields in OMRA.KA901RAT and their rectangles
// in OMRA.KA902RPR, carried in KA900REP.DBF, KA901RAT.DBF and KA902RPR.DBF.
//
// A form is recognised at the receiving installation by its description; form numbers are local, so a new
// form takes the highest number plus one and its details are attached to that number. Fields take their keys
// from the sequence of KA901RAT, rectangles the highest key plus one. A row found different is updated only
// when its DBF record is marked "*" in POPRAVI.
//
// The pages "Priprava izpisnih obrazcev" (tabPripravaObr) and "Osveževanje obrazcev" (tabOsveziOBR) are fields
// here; the path field edPotOBR and the check-only box cbOBRsamoPreverjanje are the shared ones of
// core::KvtState. The main window holds one Obr; the script runner presses the same entry points:
//   REFRESH item "OBR":  kvt.cbOBRsamoPreverjanje.setChecked(false); mmOsveziObrClick; btOsveziOBRClick
//   PREPARE item "OBR":  mmPripraviObrazciClick; btPripraviObrClick  (filter: edFilterObr)
//   "Prekini":           btPrekiniObrClick
//
// Contract: the filter is a list of form numbers ("40,41,42") or "%"/empty for all; anything else is refused
// before a file is touched. An insert or update the database refuses, and a key field that is not a whole
// number, is an error of its record: counted, asked about (shown on the progress output when unattended),
// and the run goes on; a form whose header could not be inserted gets none of its details. Any other error
// escapes to the caller after the click handler has closed the DBF tables and enabled its button.
#pragma once

#include <string>

#include "core/Field.h"
#include "sets/FixedSet.h"

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPripravaObr = "tabPripravaObr";
inline constexpr const char* kTabOsveziOBR = "tabOsveziOBR";

// Page "Priprava izpisnih obrazcev".
struct StranPripravaObr {
  core::TextField edFilterObr{"edFilterObr", "%"};  // "Filter:"  (40,41,42,43,44    ali % za VSE)
  core::ButtonField btPripraviObr{"btPripraviObr", "Priprava"};
  core::TextField ed900PrObr{"ed900PrObr"};  // "Obrazcev:"
  core::TextField ed901PrObr{"ed901PrObr"};
  core::TextField ed902PrObr{"ed902PrObr"};
  core::CheckField cbUpdate{"cbUpdate"};  // "tudi update" (no effect on the prepare)
};

// Page "Osveževanje obrazcev". Its path field edPotOBR and check-only box cbOBRsamoPreverjanje ("samo
// preveri") are the shared ones of core::KvtState.
struct StranOsveziOBR {
  // group "tabela 900": "Števec:", "Novih:", "Popravljenih:", "Napak:"
  core::TextField edSt900{"edSt900"};
  core::TextField edIns900{"edIns900"};
  core::TextField edUp900{"edUp900"};
  core::TextField edErr900{"edErr900"};
  // group "tabela 901"
  core::TextField edSt901{"edSt901"};
  core::TextField edIns901{"edIns901"};
  core::TextField edUp901{"edUp901"};
  core::TextField edErr901{"edErr901"};
  // group "tabela 902"
  core::TextField edSt902{"edSt902"};
  core::TextField edIns902{"edIns902"};
  core::TextField edUp902{"edUp902"};
  core::TextField edErr902{"edErr902"};
  core::ButtonField btOsveziOBR{"btOsveziOBR", "Osveži"};
  core::ButtonField btPrekiniObr{"btPrekiniObr", "Prekini"};
};

// What the main window keeps for the report forms.
struct Obr {
  StranPripravaObr tabPripravaObr;
  StranOsveziOBR tabOsveziOBR;
  // The general table last loaded from a structure file (ends the closing question); null: none.
  const std::string* tabela = nullptr;
};

// The restriction of the header export for a filter text: "" for "%" or an empty text, otherwise
// "sifra900 in (40,41) and " with the numbers as written (blanks around each allowed). nullopt when the text
// is anything but a comma-separated list of whole numbers.
std::optional<std::string> omejitevObrazcev(const std::string& filter);

// ---- prepare ----
void mmPripraviObrazciClick(core::KvtState& kvt, Obr& obr);
void btPripraviObrClick(core::KvtState& kvt, Obr& obr);
// The export; false when the filter was refused or the transfer files could not be created (reported).
bool pripraviOBR(core::KvtState& kvt, Obr& obr);

// ---- refresh ----
void mmOsveziObrClick(core::KvtState& kvt, Obr& obr);
void btOsveziOBRClick(core::KvtState& kvt, Obr& obr);
void btPrekiniObrClick(core::KvtState& kvt);
void osveziOBR(core::KvtState& kvt, Obr& obr);

}  // namespace sets

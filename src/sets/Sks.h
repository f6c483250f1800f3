// The common code lists (SKS): code-list headers in OMRA.KA000HED and their values in OMRA.KG000SS0,
// carried in the transfer files KA000HED.DBF and KG000SS0.DBF.
//
// The pages "Priprava sistemskih skupnih šifrantov " (tabPripravaSKS) and "Osveževanje skupnih šifrantov :"
// (tabOsveziSKS) are fields here; the fields several pages share (edPotSKS, cbSKSsamoPreverjanje, meDyn)
// live in core::KvtState. The main window holds one Sks and hands it, with the shared state, to the entry
// points a user presses (and the script runner presses the same ones):
//   REFRESH item "SKS":  kvt.cbSKSsamoPreverjanje.setChecked(false); mmOsveziSKSClick(kvt, sks);
//                        btOsveziSKSClick(kvt, sks);
//   PREPARE item "SKS":  mmPripraviSKSClick(kvt, sks); btPripravaSKSClick(kvt, sks);  (filter: edFilterSKS)
//   "Prekini":           btSKSPrekiniClick(kvt)
//
// Contract: an insert or update the database refuses is counted, listed in "rezultati\SKS.rez" and asked
// about (unless "brez sporočil"); any other error (a lookup, the sequence, the result file, the export
// query) escapes to the caller after the click handler has closed the DBF tables and enabled its button.
#pragma once

#include <string>

#include "core/Field.h"
#include "sets/FixedSet.h"

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPripravaSKS = "tabPripravaSKS";
inline constexpr const char* kTabOsveziSKS = "tabOsveziSKS";

// Page "Priprava sistemskih skupnih šifrantov ".
struct StranPripravaSKS {
  core::TextField edFilterSKS{"edFilterSKS", "%"};  // "Filter:"  (primer:    Z%,P1%,G34)
  core::ButtonField btPripravaSKS{"btPripravaSKS", "PripravaSKS"};
  core::TextField edGlav{"edGlav"};  // "Glav šifrantov: "
  core::TextField edVred{"edVred"};  // "Vrednosti:"
};

// Page "Osveževanje skupnih šifrantov :". Its path field edPotSKS and check-only box cbSKSsamoPreverjanje
// are the shared ones of core::KvtState.
struct StranOsveziSKS {
  // group "Glave šifrantov"
  core::TextField edStGlSKS{"edStGlSKS"};    // "Števec: "
  core::TextField edInsGlSKS{"edInsGlSKS"};  // "Novih:"
  core::TextField edUpdGlSKS{"edUpdGlSKS"};  // "Popravkov"
  core::TextField edErrGlSKS{"edErrGlSKS"};  // "Napak:"
  // group "Vrednosti"
  core::TextField edStVrSKS{"edStVrSKS"};
  core::TextField edInsVrSKS{"edInsVrSKS"};
  core::TextField edUpdVrSKS{"edUpdVrSKS"};
  core::TextField edErrVrSKS{"edErrVrSKS"};
  core::ButtonField btOsveziSKS{"btOsveziSKS", "Osveži"};
  core::CheckField cbBrez{"cbBrez"};  // "brez sporočil"
  core::ButtonField btSKSPrekini{"btSKSPrekini", "Prekini"};
};

// What the main window keeps for the code lists.
struct Sks {
  StranPripravaSKS tabPripravaSKS;
  StranOsveziSKS tabOsveziSKS;
  // The general table last loaded from a structure file (its name ends the closing question); the main
  // window points it at its structure state. Null: none loaded.
  const std::string* tabela = nullptr;
};

// ---- prepare ----
void mmPripraviSKSClick(core::KvtState& kvt, Sks& sks);
void btPripravaSKSClick(core::KvtState& kvt, Sks& sks);
// The export; returns false when the transfer files could not be created or opened (already reported).
bool pripraviSKS(core::KvtState& kvt, Sks& sks);

// ---- refresh ----
void mmOsveziSKSClick(core::KvtState& kvt, Sks& sks);
void btOsveziSKSClick(core::KvtState& kvt, Sks& sks);
void btSKSPrekiniClick(core::KvtState& kvt);
void osveziSKS(core::KvtState& kvt, Sks& sks);

}  // namespace sets

// Palettes of services (PALETE): palettes in OMRA.KA116PAL, their links to services in OMRA.PO116NHC and the
// services in OMRA.KA011NHC, carried in the fixed transfer files "xp116pal.dbf", "xp116nhc.dbf" and
// "xp011nhc.dbf" of the transfer directory (they come with the installation; the prepare empties and
// refills them). Which palettes travel is chosen by the initialisation text "xp_palet.str", edited on the
// prepare page: a "###" line opens an entry, the next line is its code, optionally followed by STORITVE
// (the palette travels with its links and services).
//
// Pages tabPrPalete and tabOsvPal are fields here. The main window holds one Palete; the script runner
// presses what a user presses:
//   PREPARE item "PALETE":  mmPrPaleteClick(kvt, p); btPrPalClick(kvt, p);
//   REFRESH item "PALETE":  mmOsveziPaleteClick(kvt, p); btOsvPALClick(kvt, p);
//
// Contract:
// - Prepare: a palette travels when its code equals an entry's code (whole codes, bound as values); every
//   entry of the text counts, however many. Services go once each, whatever the number of palettes using
//   them. A value longer than its field is cut and reported once at the end.
// - Refresh: only inserts what is missing (palettes, then services, then links, so a link may use a service
//   of the same transfer); codes are translated by lookups (an empty department, tax or article code is no
//   key, NULL); a code that does not translate is an error of its table, noted in the message list. It ends
//   with the closing table of counters in "napGrupe.txt" and the log; a run with errors is counted in the
//   run's tally (it writes no run-log row). A refused insert is asked about (No ends this and all later
//   phases). Other errors escape to the caller after the click handler has closed the files.
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"
#include "sets/FixedSet.h"
#include "sets/GrupeSkupno.h"  // tipGrupaStr, one entry of an initialisation text

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPrPalete = "tabPrPalete";
inline constexpr const char* kTabOsvPal = "tabOsvPal";
inline constexpr const char* kPaleteInit = "xp_palet.str";

// One entry of an initialisation text (shared with the groups' "xg_grupe.str").
// The entries of an initialisation text, in order: a line that is exactly "###" (trailing blanks removed)
// opens an entry; the first other line after it gives the code (the text before its first blank) and
// STORITVE anywhere in it sets `storitve`; further lines up to the next "###", and lines before the first,
// are ignored.
std::vector<tipGrupaStr> beriPaletInit(const std::vector<std::string>& vrstice);

// Page tabPrPalete: "NASTAVITVE so v datoteki : XP_.PALET.STR".
struct StranPrPalete {
  core::MemoField mePalInit{"mePalInit"};
  core::ButtonField btPrPal{"btPrPal", "Pripravi"};
  core::ButtonField btPrPalShr{"btPrPalShr", "Shrani inicializacijo"};
};

// Page tabOsvPal: rows "PALETE", "PO116NHC", "STORITVE" under "vseh  novih  popravljenih  napak".
struct StranOsvPal {
  core::TextField edPalVseh{"edPalVseh"}, edPalN{"edPalN"}, edPalPopr{"edPalPopr"}, edPalNap{"edPalNap"};
  core::TextField ed116Vseh{"ed116Vseh"}, ed116N{"ed116N"}, ed116Popr{"ed116Popr"}, ed116Nap{"ed116Nap"};
  core::TextField ed011Vseh{"ed011Vseh"}, ed011N{"ed011N"}, ed011Popr{"ed011Popr"}, ed011Nap{"ed011Nap"};
  core::ButtonField btOsvPAL{"btOsvPAL", "Osveži"};
};

struct Palete {
  StranPrPalete tabPrPalete;
  StranOsvPal tabOsvPal;
};

// ---- prepare ----
// Loads "xp_palet.str" of the transfer directory into mePalInit (empty when there is none), shows the page.
void mmPrPaleteClick(core::KvtState& kvt, Palete& p);
// Saves mePalInit as "xp_palet.str"; a file that cannot be written is reported. Returns whether it was.
bool btPrPalShrClick(core::KvtState& kvt, Palete& p);
void btPrPalClick(core::KvtState& kvt, Palete& p);
// False when the transfer files could not be opened (already reported).
bool pripraviPalete(core::KvtState& kvt, Palete& p);

// ---- refresh ----
void mmOsveziPaleteClick(core::KvtState& kvt, Palete& p);
void btOsvPALClick(core::KvtState& kvt, Palete& p);
// `sporocila` is the message list (meDyn).
void osveziPalete(core::KvtState& kvt, Palete& p, core::MemoField& sporocila);

}  // namespace sets

// Definitions of analyses of medical data (ANALIZEHC): a definition in OMRA.PR908CXR refers to an analysis
// code in OMRA.KA055HC0 (carried as CODE_055 and translated into the target's key) and owns one XML document
// in OMRA.I_XML_X03 (a CLOB). Transfer files PR908CXR.DBF and I_XML_X03.DBF; the documents travel whole, byte
// for byte in windows-1250, as memos of I_XML_X03.DBT (field XML__003 holds a memo's first block).
//
// Pages "Priprava analiz medicinskih podatkov" (tabPrAnaMedHC) and "Osveževanje analiz medicinskih podatkov"
// (tabOsveziAnaMedHC) are fields here. The main window holds one AnalizeHC; the script runner presses what a
// user presses:
//   REFRESH item "ANALIZEHC":  mmAnalizemedpodatkovOsvClick(kvt, a); btAHCOsveziClick(kvt, a);
//   (a scripted PREPARE of ANALIZEHC is a general table)
//   "Prekini":                 btAHCPrekiniClick(kvt)
//
// Contract:
// - Prepare: the filter is a list of codes ('POR','AND' or POR,AND), bound as values, never pasted into SQL;
//   "%" or nothing takes every active definition with a code. Dates travel without dots (DDMMYYYY with an
//   optional " HH:MI:SS"). A definition whose document holds a character windows-1250 lacks (or the byte
//   0x1A, the memo's end mark) is refused with a message naming it, never degraded; values cut to their
//   field's width are reported once at the end.
// - Refresh: an existing definition is updated (when its record is marked "*") and its document rewritten;
//   a new one gets new keys, and its document and definition are committed together (a refused definition
//   takes its document back with it). A document statement that finds no row is an error of the document.
//   Results go to "rezultati\ANALIZEHC.rez". Errors other than a refused statement escape to the caller
//   after the click handler has closed the DBF tables and enabled its button.
#pragma once

#include <string>
#include <vector>

#include "core/Field.h"
#include "sets/FixedSet.h"

namespace core {
class KvtState;
}

namespace sets {

inline constexpr const char* kTabPrAnaMedHC = "tabPrAnaMedHC";
inline constexpr const char* kTabOsveziAnaMedHC = "tabOsveziAnaMedHC";

// Page "Priprava analiz medicinskih podatkov".
struct StranPripravaAHC {
  core::TextField edAHCFilter{"edAHCFilter", "%"};  // "Filter:"  ('POR','AND','BOD'    ali % za VSE)
  core::CheckField cbAHCUpdate{"cbAHCUpdate", true};  // "tudi update"
  core::ButtonField btAHCPriprava{"btAHCPriprava", "Priprava"};
  core::TextField edAHC908{"edAHC908"};  // "PR908CXR : "
  core::TextField edAHCXML{"edAHCXML"};  // "I_XML_X03 :"
};

// Page "Osveževanje analiz medicinskih podatkov".
struct StranOsveziAHC {
  // group "PR908CXR"
  core::TextField ed908Vseh{"ed908Vseh"};    // "Števec:"
  core::TextField ed908Novih{"ed908Novih"};  // "Novih:"
  core::TextField ed908Popr{"ed908Popr"};    // "Popr : "
  core::TextField ed908Nap{"ed908Nap"};      // "Napak:"
  // group "I_XML_X03"
  core::TextField edXMLVseh{"edXMLVseh"};
  core::TextField edXMLNovih{"edXMLNovih"};
  core::TextField edXMLPopr{"edXMLPopr"};
  core::TextField edXMLNap{"edXMLNap"};
  core::CheckField cbAHCTest{"cbAHCTest"};  // "samo preveri"
  core::ButtonField btAHCOsvezi{"btAHCOsvezi", "Osveži"};
  core::ButtonField btAHCPrekini{"btAHCPrekini", "Prekini"};
};

struct AnalizeHC {
  StranPripravaAHC tabPrAnaMedHC;
  StranOsveziAHC tabOsveziAnaMedHC;
  // The general table last loaded from a structure file (ends the closing question); null: none.
  const std::string* tabela = nullptr;
};

// ---- prepare ----
void AnalizemedpodatkovPripClick(core::KvtState& kvt, AnalizeHC& a);
void btAHCPripravaClick(core::KvtState& kvt, AnalizeHC& a);
// False when the transfer files could not be created or opened (already reported).
bool pripraviAHC(core::KvtState& kvt, AnalizeHC& a);

// ---- refresh ----
void mmAnalizemedpodatkovOsvClick(core::KvtState& kvt, AnalizeHC& a);
void btAHCOsveziClick(core::KvtState& kvt, AnalizeHC& a);
void btAHCPrekiniClick(core::KvtState& kvt);
void osveziAHC(core::KvtState& kvt, AnalizeHC& a);

// ---- pieces, for their tests ----
// The codes of the prepare's filter: items at commas, trimmed, each without its enclosing single quotes
// (a doubled quote inside stands for one). Empty items are dropped.
std::vector<std::string> kodeFiltraAHC(const std::string& filter);
// A date of the transfer files as the database reads it: "DDMMYYYY" or "DD.MM.YYYY", each with an optional
// " HH:MI:SS", gives "DD.MM.YYYY[ HH:MI:SS]"; "" gives "" (no date). Any other text raises db::Error.
std::string datumIzPrenosa(const std::string& besedilo);

}  // namespace sets

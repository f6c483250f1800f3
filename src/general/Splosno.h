// General-table transfer: the pages "Priprava splošnih tabel" (tabPrSplosne) and "Osveževanje splošnih
// tabel" (tabOsSplosno) as fields, the state the main window keeps for them (the structure of the table in
// work, the DBF table objects), and the tasks a user or the script runner presses.
//
// The main window owns one Splosno and hands it, with the shared state, to these functions. The script
// runner calls pripraviSplosnoIzSkripte / osveziSplosnoIzSkripte for a PREPARE / REFRESH item that is not a
// fixed set: they set the page fields and press the same buttons a user would, unattended when pAutomatika
// is set.
//
// Contract: no task lets an error escape. A refused or unreadable structure file, a transfer file that
// cannot be opened or does not fit the structure, a database error: each is shown through the Ui, counted in
// the run's error tally, and the page stays usable (its buttons as before the run, triggers enabled again).
#pragma once

#include <string>

#include "core/Field.h"
#include "general/Struktura.h"
#include "general/Tabele.h"

namespace general {

// Page "Priprava splošnih tabel".
struct StranPrSplosne {
  core::TextField laSplosne{"laSplosne"};  // page title
  core::TextField edSplFile{"edSplFile"};  // the structure file
  core::ButtonField spGetStr{"spGetStr"};
  core::CheckField cbDetail{"cbDetail"};     // "Detail tabela"
  core::TextField gbSplosni{"gbSplosni"};    // caption of the group box: the table
  core::TextField edKljuc{"edKljuc"};        // key columns
  core::TextField edAutoPolje{"edAutoPolje"};  // automatic column and statement
  core::TextField edSplosnoFilter{"edSplosnoFilter"};  // "Filter:"  WHERE ....    ORDER BY  ....
  core::TextField edPrStevec{"edPrStevec"};  // records written
  core::ButtonField btPrSplosno{"btPrSplosno", "Priprava"};
  core::ButtonField btPrekini{"btPrekini", "Prekini"};
  core::ButtonField btDBFPregled{"btDBFPregled", "Pregled DBF"};
};

// Page "Osveževanje splošnih tabel". Its check-only box is the shared cbSamoPregled.
struct StranOsSplosno {
  core::TextField edOsvFile{"edOsvFile"};  // the structure file
  core::ButtonField sbOsvGetStr{"sbOsvGetStr"};
  core::TextField gbOsvOst{"gbOsvOst"};  // caption of the group box: the table
  core::TextField edOsvKljuc{"edOsvKljuc"};
  core::TextField edOsvAuto{"edOsvAuto"};
  core::TextField edOsSplStevec{"edOsSplStevec"};  // "Zapisov:"
  core::TextField edOsSplNovih{"edOsSplNovih"};    // "Novih:"
  core::TextField edOsSplPopr{"edOsSplPopr"};      // "Različnih:"
  core::TextField edOsSplInsert{"edOsSplInsert"};  // "Dodanih:"
  core::TextField edOsSplUpdate{"edOsSplUpdate"};  // "Popravljenih :"
  core::TextField edOsSplError{"edOsSplError"};    // "Napak:"
  core::ButtonField btOsSplosno{"btOsSplosno", "Osveži"};
  core::ButtonField btOsvPrekini{"btOsvPrekini", "Prekini"};
};

// What the main window keeps for the general tables.
struct Splosno {
  explicit Splosno(core::KvtState& kvt) : tabele(kvt) {
    tabPrSplosne.btPrSplosno.setEnabled(false);
    tabPrSplosne.btDBFPregled.setVisible(false);
    tabOsSplosno.btOsSplosno.setEnabled(false);
    tabOsSplosno.btOsvPrekini.setEnabled(false);
  }
  Struktura struktura;
  StranPrSplosne tabPrSplosne;
  StranOsSplosno tabOsSplosno;
  SplosneTabele tabele;
};

inline constexpr const char* kTabPrSplosne = "tabPrSplosne";
inline constexpr const char* kTabOsSplosno = "tabOsSplosno";

// ---- preparing ----
void mmPriprSplosnoClick(core::KvtState& kvt, Splosno& sp);
void spGetStrClick(core::KvtState& kvt, Splosno& sp);
// Loads edSplFile into meDyn, parses it and fills the page (the part of spGetStrClick after the choice).
// False when the file could not be read or was refused (the message is shown).
bool naloziStrukturoZaPripravo(core::KvtState& kvt, Splosno& sp);
void btPrSplosnoClick(core::KvtState& kvt, Splosno& sp);
void btPrekiniClick(core::KvtState& kvt);
// The export; returns the number of records written, -1 when it could not start.
long long pripraviSplosno(core::KvtState& kvt, Splosno& sp);

// ---- refreshing ----
void mmOsvSplosneClick(core::KvtState& kvt, Splosno& sp);
void sbOsvGetStrClick(core::KvtState& kvt, Splosno& sp);
// Loads edOsvFile, parses it and fills the page. False when the file could not be read or was refused.
bool preberiStrukturo(core::KvtState& kvt, Splosno& sp);
void btOsSplosnoClick(core::KvtState& kvt, Splosno& sp);
void btOsvPrekiniClick(core::KvtState& kvt);
// The refresh itself (the part of btOsSplosnoClick between the trigger switches).
void osveziSplosno(core::KvtState& kvt, Splosno& sp);
// A key value of a type that does not begin with VARCHAR gets blanks up to `width` (at most 17 blanks).
std::string dopolniKljuc(const std::string& value, int width, const std::string& type);

// ---- the script runner's items ----
// A PREPARE / REFRESH item of a script names a table ("[schema.]table", base::isTableName), from which the
// structure, transfer and result files are named. Anything else is reported (shown, counted, the script
// ends) and false returned before any file is touched.
bool imeTabeleIzSkripte(core::KvtState& kvt, const std::string& element);
// PREPARE of a general table: the item is the table (its structure file is currSaveDir + item + ".str"),
// `filter` the quoted filter of the item ("" for none).
void pripraviSplosnoIzSkripte(core::KvtState& kvt, Splosno& sp, const std::string& element, const std::string& filter);
// REFRESH of a general table: the structure file is currSaveDir + item + ".str".
void osveziSplosnoIzSkripte(core::KvtState& kvt, Splosno& sp, const std::string& element);

// The transfer file of a structure file: its path without the last four characters (the extension), for a
// detail structure cut at the first '.' of the file's name.
std::string datotekaPrenosa(const std::string& strukturnaDatoteka, bool detail);
// The filter of a replication export: the condition on DATUMIPL is added to the WHERE part, before an ORDER BY
// clause of the filter when it has one.
std::string filterReplikacije(const std::string& filter, const std::string& zadnjiRefresh);

}  // namespace general

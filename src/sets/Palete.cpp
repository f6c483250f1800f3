// Palettes of services (PALETE): prepare and refresh of KA116PAL, PO116NHC and KA011NHC.
#include "sets/Palete.h"

#include <array>
#include <set>
#include <utility>

#include "base/DateText.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "core/KvtState.h"
#include "core/result.h"
#include "dbf/XBase1.h"

namespace sets {

namespace {

using core::KvtState;
using db::VarType;

// The service fields of "xp011nhc.dbf" after CODE_011, each from the column of the same name.
const std::vector<std::string> kPoljaStoritve = {
    "TYPE_011", "OPIS_011", "SSIF_K05", "KOL__011", "SSIF_P23", "SIFRA081", "SSIF_P11", "SSIF_Z07", "CODE_170",
    "SSIF_Z17", "COEF_011", "SIFRA013", "KONTO011", "DATOD011", "DATDO011", "SSIF_Z68", "SSIF_Z67", "DODOP011",
    "DEJOB011", "CODE_010", "STAT_011", "DECL_011", "SSIF_P20", "INFO_011"};

// The service columns the insert binds from the record as text (KOL__011 and the dates converted by the
// database interface); SIFRA170 and SIFRA010 come from lookups.
const std::vector<std::string> kVezaneStoritve = {
    "TYPE_011", "OPIS_011", "SSIF_K05", "KOL__011", "SSIF_P23", "SIFRA081", "SSIF_P11", "SSIF_Z07", "CODE_011",
    "SSIF_Z17", "COEF_011", "SIFRA013", "KONTO011", "DATOD011", "DATDO011", "SSIF_Z68", "SSIF_Z67", "DODOP011",
    "DEJOB011", "STAT_011", "DECL_011", "SSIF_P20", "INFO_011"};

// Builds the path of the palette init file by joining kPaleteInit to the current save directory
// and resolving it with resolveNoCase against the run's environment; the editor load and save both
// use it, so they always address the same file.
std::string potInit(KvtState& kvt) {
  return base::resolveNoCase(base::joinPath(kvt.currSaveDir, kPaleteInit), &kvt.env());
}

// The three transfer files in taDBF, taDBF1 and taDBF2, each at its first record; emptied when asked.
bool odpriDatotekePalet(KvtState& kvt, bool isprazni) {
  // The pairing fixes which member holds which file: the palette phase reads taDBF, the service
  // phase taDBF2 and the link phase taDBF1, so reordering here would feed a phase the wrong
  // records.
  const std::array<std::pair<dbf::TXBase*, const char*>, 3> datoteke = {
      {{&kvt.taDBF, "xp116pal.dbf"}, {&kvt.taDBF1, "xp116nhc.dbf"}, {&kvt.taDBF2, "xp011nhc.dbf"}}};
  for (const auto& [ta, ime] : datoteke) {
    // Stops at the first file that cannot be opened; files opened before it stay open until the
    // caller's zapriDatotekePalet, which btOsvPALClick runs after osveziPalete returns.
    if (!kvt.odpriDBF(*ta, ime, "")) {
      kvt.koncajSkripto(std::string("NE MOREM ODPRETI tabele: ") + ime);
      return false;
    }
    // Only when asked to empty the files; the refresh passes false, because it must read the
    // records that are there.
    if (isprazni) ta->DBFZap(0);
    // Each phase loops from the current record to Eof, so each file must start at its first
    // record.
    ta->GotoBOF();
  }
  return true;
}

// Closes all three tables quietly; it runs on the normal path and in the catch blocks of both
// click handlers, and it also follows phases that have already closed their own table.
void zapriDatotekePalet(KvtState& kvt) {
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF1);
  core::zapriTiho(kvt.taDBF2);
}

// A one-column lookup of a key by a code: the key, or nullopt when no row has the code.
std::optional<std::int64_t> poisci(db::Query& q, const std::string& spremenljivka, const std::string& koda) {
  // The query is closed before it is rebound; the same query object serves every record of a
  // phase.
  q.close();
  q.setVariable(spremenljivka, koda);
  q.open();
  std::optional<std::int64_t> kljuc;
  // Only the first column of the first row is taken: if two rows shared a code, the first one
  // returned would give the key. Example: code "A01" on a row with key 17 gives 17; no row gives
  // nullopt.
  if (!q.eof()) kljuc = q.fieldAsInteger(q.fieldName(0));
  q.close();
  return kljuc;
}

// State shared by the three phases of one refresh: the run state, the message list, and nadaljuj,
// which is passed to izvediStavek and tested by every phase loop, so a false value ends the
// current phase and skips the loops of the later ones.
struct Tek {
  KvtState& kvt;
  core::MemoField& sporocila;
  bool nadaljuj = true;
};

// Palettes: the department by its code (an empty code is no department), then the palette by its code.
void fazaPalet(Tek& t, Stevci& s) {
  KvtState& kvt = t.kvt;
  pripraviStavek(kvt, kvt.quDyn2, {"select sifra031 from omra.kr031org where code_031=:code_031"},
                 {{"code_031", VarType::String}});
  pripraviStavek(kvt, kvt.quDyn1, {"select * from omra.ka116pal where code_116=:code_116"},
                 {{"code_116", VarType::String}});
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.ka116pal", " (SIFRA116, DATUMIPL, USER_IPL, CODE_116, DESC_116, SERV_116, STAT_116, SIFRA031)",
                  "  values",
                  " (omra.getSequence('KA116PAL'),sysdate,'ARD',:CODE_116,:DESC_116,:SERV_116,:STAT_116,: SIFRA031)"},
                 {{"CODE_116", VarType::String},
                  {"DESC_116", VarType::String},
                  {"SERV_116", VarType::String},
                  {"STAT_116", VarType::String},
                  {"SIFRA031", VarType::Integer}});
  dbf::TXBase& ta = kvt.taDBF;
  while (!ta.Eof() && t.nadaljuj) {
    // Every record is counted before it is checked, so the total includes records that end in an
    // error.
    s.stejVse();
    s.pokaziVse();
    const std::string kodaOddelka = besediloPolja(ta, "CODE_031");
    std::optional<std::int64_t> oddelek;
    if (!kodaOddelka.empty()) oddelek = poisci(kvt.quDyn2, "code_031", kodaOddelka);
    // An empty department code goes on to an insert with a null SIFRA031; a code that is given but
    // not found makes the record an error, and nothing is inserted for it.
    if (kodaOddelka.empty() || oddelek) {
      const std::string koda = besediloPolja(ta, "CODE_116");
      kvt.quDyn1.close();
      kvt.quDyn1.setVariable("code_116", koda);
      kvt.quDyn1.open();
      // Only existence is checked: a palette already in the database is left as it is, and no
      // update is made in this phase.
      const bool obstaja = !kvt.quDyn1.eof();
      kvt.quDyn1.close();
      if (!obstaja) {
        // The record is counted as new before the insert runs; izvediStavek also receives the
        // counters and the message list for the outcome.
        s.dodajNovo();
        izvediStavek(
            kvt, kvt.quInsert,
            [&](db::Query& q) {
              for (const char* polje : {"CODE_116", "DESC_116", "SERV_116", "STAT_116"})
                q.setVariable(polje, besediloPolja(ta, polje));
              if (oddelek)
                q.setVariable("SIFRA031", *oddelek);
              else
                q.setVariableNull("SIFRA031");
            },
            "PALETE", s, t.sporocila, t.nadaljuj);
      }
    } else {
      // One error is counted for each record whose department is missing, and the record is
      // skipped.
      s.dodajNapako();
      t.sporocila.add("Ni oddelka " + kodaOddelka);
    }
    // Lets the window handle its events between records during a long transfer.
    kvt.processEvents();
    ta.GotoNext();
  }
  core::zapriTiho(ta);
}

// Services: the tax and the article by their codes (an empty code is no key), then the service by its code.
void fazaStoritev(Tek& t, Stevci& s) {
  KvtState& kvt = t.kvt;
  pripraviStavek(kvt, kvt.quDyn3, {"select sifra170 from omra.pr170dk0 where code_170=:code_170"},
                 {{"code_170", VarType::String}});
  pripraviStavek(kvt, kvt.quDyn2, {"select sifra010 from omra.ka010res where code_010=:code_010"},
                 {{"code_010", VarType::String}});
  pripraviStavek(kvt, kvt.quDyn1, {"select * from omra.ka011nhc where code_011=:code_011"},
                 {{"code_011", VarType::String}});
  std::vector<SpremenljivkaStavka> spremenljivke;
  // KOL__011 and the dates are given the record's text, which the database interface converts.
  for (const std::string& p : kVezaneStoritve)
    spremenljivke.push_back({p, p == "KOL__011"                        ? VarType::Integer
                                : p == "DATOD011" || p == "DATDO011" ? VarType::Date
                                                                     : VarType::String});
  spremenljivke.push_back({"SIFRA170", VarType::Integer});
  spremenljivke.push_back({"SIFRA010", VarType::Integer});
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.ka011nhc",
                  " (SIFRA011, TYPE_011, OPIS_011, SSIF_K05, KOL__011, SSIF_P23, SIFRA081,",
                  "  SSIF_P11, SSIF_Z07, CODE_011, SIFRA170, SSIF_Z17, COEF_011, SIFRA013,",
                  "  KONTO011, DATUMIPL, USER_IPL, DATOD011, DATDO011, SSIF_Z68, SSIF_Z67,",
                  "  DODOP011, DEJOB011, SIFRA010, STAT_011, DECL_011, SSIF_P20, INFO_011)",
                  "  values",
                  " (omra.getSequence('KA011NHC'),:TYPE_011,:OPIS_011,:SSIF_K05,:KOL__011,:SSIF_P23,:SIFRA081,",
                  "  :SSIF_P11, :SSIF_Z07,:CODE_011,:SIFRA170,:SSIF_Z17,:COEF_011,:SIFRA013,",
                  "  :KONTO011,sysdate,'ARD',:DATOD011,:DATDO011,:SSIF_Z68,:SSIF_Z67,",
                  "  :DODOP011,:DEJOB011,:SIFRA010,:STAT_011,:DECL_011,:SSIF_P20,:INFO_011 )"},
                 spremenljivke);
  dbf::TXBase& ta = kvt.taDBF2;
  while (!ta.Eof() && t.nadaljuj) {
    const std::string kodaDavka = besediloPolja(ta, "CODE_170");
    const std::string kodaArtikla = besediloPolja(ta, "CODE_010");
    std::optional<std::int64_t> davek, artikel;
    // Both lookups run before the counting, and only for non-empty codes; an empty code yields no
    // key and later binds NULL.
    if (!kodaDavka.empty()) davek = poisci(kvt.quDyn3, "code_170", kodaDavka);
    if (!kodaArtikla.empty()) artikel = poisci(kvt.quDyn2, "code_010", kodaArtikla);
    s.stejVse();
    s.pokaziVse();
    // An empty code counts as found, because it stands for no key. A given code that finds no row
    // blocks the insert.
    const bool davekNajden = kodaDavka.empty() || davek;
    const bool artikelNajden = kodaArtikla.empty() || artikel;
    if (davekNajden && artikelNajden) {
      kvt.quDyn1.close();
      kvt.quDyn1.setVariable("code_011", besediloPolja(ta, "CODE_011"));
      kvt.quDyn1.open();
      const bool obstaja = !kvt.quDyn1.eof();
      kvt.quDyn1.close();
      if (!obstaja) {
        s.dodajNovo();
        izvediStavek(
            kvt, kvt.quInsert,
            [&](db::Query& q) {
              for (const std::string& polje : kVezaneStoritve) q.setVariable(polje, besediloPolja(ta, polje));
              if (davek)
                q.setVariable("SIFRA170", *davek);
              else
                q.setVariableNull("SIFRA170");
              if (artikel)
                q.setVariable("SIFRA010", *artikel);
              else
                q.setVariableNull("SIFRA010");
            },
            "STORITVE", s, t.sporocila, t.nadaljuj);
      }
    } else {
      // A record missing both the article and the tax counts as one error but adds two messages.
      s.dodajNapako();
      if (!artikelNajden) t.sporocila.add("Ni artikla " + kodaArtikla);
      if (!davekNajden) t.sporocila.add("Ni davka " + kodaDavka);
    }
    kvt.processEvents();
    ta.GotoNext();
  }
  core::zapriTiho(ta);
}

// Links: the service and the palette by their codes, then the link by both keys.
void fazaPovezav(Tek& t, Stevci& s) {
  KvtState& kvt = t.kvt;
  pripraviStavek(kvt, kvt.quDyn3, {"select sifra116 from omra.ka116pal where code_116=:code_116"},
                 {{"code_116", VarType::String}});
  pripraviStavek(kvt, kvt.quDyn2, {"select sifra011 from omra.ka011nhc where code_011=:code_011"},
                 {{"code_011", VarType::String}});
  pripraviStavek(kvt, kvt.quDyn1, {"select * from omra.po116nhc where sifra116=:sifra116 and sifra011=:sifra011"},
                 {{"sifra116", VarType::Integer}, {"sifra011", VarType::Integer}});
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.po116nhc", " (SIFRA116, SIFRA011, IDPO_116)", "  values",
                  " (:SIFRA116,:SIFRA011,omra.getSequence('PO116NHC'))"},
                 {{"SIFRA116", VarType::String}, {"SIFRA011", VarType::String}});
  dbf::TXBase& ta = kvt.taDBF1;
  while (!ta.Eof() && t.nadaljuj) {
    const std::string kodaStoritve = besediloPolja(ta, "CODE_011");
    const std::string kodaPalete = besediloPolja(ta, "CODE_116");
    // Unlike the other phases, these lookups run even for an empty code, so an empty code is
    // looked up like any other.
    const std::optional<std::int64_t> storitev = poisci(kvt.quDyn2, "code_011", kodaStoritve);
    const std::optional<std::int64_t> paleta = poisci(kvt.quDyn3, "code_116", kodaPalete);
    s.stejVse();
    s.pokaziVse();
    if (storitev && paleta) {
      kvt.quDyn1.close();
      kvt.quDyn1.setVariable("sifra116", *paleta);
      kvt.quDyn1.setVariable("sifra011", *storitev);
      kvt.quDyn1.open();
      const bool obstaja = !kvt.quDyn1.eof();
      kvt.quDyn1.close();
      // An existing pair of palette and service is skipped. The pair, not either code alone,
      // decides whether the link exists.
      if (!obstaja) {
        s.dodajNovo();
        izvediStavek(
            kvt, kvt.quInsert,
            [&](db::Query& q) {
              // The keys are bound as decimal text, matching the String variables declared for
              // this insert. Example: palette key 17 becomes "17".
              q.setVariable("SIFRA116", std::to_string(*paleta));
              q.setVariable("SIFRA011", std::to_string(*storitev));
            },
            "PO116NHC", s, t.sporocila, t.nadaljuj);
      }
    } else {
      s.dodajNapako();
      if (!storitev) t.sporocila.add("Ni storitve " + kodaStoritve);
      if (!paleta) t.sporocila.add("Ni palete " + kodaPalete);
    }
    kvt.processEvents();
    ta.GotoNext();
  }
  core::zapriTiho(ta);
}

}  // namespace

// Each "###" line opens a new entry, and the line that follows gives its group code and its
// services flag. Example: "###" then "P01 STORITVE" gives {grupa "P01", storitve true}. Lines
// before the first marker, and lines after a code line, are ignored.
std::vector<tipGrupaStr> beriPaletInit(const std::vector<std::string>& vrstice) {
  std::vector<tipGrupaStr> vnosi;
  bool cakaKodo = false;
  for (const std::string& v : vrstice) {
    // Trailing blanks are removed first, so "### " still counts as a marker and no blanks end up
    // in the code.
    const std::string vrstica = base::trimRight(v);
    if (vrstica == "###") {
      vnosi.push_back({});
      cakaKodo = true;
      continue;
    }
    if (!cakaKodo) continue;
    cakaKodo = false;
    const std::size_t presledek = vrstica.find(' ');
    // The code runs up to the first blank, or is the whole line when there is no blank. Two
    // markers in a row leave an entry with an empty code, which the prepare skips.
    vnosi.back().grupa = presledek == std::string::npos ? vrstica : vrstica.substr(0, presledek);
    vnosi.back().storitve = vrstica.find("STORITVE") != std::string::npos;
  }
  return vnosi;
}

// ---------------------------------------------------------------------------------------------- prepare

void mmPrPaleteClick(KvtState& kvt, Palete& p) {
  std::vector<std::string> vrstice;
  const std::string pot = potInit(kvt);
  // A missing file leaves the editor empty; after a read failure the error is reported and the
  // editor still gets the vector as it stands.
  if (base::fileExists(pot, &kvt.env()) && !core::readTextLines(kvt.env(), pot, &vrstice))
    kvt.porociNapako("Napaka pri branju: " + pot);
  p.tabPrPalete.mePalInit.setLines(std::move(vrstice));
  kvt.showPage(kTabPrPalete);
}

bool btPrPalShrClick(KvtState& kvt, Palete& p) {
  const std::string pot = potInit(kvt);
  // Saves the editor lines to the same path potInit gives the load; true only when the write
  // succeeded.
  if (base::writeTextFile(kvt.env(), pot, p.tabPrPalete.mePalInit.lines()).ok()) return true;
  kvt.porociNapako("Napaka pri pisanju v: " + pot);
  return false;
}

void btPrPalClick(KvtState& kvt, Palete& p) {
  // The button is disabled inside pripraviPalete, so on an exception this handler closes the
  // tables, re-enables the button and rethrows.
  try {
    pripraviPalete(kvt, p);
  } catch (...) {
    zapriDatotekePalet(kvt);
    p.tabPrPalete.btPrPal.setEnabled(true);
    throw;
  }
}

bool pripraviPalete(KvtState& kvt, Palete& p) {
  // The entries come from the editor lines, so unsaved edits take part in the prepare.
  const std::vector<tipGrupaStr> vnosi = beriPaletInit(p.tabPrPalete.mePalInit.lines());
  // Written beside the three files and put in their place only at the end (see PripravaDatotek).
  PripravaDatotek datoteke(
      kvt, {{&kvt.taDBF, "xp116pal.dbf"}, {&kvt.taDBF1, "xp116nhc.dbf"}, {&kvt.taDBF2, "xp011nhc.dbf"}},
      PripravaDatotek::Vir::Obstojece);
  // When the files cannot be prepared, the function returns before the button is disabled, so
  // nothing needs restoring.
  if (!datoteke.pripravi()) return false;
  p.tabPrPalete.btPrPal.setEnabled(false);
  kvt.processEvents();

  // One palette query per listed code, the code bound: a code matches itself only, never the tail of a
  // longer one, and nothing of the text reaches the SQL.
  db::Query& palete = kvt.quDyn;
  // The outer join on the department keeps a palette that has no department; its CODE_031 then
  // comes back null.
  pripraviStavek(kvt, palete,
                 {"select pal.*,odd.code_031 from omra.ka116pal pal,omra.kr031org odd", "  where pal.code_116=:koda",
                  "   and odd.sifra031(+)=pal.sifra031 "},
                 {{"koda", VarType::String}});
  db::Query& povezave = kvt.quDyn1;
  pripraviStavek(kvt, povezave,
                 {"select pov.*,sto.code_011 from omra.po116nhc pov,omra.ka011nhc sto", "  where sifra116=:PALETA and ",
                  "       sto.sifra011(+)=pov.sifra011 "},
                 {{"PALETA", VarType::Integer}});
  db::Query& storitve = kvt.quDyn2;
  pripraviStavek(kvt, storitve,
                 {"select sto.*,art.code_010,dav.code_170 from omra.ka011nhc sto,omra.ka010res art,omra.pr170dk0 dav",
                  " where sifra011 in (select sifra011 from omra.po116nhc where sifra116=:PALETA group by sifra011) ",
                  "      and art.sifra010(+)=sto.sifra010 and dav.sifra170(+)=sto.sifra170 "},
                 {{"PALETA", VarType::Integer}});

  dbf::TXBase& taPal = kvt.taDBF;
  dbf::TXBase& taPov = kvt.taDBF1;
  dbf::TXBase& taSto = kvt.taDBF2;
  OdrezaneVrednosti odrezane;
  std::set<std::string> kode;            // palette codes already exported
  std::set<std::string> zapisaneStoritve;  // CODE_011 already in xp011nhc.dbf
  for (const tipGrupaStr& vnos : vnosi) {
    // Empty codes and codes already exported are skipped. Example: "P01" listed twice is exported
    // once, and its links and services once as well.
    if (vnos.grupa.empty() || !kode.insert(vnos.grupa).second) continue;
    palete.close();
    palete.setVariable("koda", vnos.grupa);
    palete.open();
    // A code with no palette row writes nothing; it still stays in the set, so it is not queried
    // again.
    for (; !palete.eof(); palete.next()) {
      const std::string koda = palete.fieldAsString("CODE_116");
      taPal.AppendBlank();
      for (const char* polje : {"CODE_116", "DESC_116", "SERV_116", "STAT_116", "CODE_031"})
        odrezane.vpisi(taPal, "xp116pal", koda, polje, palete.fieldAsString(polje));
      taPal.Post();
      // An entry without "STORITVE" exports only its palette row, with no links or services.
      if (!vnos.storitve) continue;
      const std::string sifra = palete.fieldAsString("SIFRA116");

      povezave.close();
      povezave.setVariable("PALETA", sifra);
      // Every link of the palette is written, with the palette's own code beside the service code.
      for (povezave.open(); !povezave.eof(); povezave.next()) {
        taPov.AppendBlank();
        odrezane.vpisi(taPov, "xp116nhc", koda, "CODE_116", koda);
        odrezane.vpisi(taPov, "xp116nhc", koda, "CODE_011", povezave.fieldAsString("CODE_011"));
        taPov.Post();
      }
      povezave.close();

      storitve.close();
      storitve.setVariable("PALETA", sifra);
      for (storitve.open(); !storitve.eof(); storitve.next()) {
        const std::string kodaStoritve = storitve.fieldAsString("CODE_011");
        // A service shared by several palettes is written once. Example: S1 under P01 and P02
        // gives one service row in xp011nhc.dbf and two link rows.
        if (!zapisaneStoritve.insert(kodaStoritve).second) continue;
        taSto.AppendBlank();
        odrezane.vpisi(taSto, "xp011nhc", kodaStoritve, "CODE_011", kodaStoritve);
        for (const std::string& polje : kPoljaStoritve)
          odrezane.vpisi(taSto, "xp011nhc", kodaStoritve, polje, storitve.fieldAsString(polje));
        taSto.Post();
      }
      storitve.close();
      kvt.processEvents();
    }
    palete.close();
  }

  // The result is kept so that the tables are closed, the button re-enabled and the collected
  // values reported even when confirming fails.
  const bool potrjeno = datoteke.potrdi();
  zapriDatotekePalet(kvt);
  p.tabPrPalete.btPrPal.setEnabled(true);
  odrezane.porocaj(kvt);
  if (!potrjeno) return false;
  // The final message is shown only when the prepare was not started by the automatic prepare.
  if (!kvt.p_autoPrepare) kvt.ui().showMessage("PRIPRAVA PALET NAREJENA!");
  return true;
}

// ---------------------------------------------------------------------------------------------- refresh

void mmOsveziPaleteClick(KvtState& kvt, Palete&) { kvt.showPage(kTabOsvPal); }

void btOsvPALClick(KvtState& kvt, Palete& p) {
  // Logging parameters are set before any phase, so the closing log line of this run uses them.
  kvt.initLogParam();
  p.tabOsvPal.btOsvPAL.setEnabled(false);
  try {
    // The phase messages go into kvt.meDyn, the same memo the log text is written to at the end.
    osveziPalete(kvt, p, kvt.meDyn);
  } catch (...) {
    zapriDatotekePalet(kvt);
    p.tabOsvPal.btOsvPAL.setEnabled(true);
    throw;
  }
  zapriDatotekePalet(kvt);
  p.tabOsvPal.btOsvPAL.setEnabled(true);
}

void osveziPalete(KvtState& kvt, Palete& p, core::MemoField& sporocila) {
  StranOsvPal& s = p.tabOsvPal;
  Stevci pal(s.edPalVseh, s.edPalN, s.edPalPopr, s.edPalNap);
  Stevci pov(s.ed116Vseh, s.ed116N, s.ed116Popr, s.ed116Nap);
  Stevci sto(s.ed011Vseh, s.ed011N, s.ed011Popr, s.ed011Nap);
  // All three counter groups are cleared first, so the page shows zeros even when the files cannot
  // be opened.
  for (Stevci* st : {&pal, &pov, &sto}) st->pocisti();
  // When a file fails to open, the message list is left as it was and no phase runs.
  if (!odpriDatotekePalet(kvt, false)) return;
  Tek t{kvt, sporocila};
  sporocila.clear();

  // Services before links: a link to a service of this same transfer finds it.
  fazaPalet(t, pal);
  // Services run before links, so each link phase lookup can find a service inserted in this same
  // run.
  fazaStoritev(t, sto);
  fazaPovezav(t, pov);

  // Whether the phases produced messages is captured before the closing table is appended, because
  // those table lines would otherwise always make the list non-empty.
  const bool sporocilaTeka = !sporocila.lines().empty();
  ZakljucnaTabela tabela;
  tabela.glava = "tabela  \t\tvseh\tnovih\tpopr\tnapak";
  tabela.crtic = 68;
  tabela.napakeNicCePrazno = true;
  tabela.vrstice = {{"palete  ", "\t\t", &pal}, {"povez.  ", "\t\t", &pov}, {"storitve", "\t\t", &sto}};
  const std::vector<std::string> besedilo = tabela.besedilo();
  for (const std::string& v : besedilo) sporocila.add(v);
  for (const ZakljucnaTabela::Vrstica& v : tabela.vrstice) porociStevce(kvt, v.oznaka, *v.vseh, *v.novih, *v.popr, *v.napak);
  std::string pot;
  // A closing file that cannot be written is reported; the log line still follows.
  shraniZakljucek(kvt, "napGrupe.txt", &pot);

  kvt.meDyn.clear();
  // The first log line carries the current date and the table header; the remaining table lines
  // follow it unchanged.
  kvt.meDyn.add(base::formatDate(kvt.env().now()) + " REFRESH PALETE : " + besedilo.front());
  for (std::size_t i = 1; i < besedilo.size(); ++i) kvt.meDyn.add(besedilo[i]);
  kvt.DajVLog();

  // No run-log row records this set: a run with errors is counted in the run's tally here.
  if (pal.napake + pov.napake + sto.napake > 0) kvt.zabeleziNapako("Osveževanje PALETE z napakami");

  // Unattended runs show nothing. Otherwise a run with messages opens the saved closing file for
  // review, and a run without messages shows only the end notice.
  if (!kvt.pAutomatika) {
    if (sporocilaTeka)
      kvt.pregledRezultata(pot);
    else
      kvt.ui().showMessage("KONEC osveževanja PALET !");
  }
}

}  // namespace sets
